// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf_test_util.h"

#include "pdf/pdf_fonts.h"

namespace {

// A one-page document whose resources hold one font of each kind the list
// tells apart. Object numbers are the font IDs.
std::vector<unsigned char> Font_Zoo()
{
    // Four bytes that are no font program. Both FontFile2 and FontFile3 refer to them, so a font
    // has to count as embedded by having the entry, without its data being parsed.
    const std::string file = "<< /Length 4 >>\nstream\nabcd\nendstream";
    // An object's number is its place in this list, starting at 1. Inserting one in the middle
    // shifts all references after it and the IDs expected below.
    return Pdf_Of_Objects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Font << /F4 4 0 R /F5 5 0 R "
        "/F7 7 0 R /F8 8 0 R /F11 11 0 R /F13 13 0 R /F14 14 0 R >> >> >>",
        /* 4 */ "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        /* 5 */ "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+NotoSans-Regular /FontDescriptor 6 0 R >>",
        /* 6 */ "<< /Type /FontDescriptor /FontName /ABCDEF+NotoSans-Regular /FontFile2 15 0 R >>",
        /* 7 */ "<< /Type /Font /Subtype /TrueType /BaseFont /NotoSerif >>",
        /* 8 */ "<< /Type /Font /Subtype /Type0 /BaseFont /QWERTY+Arial /Encoding /Identity-H "
                "/DescendantFonts [9 0 R] >>",
        /* 9 */ "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /QWERTY+Arial /FontDescriptor 10 0 R "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>",
        /* 10 */ "<< /Type /FontDescriptor /FontName /QWERTY+Arial /FontFile2 15 0 R >>",
        /* 11 */ "<< /Type /Font /Subtype /Type0 /BaseFont /MS-Mincho /Encoding /90ms-RKSJ-H "
                 "/DescendantFonts [12 0 R] >>",
        /* 12 */ "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MS-Mincho "
                 "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> >>",
        /* 13 */ "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
                 "/CharProcs << >> /Encoding << /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [0] >>",
        /* 14 */ "<< /Type /Font /Subtype /Type1 /BaseFont /KLMNOP+Frutiger /FontDescriptor 16 0 R >>",
        /* 15 */ file,
        /* 16 */ "<< /Type /FontDescriptor /FontName /KLMNOP+Frutiger /FontFile3 15 0 R >>",
    });
}

}  // namespace

TEST(PDF_Fonts, Refresh_Describes_Each_Font)
{
    TComp_Rig rig;
    // Forgets the events of the first document, so that the checks on order at the end see those
    // of this load.
    rig.Changes.clear();
    ASSERT_TRUE(rig.Doc->Load_From_Stream(Font_Zoo())) << rig.All_Messages();
    const TPDF_Fonts& fonts = *rig.Doc->Fonts();
    // Font 8 has no descriptor of its own; its embedding shows in object 10, reached through its
    // descendant 9. Font 13 has no BaseFont, hence the empty name, and counts as embedded since a
    // Type3 font carries its glyphs in the document. Fonts 4 and 14 are both Type1, but the one
    // with a font file gets type 6 instead of 2. Subsetted follows the tag of six capitals and a
    // plus sign before the name.
    struct {
        int id;
        const char* name;
        int type;
        bool embedded, subsetted;
    } expected[] = {
        {4, "Helvetica", 2, false, false},
        {5, "ABCDEF+NotoSans-Regular", 12, true, true},  // a Noto subset
        {7, "NotoSerif", 3, false, false},                // Noto from the first letter
        {8, "QWERTY+Arial", 10, true, true},
        {11, "MS-Mincho", 11, false, false},
        {13, "", 8, true, false},
        {14, "KLMNOP+Frutiger", 6, true, true},
    };
    // Seven entries for nine font dictionaries: the descendants 9 and 12 are not listed
    // separately. The assertion also keeps the index into expected within its bounds.
    ASSERT_EQ(fonts.Count(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < fonts.Count(); ++i) {
        const TPDF_Font& f = *fonts.Font_At(i);
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(f.Font_ID, expected[i].id);
        EXPECT_EQ(f.Font_Name, expected[i].name);
        EXPECT_EQ(f.Font_Type, expected[i].type);
        EXPECT_EQ(f.Embedded, expected[i].embedded);
        EXPECT_EQ(f.Subsetted, expected[i].subsetted);
    }
    // An index one past the end gives null, not an error.
    EXPECT_EQ(fonts.Font_At(fonts.Count()), nullptr);
    // The fonts are announced right after the document, before any event about the page.
    EXPECT_EQ(rig.Changes.front(), ocDocLoaded);
    EXPECT_EQ(rig.Changes[1], ocDocFonts);
}

TEST(PDF_Fonts, Dump_Lines)
{
    TComp_Rig rig;
    rig.Messages.clear();
    ASSERT_TRUE(rig.Doc->Load_From_Stream(Font_Zoo()));
    // The document information comes earlier in the messages, so the block is looked up by its
    // heading.
    auto at = std::find(rig.Messages.begin(), rig.Messages.end(), "Fonts ------------------------------");
    ASSERT_NE(at, rig.Messages.end());
    // Names are padded to 24 characters plus a space: Helvetica has 9, so 16 spaces follow. The
    // IDs are not padded, so lines with two-digit IDs sit one column further right. O stands for
    // yes and X for no, and the leading number is the index passed to Font_At.
    const std::vector<std::string> expected = {
        "Fonts ------------------------------",
        "  0 ID:4 Name:Helvetica                Type:Standard Embedded:X Subsetted:X",
        "  1 ID:5 Name:ABCDEF+NotoSans-Regular  Type:Noto(Unicode) Embedded:O Subsetted:O",
        "  2 ID:7 Name:NotoSerif                Type:TrueType Embedded:X Subsetted:X",
        "  3 ID:8 Name:QWERTY+Arial             Type:TrueType(CID) Embedded:O Subsetted:O",
        "  4 ID:11 Name:MS-Mincho                Type:CJK Embedded:X Subsetted:X",
        "  5 ID:13 Name:                         Type:Type3 Embedded:O Subsetted:X",
        "  6 ID:14 Name:KLMNOP+Frutiger          Type:Type1 Embedded:O Subsetted:O",
        "",
    };
    EXPECT_EQ(std::vector<std::string>(at, at + expected.size()), expected);
}

TEST(PDF_Fonts, Document_Without_Fonts)
{
    TComp_Rig rig;
    // A new document has no fonts, and Refresh says so by returning false.
    EXPECT_FALSE(rig.Doc->Fonts()->Refresh());
    rig.Messages.clear();
    // The heading and the closing blank line are written for an empty list too, with one line
    // between them in place of the fonts.
    rig.Doc->Fonts()->Dump();
    EXPECT_EQ(rig.Messages, (std::vector<std::string>{"Fonts ------------------------------", "  Not Exists", ""}));
}
