// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/core_options.h"

#include "app/common/num_text.h"
#include "core/text_format.h"

void Rotate_Next(TCoreOptions& options)
{
    if (options.Has(coLoad_Doc_Rot090)) {
        options.Exclude(coLoad_Doc_Rot090);
        options.Include(coLoad_Doc_Rot180);
    } else if (options.Has(coLoad_Doc_Rot180)) {
        options.Exclude(coLoad_Doc_Rot180);
        options.Include(coLoad_Doc_Rot270);
    } else if (options.Has(coLoad_Doc_Rot270)) {
        options.Exclude(coLoad_Doc_Rot270);
    } else {
        options.Include(coLoad_Doc_Rot090);
    }
}

void Clear_Turns(TCoreOptions& options)
{
    for (TCoreOption o : {coLoad_Doc_Rot090, coLoad_Doc_Rot180, coLoad_Doc_Rot270, coLoad_Doc_FlipH, coLoad_Doc_FlipV})
        options.Exclude(o);
}

TRoute_Style Route_Style_Of(const std::string& text)
{
    const std::string s = Upper_Ascii(Trim_Text(text));
    for (const auto& r : Route_Styles)
        if (s == Upper_Ascii(r.List_Text))
            return r.Style;
    return rsRoute_None;
}

void Store_Form_Core_Values(TPDF_PathCore& core)
{
    // The cutter options, the cut modes and the spot colour names are the
    // user's own (Setup), kept apart from the fields.
    const TCutter_Options cutter = core.Cutter;
    const TCut_Modes modes = core.Cut_Modes;
    TSpot_Names spots = std::move(core.Spot_Names);
    // Copied from one object: GCC 12 at -O3 takes the strings of a
    // temporary of this size for uninitialized (a false maybe-uninitialized).
    static const TConv_Settings startup = Window_Startup_Settings();
    core.Settings() = startup;
    core.Cutter = cutter;
    core.Cut_Modes = modes;
    core.Spot_Names = std::move(spots);
}
