// The canvas script of a page: the exact lines the script reader expects,
// in the page frame (top-left origin, y downward) with sRGB colours.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "support/mupdf_fixture.h"
#include "support/pdf_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using TLines = std::vector<std::string>;

// The script of page 0 of a one-page document of size w x h.
TLines Script_Of(const std::string& content, float w = 200, float h = 100, float dpi = 72)
{
    TPDF_Fixture pdf;
    pdf.Add_Page(w, h).Contents = {content};
    TMupdf_Fixture mu(pdf.Bytes());
    std::string error;
    TLines lines = mu.Script_Lines(0, dpi, &error);
    EXPECT_EQ(error, "");
    return lines;
}

TLines Paint_Lines(const TLines& lines)
{
    TLines out;
    for (const std::string& l : lines)
        if (l.find("<!--") != std::string::npos || l.find("Style") != std::string::npos)
            out.push_back(l);
    return out;
}

size_t Count(const TLines& lines, const std::string& part)
{
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

const char* const Stroke_Red[] = {"ctx.strokeStyle = \"#FF0000\";", "ctx.stroke(); <!-- NoClipping -->"};

// A 50 x 20 rectangle at (10, 10) on a 200 x 100 page.
const TLines Rect_Path = {"ctx.beginPath();",      "ctx.moveTo(10, 90);",  "ctx.lineTo(60, 90);",
                          "ctx.lineTo(60, 70);",   "ctx.lineTo(10, 70);",  "ctx.closePath();"};

TLines With(TLines a, const TLines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Canvas_Script, Stroked_Rectangle_Exact_Lines)
{
    TLines lines = Script_Of(TFix_Content().Stroke_Rgb(1, 0, 0).Rect(10, 10, 50, 20).Stroke().Str());
    EXPECT_THAT(lines, ElementsAreArray(With(Rect_Path, {Stroke_Red[0], Stroke_Red[1]})));
}

TEST(Canvas_Script, Filled_Curve_Exact_Lines)
{
    TLines lines = Script_Of(TFix_Content()
                                 .Fill_Rgb(0, 0, 1)
                                 .Move(10, 10)
                                 .Curve(20, 40, 30.25f, 40, 40.5f, 10.125f)
                                 .Line(10, 10)
                                 .Fill()
                                 .Str());
    EXPECT_THAT(lines, ElementsAre("ctx.beginPath();", "ctx.moveTo(10, 90);",
                                   "ctx.bezierCurveTo(20, 60, 30.25, 60, 40.5, 89.875);", "ctx.lineTo(10, 90);",
                                   "ctx.fillStyle = \"#0000FF\";", "ctx.fill(); <!-- NoClipping -->"));
}

TEST(Canvas_Script, Fill_And_Stroke_Is_One_Block_With_Both_Paints)
{
    TLines lines = Script_Of(
        TFix_Content().Fill_Gray(0.5f).Stroke_Rgb(1, 0, 0).Rect(10, 10, 50, 20).Fill_Stroke().Str());
    EXPECT_THAT(lines, ElementsAreArray(With(Rect_Path, {"ctx.fillStyle = \"#808080\";",
                                                         "ctx.fill(); <!-- NoClipping -->", Stroke_Red[0],
                                                         Stroke_Red[1]})));
}

// A fill followed by a stroke of a new, equal path are two paintings.
TEST(Canvas_Script, Separate_Fill_Then_Stroke_Are_Two_Blocks)
{
    TLines lines = Script_Of(TFix_Content().Rect(10, 10, 50, 20).Fill().Rect(10, 10, 50, 20).Stroke().Str());
    EXPECT_EQ(Count(lines, "beginPath"), 2u);
    EXPECT_THAT(Paint_Lines(lines),
                ElementsAre("ctx.fillStyle = \"#000000\";", "ctx.fill(); <!-- NoClipping -->",
                            "ctx.strokeStyle = \"#000000\";", "ctx.stroke(); <!-- NoClipping -->"));
}

TEST(Canvas_Script, Clip_Path_Has_No_Colour_And_The_Clipping_Marker)
{
    TLines lines = Script_Of(TFix_Content()
                                 .Save()
                                 .Rect(10, 10, 50, 20)
                                 .Clip()
                                 .Stroke_Rgb(1, 0, 0)
                                 .Rect(10, 10, 50, 20)
                                 .Stroke()
                                 .Restore()
                                 .Str());
    EXPECT_THAT(lines, ElementsAreArray(With(With(Rect_Path, {"ctx.fill(); <!-- ClippingPath -->"}),
                                             With(Rect_Path, {Stroke_Red[0], Stroke_Red[1]}))));
}

TEST(Canvas_Script, Form_Matrix_And_Cm_Are_Applied)
{
    TPDF_Fixture pdf;
    // A unit square drawn by a form placed at (100, 20) and scaled by 10,
    // inside a cm that moves everything right by 5.
    int form = pdf.Add_Form({.Content = TFix_Content().Move(0, 0).Line(1, 0).Line(1, 1).Stroke().Str(),
                             .BBox = {0, 0, 1, 1},
                             .Matrix = {10, 0, 0, 10, 100, 20}});
    pdf.Add_Page(200, 100).Contents = {TFix_Content().Cm(1, 0, 0, 1, 5, 0).Do_Form(form).Str()};
    TMupdf_Fixture mu(pdf.Bytes());
    TLines lines = mu.Script_Lines(0);
    // The form's bounding box is a clip first.
    ASSERT_EQ(Count(lines, "ClippingPath"), 1u);
    TLines stroke(std::find(lines.begin() + 1, lines.end(), "ctx.beginPath();"), lines.end());
    EXPECT_THAT(stroke, ElementsAre("ctx.beginPath();", "ctx.moveTo(105, 80);", "ctx.lineTo(115, 80);",
                                    "ctx.lineTo(115, 70);", "ctx.strokeStyle = \"#000000\";",
                                    "ctx.stroke(); <!-- NoClipping -->"));
}

// A 200 x 100 page turned by 90 shows as 100 x 200: the point (x, y) of the
// PDF frame lands at (y, x) of the turned page frame.
TEST(Canvas_Script, Rotated_Page_Coordinates)
{
    TPDF_Fixture pdf;
    TFix_Page& page = pdf.Add_Page(200, 100);
    page.Rotate = 90;
    page.Contents = {TFix_Content().Move(10, 20).Line(150, 20).Stroke().Str()};
    TMupdf_Fixture mu(pdf.Bytes());
    EXPECT_THAT(mu.Script_Lines(0), ElementsAre("ctx.beginPath();", "ctx.moveTo(20, 10);", "ctx.lineTo(20, 150);",
                                                "ctx.strokeStyle = \"#000000\";",
                                                "ctx.stroke(); <!-- NoClipping -->"));
}

TEST(Canvas_Script, Crop_Box_Moves_The_Origin)
{
    TPDF_Fixture pdf;
    TFix_Page& page = pdf.Add_Page(200, 100);
    page.Crop_Box = TFix_Box{20, 10, 180, 90};
    page.Contents = {TFix_Content().Move(30, 20).Line(40, 20).Stroke().Str()};
    TMupdf_Fixture mu(pdf.Bytes());
    EXPECT_THAT(mu.Script_Lines(0),
                ElementsAre("ctx.beginPath();", "ctx.moveTo(10, 70);", "ctx.lineTo(20, 70);",
                            "ctx.strokeStyle = \"#000000\";", "ctx.stroke(); <!-- NoClipping -->"));
}

TEST(Canvas_Script, Dpi_Scales_Coordinates)
{
    TLines lines = Script_Of(TFix_Content().Move(10, 10).Line(20.5f, 10).Stroke().Str(), 200, 100, 144);
    EXPECT_THAT(lines, ::testing::Contains("ctx.moveTo(20, 180);"));
    EXPECT_THAT(lines, ::testing::Contains("ctx.lineTo(41, 180);"));
}

TEST(Canvas_Script, Numbers_Have_Four_Decimals_At_Most)
{
    TLines lines = Script_Of(TFix_Content().Move(1.0f / 3, 0.00004f).Line(-2.5f, 100.00006f).Stroke().Str());
    EXPECT_THAT(lines, ::testing::Contains("ctx.moveTo(0.3333, 100);"));
    EXPECT_THAT(lines, ::testing::Contains("ctx.lineTo(-2.5, -0.0001);"));
}

// The colours of every colour space end as sRGB bytes.
TEST(Canvas_Script, Colours_Become_Srgb)
{
    struct TCase {
        TFix_Content paint;
        const char* style;
    };
    const TCase cases[] = {
        {TFix_Content().Fill_Gray(0), "ctx.fillStyle = \"#000000\";"},
        {TFix_Content().Fill_Gray(1), "ctx.fillStyle = \"#FFFFFF\";"},
        {TFix_Content().Fill_Gray(0.5f), "ctx.fillStyle = \"#808080\";"},
        {TFix_Content().Fill_Rgb(1, 0.5f, 0), "ctx.fillStyle = \"#FF8000\";"},
        {TFix_Content().Fill_Cmyk(0, 0, 0, 0), "ctx.fillStyle = \"#FFFFFF\";"},
        {TFix_Content().Fill_Spot(1), "ctx.fillStyle = \"#FF00FF\";"},
        {TFix_Content().Fill_Spot(0), "ctx.fillStyle = \"#FFFFFF\";"},
        {TFix_Content().Stroke_Cmyk(0, 0, 0, 0), "ctx.strokeStyle = \"#FFFFFF\";"},
        {TFix_Content().Stroke_Spot(1), "ctx.strokeStyle = \"#FF00FF\";"},
    };
    for (const TCase& c : cases) {
        bool stroke = std::string(c.style).find("stroke") != std::string::npos;
        TFix_Content content = c.paint;
        content.Rect(10, 10, 5, 5);
        if (stroke)
            content.Stroke();
        else
            content.Fill();
        EXPECT_THAT(Script_Of(content.Str()), ::testing::Contains(c.style)) << c.paint.Str();
    }
}

// Printing cyan, magenta and yellow converts to colours led by the right
// channels; the exact bytes are the colour management's business.
TEST(Canvas_Script, Cmyk_Inks_Keep_Their_Hue)
{
    struct TCase {
        float c, m, y, k;
        int low;  // the channel that the ink absorbs: 0 red, 1 green, 2 blue
    };
    for (TCase t : {TCase{1, 0, 0, 0, 0}, TCase{0, 1, 0, 0, 1}, TCase{0, 0, 1, 0, 2}}) {
        TLines lines = Script_Of(TFix_Content().Fill_Cmyk(t.c, t.m, t.y, t.k).Rect(1, 1, 5, 5).Fill().Str());
        auto style = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.rfind("ctx.fillStyle", 0) == 0; });
        ASSERT_NE(style, lines.end());
        unsigned rgb[3];
        ASSERT_EQ(std::sscanf(style->c_str(), "ctx.fillStyle = \"#%2x%2x%2x\";", &rgb[0], &rgb[1], &rgb[2]), 3);
        for (int ch = 0; ch < 3; ch++) {
            if (ch != t.low) {
                EXPECT_GT(rgb[ch], rgb[t.low] + 64) << *style;
            }
        }
    }
    TLines black = Script_Of(TFix_Content().Fill_Cmyk(0, 0, 0, 1).Rect(1, 1, 5, 5).Fill().Str());
    unsigned r = 255, g = 255, b = 255;
    std::sscanf(Paint_Lines(black).at(0).c_str(), "ctx.fillStyle = \"#%2x%2x%2x\";", &r, &g, &b);
    EXPECT_LT(r + g + b, 3u * 64);
}

