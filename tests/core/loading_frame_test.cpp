// SPDX-License-Identifier: AGPL-3.0-or-later
// Pages as real files come: turned by /Rotate, cropped inside a bleed, with
// a MediaBox away from the origin, with trim and bleed boxes but no crop
// box. Every consumer works in the frame a viewer shows: the page line, the
// frame drop, the registration marks and the layered PDF output.
#include "convert/page_loader.h"

#include "core/text_format.h"
#include "loading_fixture.h"
#include "output/out_format.h"
#include "output/save_plot.h"
#include "support/mupdf_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <fstream>
#include <iterator>

using namespace loading;

namespace {

struct TBox {
    float X0, Y0, X1, Y1;
};

// The boxes of the painted (not clipping) blocks of a canvas script.
std::vector<TBox> Painted_Boxes(const std::vector<std::string>& lines)
{
    std::vector<TBox> boxes;
    TBox b{1e30f, 1e30f, -1e30f, -1e30f};
    auto add = [&b](float x, float y) {
        b = {std::min(b.X0, x), std::min(b.Y0, y), std::max(b.X1, x), std::max(b.Y1, y)};
    };
    for (const std::string& l : lines) {
        float v[6];
        if (l == "ctx.beginPath();")
            b = {1e30f, 1e30f, -1e30f, -1e30f};
        else if (std::sscanf(l.c_str(), "ctx.moveTo(%f, %f);", &v[0], &v[1]) == 2 ||
                 std::sscanf(l.c_str(), "ctx.lineTo(%f, %f);", &v[0], &v[1]) == 2)
            add(v[0], v[1]);
        else if (std::sscanf(l.c_str(), "ctx.bezierCurveTo(%f, %f, %f, %f, %f, %f);", &v[0], &v[1], &v[2], &v[3],
                             &v[4], &v[5]) == 6)
            add(v[4], v[5]);
        else if (l.find("<!-- NoClipping -->") != std::string::npos && b.X0 <= b.X1 &&
                 (boxes.empty() || std::memcmp(&boxes.back(), &b, sizeof b) != 0))
            boxes.push_back(b);
    }
    return boxes;
}

bool Has_Box(const std::vector<TBox>& boxes, const TBox& want)
{
    return std::any_of(boxes.begin(), boxes.end(), [&](const TBox& b) {
        return std::fabs(b.X0 - want.X0) < 0.5f && std::fabs(b.Y0 - want.Y0) < 0.5f &&
               std::fabs(b.X1 - want.X1) < 0.5f && std::fabs(b.Y1 - want.Y1) < 0.5f;
    });
}

std::vector<unsigned char> Read_Bytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TFrame_Case {
    const char* name;
    TFix_Box media;
    int rotate;
    std::optional<TFix_Box> crop, trim, bleed;
    TfPt seen;  // the page as a viewer shows it
};

const TFrame_Case Frame_Cases[] = {
    {"rotate 90", {0, 0, 300, 200}, 90, {}, {}, {}, {200, 300}},
    {"rotate 180", {0, 0, 300, 200}, 180, {}, {}, {}, {300, 200}},
    {"rotate 270", {0, 0, 300, 200}, 270, {}, {}, {}, {200, 300}},
    {"crop inside a 50 pt bleed", {0, 0, 400, 300}, 0, TFix_Box{50, 50, 350, 250}, {}, {}, {300, 200}},
    {"negative origin", {-100, -50, 200, 150}, 0, {}, {}, {}, {300, 200}},
    {"trim and bleed, no crop", {0, 0, 300, 200}, 0, {}, TFix_Box{20, 20, 280, 180}, TFix_Box{10, 10, 290, 190},
     {300, 200}},
};

class Loading_Frame : public ::testing::TestWithParam<TFrame_Case> {
protected:
    TTemp_Dir dir;
    TPDF_PathCore core;
    std::vector<std::string> msgs;

    // Marks 10 pt in from the corners of the visible box, a kiss-cut box
    // and, on the kiss-cut layer too, a frame just outside the visible page.
    std::string Make_Page(const TFrame_Case& c)
    {
        TPDF_Fixture pdf;
        int marks = pdf.Add_Layer("blackmark");
        int kiss = pdf.Add_Layer("KissCut");
        TFix_Page& p = pdf.Add_Page();
        const TFix_Box v = c.crop.value_or(c.media);
        p.Media_Box = c.media;
        p.Rotate = c.rotate;
        p.Crop_Box = c.crop;
        p.Trim_Box = c.trim;
        p.Bleed_Box = c.bleed;
        TFix_Content content;
        content.Layer(marks).Fill_Rgb(0, 0, 0);
        for (auto [x, y] : {std::pair{v.X0 + 10, v.Y0 + 10}, {v.X1 - 20, v.Y0 + 10}, {v.X0 + 10, v.Y1 - 20},
                            {v.X1 - 20, v.Y1 - 20}})
            content.Rect(x, y, 10, 10).Fill();
        content.End().Layer(kiss).Stroke_Rgb(1, 0, 0).Rect(v.X0 + 50, v.Y0 + 40, 60, 30).Stroke();
        content.Rect(v.X0 - 5, v.Y0 - 5, v.X1 - v.X0 + 10, v.Y1 - v.Y0 + 10).Stroke().End();
        p.Contents.push_back(content.Str());
        Source = pdf.Bytes();
        const std::string file = dir.File("page.pdf");
        EXPECT_TRUE(pdf.Save(file));
        return file;
    }

