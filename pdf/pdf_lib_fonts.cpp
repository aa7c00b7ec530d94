// SPDX-License-Identifier: AGPL-3.0-or-later
// The MuPDF adapter: the fonts of the selected document.
//
// Font type codes: 0 none, 1 unknown, 2 standard (one of the 14 base fonts,
// not embedded), 3 TrueType, 4 embedded TrueType, 6 Type1 (also Type1C and
// multiple master), 8 Type3, 9 Type1 CID, 10 TrueType CID, 11 CJK (a CID
// font of a Chinese, Japanese or Korean collection that is not embedded).
// 5 (packaged) and 7 (subsetted) are not given: subsetting is reported by
// Font_Is_Subsetted.
#include "pdf/pdf_lib.h"
#include "pdf/pdf_lib_doc.h"

#include <cstring>

namespace {

const char* const Base_14[] = {
    "Times-Roman",     "Times-Bold",   "Times-Italic",         "Times-BoldItalic",      "Helvetica",
    "Helvetica-Bold",  "Helvetica-Oblique", "Helvetica-BoldOblique", "Courier", "Courier-Bold",
    "Courier-Oblique", "Courier-BoldOblique", "Symbol",       "ZapfDingbats",
};

// "ABCDEF+Name": six capitals and a plus sign.
bool Has_Subset_Prefix(const char* name)
{
    if (std::strlen(name) < 7 || name[6] != '+')
        return false;
    for (int i = 0; i < 6; ++i)
        if (name[i] < 'A' || name[i] > 'Z')
            return false;
    return true;
}

bool Is_Base_14(const char* name)
{
    if (Has_Subset_Prefix(name))
        name += 7;
    for (const char* b : Base_14)
        if (std::strcmp(name, b) == 0)
            return true;
    return false;
}

// The font dictionary that holds the outlines: the descendant of a Type0
// font, the font itself otherwise.
pdf_obj* Glyph_Font(fz_context* ctx, pdf_obj* font)
{
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)))
        return pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
    return font;
}

bool Embedded(fz_context* ctx, pdf_obj* font)
{
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type3)))
        return true;  // its glyphs are content streams of the file
    pdf_obj* desc = pdf_dict_get(ctx, Glyph_Font(ctx, font), PDF_NAME(FontDescriptor));
    return pdf_dict_get(ctx, desc, PDF_NAME(FontFile)) || pdf_dict_get(ctx, desc, PDF_NAME(FontFile2)) ||
           pdf_dict_get(ctx, desc, PDF_NAME(FontFile3));
}

int Type_Code(fz_context* ctx, pdf_obj* font)
{
    pdf_obj* sub = pdf_dict_get(ctx, font, PDF_NAME(Subtype));
    bool embedded = Embedded(ctx, font);
    if (pdf_name_eq(ctx, sub, PDF_NAME(Type1)) || pdf_name_eq(ctx, sub, PDF_NAME(MMType1)))
        return !embedded && Is_Base_14(pdf_dict_get_name(ctx, font, PDF_NAME(BaseFont))) ? 2 : 6;
    if (pdf_name_eq(ctx, sub, PDF_NAME(TrueType)))
        return embedded ? 4 : 3;
    if (pdf_name_eq(ctx, sub, PDF_NAME(Type3)))
        return 8;
    if (pdf_name_eq(ctx, sub, PDF_NAME(Type0))) {
        pdf_obj* cid = Glyph_Font(ctx, font);
        const char* ordering = pdf_dict_get_text_string(ctx, pdf_dict_get(ctx, cid, PDF_NAME(CIDSystemInfo)),
                                                        PDF_NAME(Ordering));
        bool cjk = !std::strcmp(ordering, "GB1") || !std::strcmp(ordering, "CNS1") ||
                   !std::strcmp(ordering, "Japan1") || !std::strcmp(ordering, "Korea1");
        if (cjk && !embedded)
            return 11;
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, cid, PDF_NAME(Subtype)), PDF_NAME(CIDFontType2)))
            return 10;
        return 9;
    }
    return 1;
}