// Text reaches the reader as filled glyph outlines in the text's place.
TEST(Canvas_Script, Text_Becomes_Filled_Outlines)
{
    TLines lines = Script_Of(TFix_Content().Fill_Rgb(0, 0, 1).Text(20, 40, 24, "HO").Str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Count(lines, "beginPath"), 1u);
    EXPECT_THAT(Paint_Lines(lines), ElementsAre("ctx.fillStyle = \"#0000FF\";", "ctx.fill(); <!-- NoClipping -->"));
    // "H" has one contour and "O" two, each closed.
    EXPECT_EQ(Count(lines, "moveTo"), 3u);
    EXPECT_EQ(Count(lines, "closePath"), 3u);
    EXPECT_GT(Count(lines, "bezierCurveTo"), 0u);
    // Every point lies in the text's box: baseline at y 60 of the page
    // frame, cap height of 24 points Helvetica about 17, two letters wide.
    for (const std::string& l : lines) {
        float x = 0, y = 0;
        if (std::sscanf(l.c_str(), "ctx.moveTo(%f, %f);", &x, &y) == 2 ||
            std::sscanf(l.c_str(), "ctx.lineTo(%f, %f);", &x, &y) == 2) {
            EXPECT_GE(x, 20);
            EXPECT_LE(x, 20 + 2 * 24);
            EXPECT_GE(y, 60 - 19);
            EXPECT_LE(y, 60.5);
        }
    }
}

