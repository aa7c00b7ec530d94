// The PDF fixture generator: files that MuPDF reads without repair, with the
// layers, boxes and damage asked for.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "support/mupdf_fixture.h"
#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

// Checks the PDF generator from two sides: the written bytes are searched for exact syntax, and
// documents are opened in MuPDF, where the repair flag tells a well-formed file from one that had
// to be mended. Several tests share one two-page document, so a change to its layers, boxes or
// pages also changes the values they expect. The text and number helpers are tested directly,
// without a document.
std::string As_Text(const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); }

TPDF_Fixture Two_Page_Doc()
{
    TPDF_Fixture pdf;
    pdf.Add_Layer("mySummaCutMark");
    pdf.Add_Layer("FlexCut", false);
    pdf.Add_Layer("Schnittkante äöü");
    pdf.Add_Layer("칼선 𝄞");  // Hangul and a letter outside the BMP
    pdf.Add_Form({.Content = TFix_Content().Rect(0, 0, 5, 5).Fill().Str()});
    pdf.Add_Page(200, 100).Contents = {TFix_Content().Layer(1).Rect(1, 1, 2, 2).Stroke().End().Str()};
    TFix_Page& p2 = pdf.Add_Page(300, 400);
    p2.Rotate = 90;
    // The box is 280 by 360 with its corner away from zero, so a size taken from the 300 x 400
    // page instead would show.
    p2.Crop_Box = TFix_Box{10, 20, 290, 380};
    p2.Contents = {"% part one\n", "0 0 m 10 10 l S\n"};
    pdf.Info = {{"Title", "Fixture"}, {"Author", "Jörg"}};
    return pdf;
}

// Every xref entry must point at "n 0 obj": MuPDF would silently repair a
// wrong table, so opening the file alone proves little.
TEST(Pdf_Fixture, Xref_Offsets_Point_At_Their_Objects)
{
    std::string text = As_Text(Two_Page_Doc().Bytes());
    size_t startxref = text.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    // Ten characters skip the keyword and its newline; parsing then stops at the first character
    // that is not a digit.
    size_t xref = std::stoul(text.substr(startxref + 10));
    ASSERT_EQ(text.compare(xref, 5, "xref\n"), 0);
    int first = 0, count = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + xref + 5, "%d %d", &first, &count), 2);
    size_t entries = text.find('\n', xref + 5) + 1;
    // Entry 0 heads the list of free objects and has no object to point at.
    for (int n = 1; n < count; n++) {
        // An entry is exactly 20 bytes: ten offset digits, a space, five generation digits, a
        // space, the letter and two closing bytes. Entry 3 therefore starts 60 bytes after entry
        // 0.
        std::string entry = text.substr(entries + 20 * n, 20);
        ASSERT_EQ(entry.size(), 20u);
        EXPECT_EQ(entry.substr(10), " 00000 n \n") << n;
        size_t off = std::stoul(entry.substr(0, 10));
        std::string head = std::to_string(n) + " 0 obj\n";
        // The object number is part of the comparison, so an offset that lands on a neighbouring
        // object fails too.
        EXPECT_EQ(text.compare(off, head.size(), head), 0) << "object " << n;
    }
    EXPECT_NE(text.find("/Size " + std::to_string(count)), std::string::npos);
}

TEST(Pdf_Fixture, Opens_Without_Repair_With_Pages_Boxes_And_Layers)
{
    TMupdf_Fixture mu(Two_Page_Doc().Bytes());
    ASSERT_TRUE(mu.Ok()) << mu.Error();
    fz_context* ctx = mu.Ctx();
    pdf_document* doc = mu.Pdf();
    EXPECT_FALSE(pdf_was_repaired(ctx, doc));
    EXPECT_EQ(fz_count_pages(ctx, mu.Doc()), 2);

    fz_rect b1 = fz_bound_page(ctx, mu.Page(0));
    EXPECT_EQ(b1.x1 - b1.x0, 200);
    EXPECT_EQ(b1.y1 - b1.y0, 100);
    // Page 2: crop box 280 x 360, turned by 90.
    fz_rect b2 = fz_bound_page(ctx, mu.Page(1));
    EXPECT_EQ(b2.x1 - b2.x0, 360);
    EXPECT_EQ(b2.y1 - b2.y0, 280);

    ASSERT_EQ(pdf_count_layers(ctx, doc), 4);
    const char* names[] = {"mySummaCutMark", "FlexCut", "Schnittkante äöü", "칼선 𝄞"};
    const bool on[] = {true, false, true, true};
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(pdf_layer_name(ctx, doc, i), names[i]);
        EXPECT_EQ(pdf_layer_is_enabled(ctx, doc, i) != 0, on[i]) << names[i];
    }
    pdf_obj* info = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Info));
    EXPECT_STREQ(pdf_dict_get_text_string(ctx, info, PDF_NAME(Author)), "Jörg");
}