bool Is_Listed_Font(fz_context* ctx, pdf_obj* obj)
{
    if (!pdf_is_dict(ctx, obj) || !pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Font)))
        return false;
    // Descendants are described through their Type0 parent.
    pdf_obj* sub = pdf_dict_get(ctx, obj, PDF_NAME(Subtype));
    return !pdf_name_eq(ctx, sub, PDF_NAME(CIDFontType0)) && !pdf_name_eq(ctx, sub, PDF_NAME(CIDFontType2));
}

// What read(font) answers for font object number font of doc: none when
// there is no font, failed when it cannot be read.
int Query_Font(fz_context* ctx, pdf_document* doc, int font, int (*read)(fz_context*, pdf_obj*), int none,
               int failed)
{
    if (!doc || font == 0)
        return none;
    pdf_obj* obj = nullptr;
    int answer = failed;
    fz_var(obj);
    fz_var(answer);
    fz_try(ctx)
    {
        obj = pdf_load_object(ctx, doc, font);
        answer = read(ctx, obj);
    }
    fz_always(ctx) pdf_drop_obj(ctx, obj);
    fz_catch(ctx) return failed;
    return answer;
}

}  // namespace

int TPDF_Lib::Find_Fonts()
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    d->Fonts.clear();
    int n = 0;
    fz_try(Ctx_) n = pdf_xref_len(Ctx_, d->Doc);
    fz_catch(Ctx_) return 0;
    for (int num = 1; num < n; ++num)
        // A free or broken object is no font.
        if (Query_Font(
                Ctx_, d->Doc, num, [](fz_context* ctx, pdf_obj* obj) { return int(Is_Listed_Font(ctx, obj)); }, 0, 0))
            d->Fonts.push_back(num);
    return static_cast<int>(d->Fonts.size());
}

int TPDF_Lib::Font_ID(int i)
{
    TLib_Doc* d = Sel();
    if (!d || i < 1 || i > static_cast<int>(d->Fonts.size()))
        return 0;
    return d->Fonts[i - 1];
}

int TPDF_Lib::Select_Font(int id)
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    for (int f : d->Fonts)
        if (f == id) {
            d->Font = id;
            return 1;
        }
    return 0;
}

int TPDF_Lib::Selected_Font()
{
    TLib_Doc* d = Sel();
    return d ? d->Font : 0;
}

std::string TPDF_Lib::Font_Name()
{
    TLib_Doc* d = Sel();
    if (!d || d->Font == 0)
        return {};
    pdf_obj* obj = nullptr;
    const char* name = nullptr;
    std::string text;
    fz_var(obj);
    fz_try(Ctx_)
    {
        obj = pdf_load_object(Ctx_, d->Doc, d->Font);
        name = pdf_dict_get_name(Ctx_, obj, PDF_NAME(BaseFont));
        if (!*name)  // Type3 fonts need no BaseFont
            name = pdf_dict_get_name(Ctx_, obj, PDF_NAME(Name));
        // Copied while obj keeps the name alive.
        text = name;
    }
    fz_always(Ctx_) pdf_drop_obj(Ctx_, obj);
    fz_catch(Ctx_) return {};
    return text;
}

int TPDF_Lib::Font_Type()
{
    TLib_Doc* d = Sel();
    return d ? Query_Font(Ctx_, d->Doc, d->Font, Type_Code, 0, 1) : 0;
}

int TPDF_Lib::Font_Is_Embedded()
{
    TLib_Doc* d = Sel();
    auto read = [](fz_context* ctx, pdf_obj* font) { return Embedded(ctx, font) ? 1 : 0; };
    return d ? Query_Font(Ctx_, d->Doc, d->Font, read, 0, 0) : 0;
}

int TPDF_Lib::Font_Is_Subsetted()
{
    std::string name = Font_Name();
    return Has_Subset_Prefix(name.c_str()) ? 1 : 0;
}