// Text render modes: 0 fill, 1 stroke, 2 fill and stroke, 3 invisible,
// 7 clip only.
TEST(Canvas_Script, Text_Modes_Paint_Like_Paths)
{
    struct TCase {
        int mode;
        TLines paints;
    };
    const TCase cases[] = {
        {0, {"ctx.fillStyle = \"#000000\";", "ctx.fill(); <!-- NoClipping -->"}},
        {1, {"ctx.strokeStyle = \"#000000\";", "ctx.stroke(); <!-- NoClipping -->"}},
        {2,
         {"ctx.fillStyle = \"#000000\";", "ctx.fill(); <!-- NoClipping -->", "ctx.strokeStyle = \"#000000\";",
          "ctx.stroke(); <!-- NoClipping -->"}},
        {3, {}},
        {7, {"ctx.fill(); <!-- ClippingPath -->"}},
    };
    for (const TCase& c : cases) {
        TLines lines = Script_Of(TFix_Content().Text_Mode(c.mode).Text(20, 40, 24, "I").Str());
        EXPECT_THAT(Paint_Lines(lines), ElementsAreArray(c.paints)) << "mode " << c.mode;
        EXPECT_EQ(Count(lines, "beginPath"), c.paints.empty() ? 0u : 1u) << "mode " << c.mode;
    }
}