TEST(Pdf_Fixture, Non_Ascii_Names_Are_Utf16_With_Bom)
{
    EXPECT_EQ(Fix_Text_String("FlexCut"), "(FlexCut)");
    EXPECT_EQ(Fix_Text_String("a(b)\\"), "(a\\(b\\)\\\\)");
    EXPECT_EQ(Fix_Text_String("ä"), "<FEFF00E4>");
    // U+1D11E needs a surrogate pair: less 0x10000 it is 0xD11E, whose upper bits 0x34 give D834
    // and whose lower ten bits 0x11E give DD1E.
    EXPECT_EQ(Fix_Text_String("𝄞"), "<FEFFD834DD1E>");
}

TEST(Pdf_Fixture, Numbers_Are_Plain_Decimals)
{
    EXPECT_EQ(Fix_Num(0.1f), "0.1");
    EXPECT_EQ(Fix_Num(-2.5f), "-2.5");
    // PDF numbers have no exponent form, so the float nearest to 1e20 is written out with all its
    // 21 digits.
    EXPECT_EQ(Fix_Num(1e20f), "100000002004087734272");
    EXPECT_EQ(Fix_Num(12), "12");
}

TEST(Pdf_Fixture, Custom_Order_And_Stream_Parts)
{
    TPDF_Fixture pdf;
    pdf.Add_Layer("KissCut");
    pdf.Add_Layer("CutContour");
    pdf.Order_Raw = "[{2} (Cut) [{1}]]";
    pdf.Add_Page(100, 100).Contents = {"q\n", "Q\n"};
    std::string text = As_Text(pdf.Bytes());
    // The braces hold layer numbers counted from 1, and here layer 1 is object 9 and layer 2 is
    // object 10. An object numbered ahead of them would shift these expectations.
    EXPECT_NE(text.find("/Order [10 0 R (Cut) [9 0 R]]"), std::string::npos) << text;
    EXPECT_NE(text.find("/Contents [ 12 0 R 13 0 R ]"), std::string::npos);
    TMupdf_Fixture mu(pdf.Bytes());
    ASSERT_TRUE(mu.Ok()) << mu.Error();
    EXPECT_FALSE(pdf_was_repaired(mu.Ctx(), mu.Pdf()));
}

// Damaged files must still be what the tests think they are: opening may
// fail or repair, but never crash.
TEST(Pdf_Fixture, Damage_Is_Written_As_Asked)
{
    TPDF_Fixture pdf = Two_Page_Doc();
    size_t full = pdf.Bytes().size();
    EXPECT_EQ(pdf.Bytes({.Truncate_At = 100}).size(), 100u);

    TMupdf_Fixture bad_xref(pdf.Bytes({.Bad_Xref = true}));
    ASSERT_TRUE(bad_xref.Ok()) << bad_xref.Error();
    EXPECT_TRUE(pdf_was_repaired(bad_xref.Ctx(), bad_xref.Pdf()));
    EXPECT_EQ(fz_count_pages(bad_xref.Ctx(), bad_xref.Doc()), 2);

    // The 12 bytes of the image claim 2.
    std::string short_len = As_Text(pdf.Bytes({.Wrong_Lengths = true}));
    EXPECT_NE(short_len.find("/Length 2 >>\nstream\n\xFF"), std::string::npos);

    TMupdf_Fixture cut(pdf.Bytes({.Truncate_At = full / 2}));
    // Half a file may fail to open, which is accepted. If it does open, it must be through repair,
    // because the closing startxref is gone.
    if (cut.Ok()) {
        EXPECT_TRUE(pdf_was_repaired(cut.Ctx(), cut.Pdf()));
    }
}

TEST(Pdf_Fixture, Save_Writes_The_Bytes_And_Leaves_No_Temporary)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("vantrel_fixture_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "doc.pdf").string();
    TPDF_Fixture pdf = Two_Page_Doc();
    std::string error;
    ASSERT_TRUE(pdf.Save(path, {}, &error)) << error;
    std::ifstream f(path, std::ios::binary);
    // The extra parentheses make this a variable; without them it would be parsed as a function
    // declaration.
    std::vector<unsigned char> read((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Bytes() builds the document anew here, so the comparison also needs it to give the same
    // output each time.
    EXPECT_EQ(read, pdf.Bytes());
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // The parent folder does not exist, so the save has to fail and say why.
    EXPECT_FALSE(pdf.Save((dir / "missing" / "doc.pdf").string(), {}, &error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(dir);
}

}  // namespace