    std::vector<unsigned char> Source;
};

TEST_P(Loading_Frame, Every_Consumer_Uses_The_Page_As_Shown)
{
    const TFrame_Case& c = GetParam();
    core.OnDebug = [this](TMsg_Code, const std::string& m) { msgs.push_back(m); };
    core.Opti_Route_Style = rsRoute_None;
    core.OnPageLayer = [this](TPDF_Page*) { core.Layer_HalfCut = "KissCut"; };
    const std::string file = Make_Page(c);
    ASSERT_TRUE(Load_Doc(core, file, nullptr, false)) << core.Load_Error.Message;

    // The page line and size.
    EXPECT_EQ(core.Page_Size, c.seen);
    const std::string line = "Page : " + Fmt("%4.2f", Pt_To_Mm(c.seen.X)) + "x" + Fmt("%4.2f", Pt_To_Mm(c.seen.Y)) +
                             "mm (" + std::to_string(int(c.seen.X)) + "x" + std::to_string(int(c.seen.Y)) + "pt)";
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), line), msgs.end()) << line;

    // The frame just outside the visible page is dropped, the box kept and
    // lying on the page.
    ASSERT_EQ(core.ObjHs_.size(), 1u);
    const TfRect& b = core.ObjHs_[0]->Box;
    EXPECT_GE(b.Left, 0);
    EXPECT_GE(b.Top, 0);
    EXPECT_LE(b.Right, c.seen.X);
    EXPECT_LE(b.Bottom, c.seen.Y);

    // Marks 10 pt in from every corner of the page as shown.
    EXPECT_EQ(core.Regs_.size(), 4u);
    EXPECT_NEAR(core.Reg.Origin.X, 10, 0.01f);
    EXPECT_NEAR(core.Reg.Origin.Y, 10, 0.01f);
    EXPECT_NEAR(core.Reg.Extent.X, c.seen.X - 30, 0.01f);
    EXPECT_NEAR(core.Reg.Extent.Y, c.seen.Y - 30, 0.01f);

    // The layered PDF holds every path where MuPDF sees it in the source.
    const std::string out = dir.File("page_plot.pdf");
    ASSERT_TRUE(Save_Plot(core, ofPDF, out, 0, 0, puPt));
    TMupdf_Fixture source(Source), saved(Read_Bytes(out));
    ASSERT_TRUE(source.Ok() && saved.Ok());
    const std::vector<TBox> want = Painted_Boxes(source.Script_Lines(0));
    const std::vector<TBox> got = Painted_Boxes(saved.Script_Lines(0));
    EXPECT_EQ(got.size(), 5u) << "four marks and the box";
    for (const TBox& g : got)
        EXPECT_TRUE(Has_Box(want, g)) << g.X0 << ", " << g.Y0 << " - " << g.X1 << ", " << g.Y1;
}

INSTANTIATE_TEST_SUITE_P(Pages, Loading_Frame, ::testing::ValuesIn(Frame_Cases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Turning a page the file shows turned turns it further, as seen.
TEST(Loading_Frame_Turn, Turning_A_Turned_Page_Adds_To_What_Is_Seen)
{
    TTemp_Dir dir;
    TPDF_Fixture pdf;
    int kiss = pdf.Add_Layer("KissCut");
    TFix_Page& p = pdf.Add_Page(300, 200);
    p.Rotate = 90;
    p.Contents.push_back(TFix_Content().Layer(kiss).Stroke_Rgb(1, 0, 0).Rect(10, 20, 60, 30).Stroke().End().Str());
    const std::string file = dir.File("turned.pdf");
    ASSERT_TRUE(pdf.Save(file));
    TPDF_PathCore core;
    core.Opti_Route_Style = rsRoute_None;
    core.Layer_HalfCut = "KissCut";
    core.Options.Include(coLoad_Doc_Rot090);
    ASSERT_TRUE(Load_Doc(core, file, nullptr, false));
    // /Rotate 90 and our 90: the content is seen turned by 180, on a page
    // of the unturned size.
    EXPECT_EQ(core.Page_Size, (TfPt{300, 200}));
    ASSERT_EQ(core.ObjHs_.size(), 1u);
    const TfRect& b = core.ObjHs_[0]->Box;
    // Turned by 180: user (10..70, 20..50) lands at x 230..290, y 20..50.
    EXPECT_NEAR(b.Left, 230, 0.01f);
    EXPECT_NEAR(b.Right, 290, 0.01f);
    EXPECT_NEAR(b.Top, 20, 0.01f);
    EXPECT_NEAR(b.Bottom, 50, 0.01f);
}

}  // namespace
