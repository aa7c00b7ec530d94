// The limits that keep a hostile page from exhausting the machine: a page
// whose forms draw each other over and over stops at the script reader's
// operation limit, quickly and with a message; a page just under it is
// read whole. A rendering beyond the bitmap limit is refused.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/script_reader.h"
#include "pdf/pdf_lib.h"
#include "support/mupdf_fixture.h"
#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Stroked squares: 5 path commands each (move, three lines, close).
std::string Squares(int n)
{
    TFix_Content c;
    for (int i = 0; i < n; ++i)
        c.Rect(static_cast<float>(i % 100), 10, 5, 5);
    return c.Stroke().Str();
}

// Form 1 draws base squares; every further form draws the one before it
// ten times: depth forms make base * 10^(depth-1) squares.
TPDF_Fixture Nested_Forms(int base, int depth)
{
    TPDF_Fixture pdf;
    int form = pdf.Add_Form({.Content = Squares(base)});
    for (int d = 1; d < depth; ++d) {
        TFix_Content c;
        for (int i = 0; i < 10; ++i)
            c.Do_Form(form);
        form = pdf.Add_Form({.Content = c.Str()});
    }
    pdf.Add_Page(200, 100).Contents = {TFix_Content().Do_Form(form).Str()};
    return pdf;
}

std::size_t Path_Commands(const std::vector<std::string>& lines)
{
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("ctx.moveTo", 0) == 0 || l.rfind("ctx.lineTo", 0) == 0 ||
               l.rfind("ctx.bezierCurveTo", 0) == 0 || l.rfind("ctx.closePath", 0) == 0;
    }));
}

}  // namespace

// 10 squares * 10^8 = 5e9 path commands: without the limit this page would
// run for hours. The script stops one command past the limit, so that the
// reader refuses it rather than reading a cut-off part.
TEST(Page_Limits, Form_Explosion_Stops_Past_The_Limit)
{
    TMupdf_Fixture mu(Nested_Forms(10, 9).Bytes());
    ASSERT_TRUE(mu.Ok()) << mu.Error();
    std::string error;
    std::vector<std::string> lines = mu.Script_Lines(0, 72, &error);
    EXPECT_EQ(Path_Commands(lines), Script_Max_Ops + 1);
    EXPECT_NE(error.find("more than 1000000 path commands"), std::string::npos) << error;
}

TEST(Page_Limits, Page_Under_The_Limit_Is_Whole)
{
    // 100 squares * 10^3 = 500 000 path commands.
    TMupdf_Fixture mu(Nested_Forms(100, 4).Bytes());
    ASSERT_TRUE(mu.Ok()) << mu.Error();
    std::string error;
    std::vector<std::string> lines = mu.Script_Lines(0, 72, &error);
    // Plus the clip of each form's box: 1 + 10 + 100 + 1000 forms, a
    // rectangle of 5 commands each.
    EXPECT_EQ(Path_Commands(lines), 500'000u + 1111 * 5);
    EXPECT_EQ(error, "");
}

TEST(Page_Limits, Rendering_Beyond_The_Bitmap_Limit_Is_Refused)
{
    TPDF_Fixture pdf;
    pdf.Add_Page(14400, 14400).Contents = {Squares(1)};
    TPDF_Lib lib;
    std::vector<std::string> messages;
    lib.OnMessage = [&](TMsg_Code, const std::string& m) { messages.push_back(m); };
    std::vector<unsigned char> bytes = pdf.Bytes();
    ASSERT_EQ(lib.Load_From_Stream(bytes, ""), 1);
    TBitmap32 bitmap;
    // 200 inches square at 300 dpi: 3.6 billion pixels.
    EXPECT_EQ(lib.Render_Page_To_Bitmap(300, 1, bitmap), 0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_NE(lib.Last_Error().find("out of range"), std::string::npos) << lib.Last_Error();
    EXPECT_FALSE(messages.empty());
    // A resolution beyond any screen or printer.
    lib.OnMessage = nullptr;
    EXPECT_EQ(lib.Render_Page_To_Bitmap(10000, 1, bitmap), 0);
    EXPECT_NE(lib.Last_Error().find("10000 dpi is out of range"), std::string::npos) << lib.Last_Error();
}
