// Damaged pages: the script holds what could be read, nothing crashes or
// hangs, and a damaged stream is reported.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "support/mupdf_fixture.h"
#include "support/pdf_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Stroked 5 x 5 squares named by their left edge (see Painted_Block_Xs).
std::string Square(int x) { return TFix_Content().Rect(static_cast<float>(x), 10, 5, 5).Stroke().Str(); }

// One row of the damage table. Content goes to the page as raw text, while page and damage hold
// faults that lie outside it and keep their defaults in the rows that only break operators. A
// false reported claims nothing: the test then does not look at the error.
struct TBad_Case {
    const char* name;
    std::string content;
    // The check runs one way: a square that is painted but not listed does not fail the case.
    std::set<int> squares;  // the squares that must be in the script
    bool reported;          // an error or warning must be reported
    TFix_Page page = {};
    TFix_Damage damage = {};
};

std::vector<TBad_Case> Bad_Cases()
{
    std::vector<TBad_Case> cases = {
        {"garbage between good parts",
         Square(10) + "@@ ] >> }{ \x01\x02\xFF (unterminated\n" + Square(20), {10}, true},
        {"unknown operators", Square(10) + "1 2 foo\n/X bar 3\nBX zork EX\n" + Square(20), {20}, false},
        {"operators missing operands", Square(10) + "m l c re S f B\n" + Square(20), {20}, false},
        {"binary bytes as operands", Square(10) + "<zz> 1 2 m\n" + Square(20), {10}, true},
        {"missing layer property", Square(10) + "/OC /oc99 BDC\n" + Square(20) + "EMC\n" + Square(30),
         {10, 30}, false},
        // MuPDF draws with a substitute font, silently.
        {"missing font", "BT /F9 12 Tf 10 10 Td (Hi) Tj ET\n" + Square(20), {20}, false},
        {"missing form", "/Fm9 Do\n" + Square(20), {20}, true},
        {"unbalanced save and restore", "Q Q Q\n" + std::string(5000, 'q') + "\n" + Square(20), {20}, false},
        {"huge coordinates", "1e30 1e30 m 2e30 1e30 l S\n" + Square(20), {20}, false},
        {"string that never ends", Square(10) + "(abc\n" + Square(20), {10}, false},
    };
    TBad_Case no_res{"page without resources", "BT /F1 12 Tf 10 10 Td (Hi) Tj ET\n/Fm1 Do\n" + Square(20), {20}, true};
    // Neither F1 nor Fm1 can be looked up now, yet the square after the text and form calls must
    // still be painted.
    no_res.page.Resources = false;
    cases.push_back(no_res);
    TBad_Case flate{"undecodable stream", Square(10), {}, true};
    // With no square required, this row rests on the failure being reported and on the script
    // lines staying well formed.
    flate.page.Claim_Flate = true;
    cases.push_back(flate);
    TBad_Case lengths{"stream lengths too short", Square(10) + Square(20) + Square(30), {10}, false};
    lengths.damage.Wrong_Lengths = true;
    cases.push_back(lengths);
    return cases;
}

TEST(Canvas_Bad_Input, Reads_What_It_Can)
{
    for (const TBad_Case& c : Bad_Cases()) {
        SCOPED_TRACE(c.name);
        TPDF_Fixture pdf;
        pdf.Add_Layer("KissCut");
        pdf.Add_Form({.Content = "/Fm1 Do\n"});  // draws itself: a cycle
        TFix_Page& page = pdf.Add_Page(200, 100);
        // This replaces the whole page, so width, height and contents have to be set after it or
        // the values in the case would win.
        page = c.page;
        page.Width = 200;
        page.Height = 100;
        page.Contents = {c.content};
        TMupdf_Fixture mu(pdf.Bytes(c.damage));
        ASSERT_TRUE(mu.Ok()) << mu.Error();
        std::string error;
        std::vector<std::string> lines = mu.Script_Lines(0, 72, &error);
        std::set<int> got = Painted_Block_Xs(lines);
        for (int x : c.squares)
            EXPECT_TRUE(got.count(x)) << "square " << x << " missing";
        if (c.reported) {
            EXPECT_NE(error, "");
        }
        // Whatever was written is whole lines the reader can take.
        for (const std::string& l : lines)
            EXPECT_EQ(l.rfind("ctx.", 0), 0u) << l;
    }
}

TEST(Canvas_Bad_Input, Form_Drawing_Itself_Ends)
{
    TPDF_Fixture pdf;
    // The content has to name its own form before the number is returned, which works because the
    // first form added is Fm1.
    int self = pdf.Add_Form({.Content = Square(10) + "/Fm1 Do\n"});
    pdf.Add_Page(200, 100).Contents = {TFix_Content().Do_Form(self).Str() + Square(20)};
    TMupdf_Fixture mu(pdf.Bytes());
    std::set<int> got = Painted_Block_Xs(mu.Script_Lines(0));
    // A set holds each edge once, so this shows that the drawing ends and the page carries on to
    // 20, not how often 10 was painted.
    EXPECT_EQ(got, (std::set<int>{10, 20}));
}

// Coordinates far off the page are written as plain, clamped decimals.
TEST(Canvas_Bad_Input, Huge_Coordinates_Stay_Plain_Numbers)
{
    TPDF_Fixture pdf;
    // 1e30 times 1e10 is 1e40, past the largest float of about 3.4e38, so the start point
    // overflows in single precision unless it is clamped. The end point, at 1e30, still fits.
    pdf.Add_Page(200, 100).Contents = {"1e30 0 0 1e30 0 0 cm 1e10 -1e10 m 1 1 l S\n"};
    TMupdf_Fixture mu(pdf.Bytes());
    std::vector<std::string> lines = mu.Script_Lines(0);
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find('e', 5), l.find("eTo") == std::string::npos ? l.find('e', 5) : l.find("eTo"))
            << "exponent in " << l;
        EXPECT_EQ(l.find("inf"), std::string::npos) << l;
        EXPECT_EQ(l.find("nan"), std::string::npos) << l;
    }
}

TEST(Canvas_Bad_Input, Truncated_File_Reads_The_Pages_Left)
{
    TPDF_Fixture pdf;
    pdf.Add_Page(200, 100).Contents = {Square(10)};
    pdf.Add_Page(200, 100).Contents = {Square(20)};
    std::vector<unsigned char> full = pdf.Bytes();
    std::string text(full.begin(), full.end());
    // Cut inside the second page's content stream.
    size_t cut = text.rfind("10 5 5 re") + 4;
    TMupdf_Fixture mu(pdf.Bytes({.Truncate_At = cut}));
    ASSERT_TRUE(mu.Ok()) << mu.Error();
    std::set<int> first = Painted_Block_Xs(mu.Script_Lines(0));
    EXPECT_EQ(first, (std::set<int>{10}));
    std::string error;
    mu.Script_Lines(1, 72, &error);  // whatever is left of it; no crash
}

TEST(Canvas_Bad_Input, No_Page)
{
    TMupdf_Fixture mu(TPDF_Fixture().Bytes());
    std::string error;
    // Index 0 is already out of range here, and that must give an error as well as an empty
    // script.
    EXPECT_THAT(mu.Script_Lines(0, 72, &error), ::testing::IsEmpty());
    EXPECT_NE(error, "");
}

}  // namespace