// Type 3 glyphs are content of their own: each "a" is a filled square of
// 10 points, drawn in the text's fill colour.
TEST(Canvas_Script, Type3_Glyphs_Run_As_Content)
{
    TLines lines = Script_Of(TFix_Content().Fill_Rgb(0, 1, 0).Text(20, 40, 10, "aa", "F3").Str());
    EXPECT_EQ(Painted_Block_Xs(lines), (std::set<int>{20, 30}));
    EXPECT_THAT(lines, ::testing::Contains("ctx.moveTo(30, 60);"));
    EXPECT_THAT(lines, ::testing::Contains("ctx.lineTo(40, 50);"));
    EXPECT_EQ(Count(lines, "ctx.fillStyle = \"#00FF00\";"), 2u);

    TLines clip = Script_Of(TFix_Content().Text_Mode(7).Text(20, 40, 10, "aa", "F3").Str());
    EXPECT_EQ(Count(clip, "beginPath"), 2u);
    EXPECT_EQ(Count(clip, "ClippingPath"), 2u);
    EXPECT_EQ(Count(clip, "Style"), 0u);
}

TEST(Canvas_Script, Images_And_Shadings_Write_Nothing)
{
    EXPECT_THAT(Script_Of(TFix_Content().Image(10, 10, 50, 50).Str()), ElementsAre());
    EXPECT_THAT(Script_Of(TFix_Content().Shade().Str()), ElementsAre());
    // A shading clipped to a shape leaves only the clip.
    TLines clipped = Script_Of(TFix_Content().Save().Rect(10, 10, 50, 20).Clip().Shade().Restore().Str());
    EXPECT_THAT(clipped, ElementsAreArray(With(Rect_Path, {"ctx.fill(); <!-- ClippingPath -->"})));
}

TEST(Canvas_Script, Empty_Page_Writes_Nothing)
{
    EXPECT_THAT(Script_Of(""), ElementsAre());
    EXPECT_THAT(Script_Of(TFix_Content().Rect(10, 10, 5, 5).End_Path().Str()), ElementsAre());
}

// A numeric locale with a decimal comma: German when installed, else a tiny
// one built with localedef into a temporary folder (glibc looks in LOCPATH
// first). False when neither works.
bool Use_Decimal_Comma(std::string& locpath_dir)
{
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    namespace fs = std::filesystem;
    locpath_dir = (fs::temp_directory_path() / ("vantrel_locale_" + std::to_string(::getpid()))).string();
    fs::create_directories(locpath_dir);
    std::string src = locpath_dir + "/comma.src";
    std::FILE* f = std::fopen(src.c_str(), "w");
    if (!f)
        return false;
    std::fputs("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n", f);
    for (const char* cat : {"LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_TIME", "LC_MESSAGES"})
        std::fprintf(f, "%s\ncopy \"POSIX\"\nEND %s\n", cat, cat);
    std::fclose(f);
    // -c: the categories left out only give warnings.
    std::string cmd = "localedef -c -i '" + src + "' -f ANSI_X3.4-1968 '" + locpath_dir + "/comma' >/dev/null 2>&1";
    (void)std::system(cmd.c_str());
    ::setenv("LOCPATH", locpath_dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "comma") != nullptr;
}

TEST(Canvas_Script, Decimal_Point_Survives_A_Comma_Locale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    std::string locpath_dir;
    bool comma = Use_Decimal_Comma(locpath_dir);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    TLines lines;
    if (comma)
        lines = Script_Of(TFix_Content().Move(10.25f, 10).Line(20, 10.5f).Stroke().Str());
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!locpath_dir.empty()) {
        ::unsetenv("LOCPATH");
        std::filesystem::remove_all(locpath_dir);
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma available";
    ASSERT_STREQ(probe, "1,5");
    EXPECT_THAT(lines, ::testing::Contains("ctx.moveTo(10.25, 90);"));
    EXPECT_THAT(lines, ::testing::Contains("ctx.lineTo(20, 89.5);"));
}

}  // namespace
