// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/pdf_fonts.h"

#include "core/one_line_text.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_lib.h"

const char* Font_Type_Text(int type)
{
    static const char* const texts[] = {"None",  "Unknown", "Standard", "TrueType", "Embedded TrueType",
                                        "Packaged", "Type1", "Subsetted", "Type3", "Type1(CID)",
                                        "TrueType(CID)", "CJK", "Noto(Unicode)"};
    return type >= 0 && type <= 12 ? texts[type] : "Unknown";
}

const TPDF_Font* TPDF_Fonts::Font_At(int i) const
{
    return i >= 0 && i < Count() ? List_[i].get() : nullptr;
}

bool TPDF_Fonts::Refresh()
{
    List_.clear();
    if (!Doc_->Comp()->Select_Doc(Doc_))
        return false;
    TPDF_Lib* lib = Doc_->Lib();
    int remembered = lib->Selected_Font();
    int n = lib->Find_Fonts();
    for (int i = 1; i <= n; ++i) {
        int id = lib->Font_ID(i);
        if (lib->Select_Font(id) != 1)
            continue;
        auto font = std::make_unique<TPDF_Font>();
        font->Font_ID = id;
        font->Font_Name = lib->Font_Name();
        font->Font_Type = static_cast<std::uint8_t>(lib->Font_Type());
        font->Embedded = lib->Font_Is_Embedded() == 1;
        font->Subsetted = lib->Font_Is_Subsetted() == 1;
        // A subset of a Noto font ("ABCDEF+NotoSans...") covers Unicode text;
        // a name that begins with Noto keeps the library's type.
        auto at = Upper_Utf8(font->Font_Name).find("NOTO");
        if (at != std::string::npos && at >= 1)
            font->Font_Type = 12;
        List_.push_back(std::move(font));
    }
    if (remembered != 0)
        lib->Select_Font(remembered);
    Doc_->Comp()->Change(Doc_, ocDocFonts);
    return !List_.empty();
}

namespace {

// Pads to width characters (not bytes) with spaces; longer text stays whole.
std::string Pad(const std::string& text, std::size_t width)
{
    std::size_t chars = 0;
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    return chars >= width ? text : text + std::string(width - chars, ' ');
}

}  // namespace

void TPDF_Fonts::Dump()
{
    Doc_->Debug("Fonts ------------------------------");
    for (int i = 0; i < Count(); ++i) {
        const TPDF_Font& f = *List_[i];
        Doc_->Debug("  " + std::to_string(i) + " ID:" + std::to_string(f.Font_ID) + " Name:" + Pad(One_Line_Text(f.Font_Name), 24) +
                    " Type:" + Font_Type_Text(f.Font_Type) + " Embedded:" + (f.Embedded ? "O" : "X") +
                    " Subsetted:" + (f.Subsetted ? "O" : "X"));
    }
    if (List_.empty())
        Doc_->Debug("  Not Exists");
    Doc_->Debug("");
}
