// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/spot_spaces.h"

extern "C" {
#include <mupdf/pdf.h>
}

#include <unordered_set>

namespace {

// Beyond this many resource dictionaries the page is walked instead: the
// look-up is meant to be far cheaper than the walk.
constexpr int Max_Dicts = 4096;
constexpr int Max_Depth = 64;

bool Is_Spot_Space(fz_context* ctx, pdf_obj* cs, int depth = 0)
{
    if (depth > 4 || !pdf_is_array(ctx, cs))
        return false;
    pdf_obj* family = pdf_array_get(ctx, cs, 0);
    if (pdf_name_eq(ctx, family, PDF_NAME(Separation)) || pdf_name_eq(ctx, family, PDF_NAME(DeviceN)))
        return true;
    // An indexed or pattern space paints in its base space's colorants.
    if (pdf_name_eq(ctx, family, PDF_NAME(Indexed)) || pdf_name_eq(ctx, family, PDF_NAME(Pattern)))
        return Is_Spot_Space(ctx, pdf_array_get(ctx, cs, 1), depth + 1);
    return false;
}

class TSpot_Scan {
public:
    explicit TSpot_Scan(fz_context* ctx) : Ctx_(ctx) {}

    // True when a spot space may be reached from res (or the scan gave up).
    bool Resources(pdf_obj* res, int depth)
    {
        if (!pdf_is_dict(Ctx_, res))
            return false;
        if (depth > Max_Depth || ++Dicts_ > Max_Dicts)
            return true;
        if (!First_Visit(res))
            return false;
        pdf_obj* spaces = pdf_dict_get(Ctx_, res, PDF_NAME(ColorSpace));
        for (int i = 0, n = pdf_dict_len(Ctx_, spaces); i < n; ++i)
            if (Is_Spot_Space(Ctx_, pdf_dict_get_val(Ctx_, spaces, i)))
                return true;
        return Children(pdf_dict_get(Ctx_, res, PDF_NAME(XObject)), depth) ||
               Children(pdf_dict_get(Ctx_, res, PDF_NAME(Pattern)), depth) ||
               Children(pdf_dict_get(Ctx_, res, PDF_NAME(Font)), depth);
    }

private:
    // Forms, tiling patterns and Type 3 fonts carry resources of their
    // own; images and shadings paint no path.
    bool Children(pdf_obj* dict, int depth)
    {
        for (int i = 0, n = pdf_dict_len(Ctx_, dict); i < n; ++i) {
            pdf_obj* child = pdf_dict_get_val(Ctx_, dict, i);
            if (Resources(pdf_dict_get(Ctx_, child, PDF_NAME(Resources)), depth + 1))
                return true;
        }
        return false;
    }

    // Shared resource dictionaries (the usual case for forms drawn many
    // times) are looked through once.
    bool First_Visit(pdf_obj* dict)
    {
        const int num = pdf_to_num(Ctx_, dict);
        return num == 0 || Seen_.insert(num).second;
    }

    fz_context* Ctx_;
    std::unordered_set<int> Seen_;
    int Dicts_ = 0;
};

}  // namespace

bool Page_May_Paint_Spot(fz_context* ctx, fz_page* page)
{
    pdf_page* p = pdf_page_from_fz_page(ctx, page);
    if (!p)
        return true;
    bool may = true;
    fz_try(ctx) may = TSpot_Scan(ctx).Resources(pdf_page_resources(ctx, p), 0);
    fz_catch(ctx) may = true;
    return may;
}
