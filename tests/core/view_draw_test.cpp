// SPDX-License-Identifier: AGPL-3.0-or-later
// The page picture as a whole: paper, dot grid, which lists are drawn,
// route, object numbers, start points and cluster boxes.
#include "core/units.h"
#include "convert/view_draw.h"
#include "core/view_labels.h"
#include "recording_canvas.h"
#include "test_objs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

const TView_Xform Identity{0, 0, 1};

std::unique_ptr<TPath_Obj> Built(std::initializer_list<TfPt> pts, TColor stroke = 0)
{
    auto obj = std::make_unique<TPath_Obj>(Polyline(pts));
    obj->Has_Stroke = stroke != 0;
    obj->Stroke_Color = stroke;
    Obj_Build(*obj, 0.2f);
    return obj;
}

class View_Draw : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TRecording_Canvas canvas;

    void SetUp() override
    {
        core.Options = {};
        core.Renders = {};
        core.Page_Size = {300, 200};
    }

    std::vector<TCanvas_Call> Texts() const { return canvas.Of_Kind(ccText); }
};

TEST_F(View_Draw, Paper_Is_Filled_White_Then_Outlined_Gray)
{
    core.Page_Size = {100, 50};
    Draw_Paper(core, canvas, {10, 20, 2});
    ASSERT_EQ(canvas.Calls.size(), 2u);
    const TCanvas_Call& fill = canvas.Calls[0];
    EXPECT_EQ(fill.Kind, ccFill_Rect);
    EXPECT_EQ(fill.Rect, (TiRect{10, 20, 210, 120}));
    EXPECT_EQ(fill.Brush, Draw_Clr_White);
    EXPECT_EQ(fill.Brush_Style, bsSolid);
    const TCanvas_Call& outline = canvas.Calls[1];
    EXPECT_EQ(outline.Kind, ccPolyline);
    EXPECT_EQ(outline.Color, Draw_Clr_Gray);
    EXPECT_EQ(outline.Pts, (std::vector<TiPt>{{10, 20}, {210, 20}, {210, 120}, {10, 120}, {10, 20}}));
}

TEST_F(View_Draw, Visible_Box_Maps_The_Clip_Corners_Back_To_The_Page)
{
    const TfRect v = Visible_Box(canvas, {10, 20, 2});
    EXPECT_EQ(v, (TfRect{-5, -10, 195, 140}));
}

struct Grid_Case {
    float zoom;
    bool dots;
};

class View_Draw_Grid : public ::testing::TestWithParam<Grid_Case> {};

// The grid shows only from 50 to 5000 pixels per point.
TEST_P(View_Draw_Grid, Drawn_Only_In_The_Zoom_Range)
{
    TRecording_Canvas canvas({0, 0, 20, 20});
    Draw_Grid(canvas, {0, 0, GetParam().zoom}, pu1016);
    EXPECT_EQ(!canvas.Calls.empty(), GetParam().dots) << "zoom " << GetParam().zoom;
}

INSTANTIATE_TEST_SUITE_P(Zooms, View_Draw_Grid,
                         ::testing::Values(Grid_Case{49.9f, false}, Grid_Case{50, true}, Grid_Case{5000, true},
                                           Grid_Case{5000.5f, false},
                                           Grid_Case{std::numeric_limits<float>::infinity(), false},
                                           Grid_Case{std::numeric_limits<float>::quiet_NaN(), false}));

// At zoom 50 a 20 x 20 canvas sees 0.4 x 0.4 points, 5.64 units of
// 0.025 mm: units -1 .. 7 in each direction, one red dot each, row by row.
TEST(View_Draw_Grid_Dots, One_Red_Pixel_Per_Unit_Row_By_Row)
{
    TRecording_Canvas canvas({0, 0, 20, 20});
    Draw_Grid(canvas, {0, 0, 50}, pu1016);
    ASSERT_EQ(canvas.Calls.size(), 81u);
    EXPECT_EQ(canvas.Calls.front().Pts[0], (TiPt{-4, -4}));
    EXPECT_EQ(canvas.Calls[1].Pts[0], (TiPt{0, -4}));
    EXPECT_EQ(canvas.Calls[9].Pts[0], (TiPt{-4, 0}));
    EXPECT_EQ(canvas.Calls.back().Pts[0], (TiPt{25, 25}));
    for (const auto& c : canvas.Calls) {
        EXPECT_EQ(c.Kind, ccPixel);
        EXPECT_EQ(c.Color, Draw_Clr_Red);
    }
}

// Each list is drawn only when its render option is on; the lists are
// told apart by their stroke colours (the overlay has its own colour).
TEST_F(View_Draw, Renders_Select_The_Lists)
{
    core.Regs_.push_back(Built({{10, 10}, {20, 10}}, 0x000011));
    core.ObjHs_.push_back(Built({{10, 20}, {20, 20}}, 0x000022));
    core.ObjFs_.push_back(Built({{10, 30}, {20, 30}}, 0x000033));
    core.Plts_.push_back(Built({{10, 40}, {20, 40}}));
    const struct {
        TRenderOption option;
        TColor color;
    } lists[] = {{roRegMark, 0x000011}, {roHalfCut, 0x000022}, {roFullCut, 0x000033},
                 {roPlotting, core.Colors.Clr_Plot}};
    for (const auto& shown : lists) {
        TRecording_Canvas c;
        core.Renders = {shown.option};
        Draw_View(core, c, Identity);
        for (const auto& other : lists)
            EXPECT_EQ(c.In_Color(ccLine, other.color).size(), other.option == shown.option ? 1u : 0u)
                << "render option " << int(shown.option) << ", list colour " << other.color;
    }
}

// A perforated list is drawn dashed, a creased one in the crease colour;
// the other list and what follows are drawn as before.
TEST_F(View_Draw, Cut_Modes_Show_In_The_Lines)
{
    core.Renders = {roHalfCut, roFullCut};
    core.ObjHs_.push_back(Built({{10, 20}, {20, 20}}, 0x000022));
    core.ObjFs_.push_back(Built({{10, 30}, {20, 30}}, 0x000033));
    core.Cut_Modes.Half.Mode = mkPerforate;
    core.Cut_Modes.Full.Mode = mkCrease;
    Draw_View(core, canvas, Identity);
    const auto half = canvas.In_Color(ccLine, 0x000022);
    ASSERT_EQ(half.size(), 1u);
    EXPECT_TRUE(half[0].Dashed);
    const auto full = canvas.In_Color(ccLine, core.Colors.Clr_Crease);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_FALSE(full[0].Dashed);
    EXPECT_TRUE(canvas.In_Color(ccLine, 0x000033).empty());

    TRecording_Canvas plain;
    core.Cut_Modes = {};
    Draw_View(core, plain, Identity);
    for (const auto& c : plain.Calls)
        EXPECT_FALSE(c.Dashed);
}

TEST_F(View_Draw, Objects_Outside_The_Visible_Area_Are_Skipped)
{
    core.ObjHs_.push_back(Built({{10, 10}, {20, 10}}, 0x000022));
    core.ObjHs_.push_back(Built({{1000, 10}, {1010, 10}}, 0x000044));
    Draw_List(core, core.ObjHs_, canvas, Identity);
    EXPECT_EQ(canvas.In_Color(ccLine, 0x000022).size(), 1u);
    EXPECT_TRUE(canvas.In_Color(ccLine, 0x000044).empty());
}

// The route runs from the mark origin to each object's start and on from
// its end; numbering runs on from the half-cut into the full-cut list.
TEST_F(View_Draw, Route_And_Numbers_Follow_The_Cut_Order)
{
    core.Reg.Origin = {5, 5};
    core.Options = {coRender_Show_Route, coRender_Show_iObj};
    core.Renders = {roHalfCut, roFullCut};
    core.ObjHs_.push_back(Built({{10, 10}, {20, 10}}));
    core.ObjFs_.push_back(Built({{30, 30}, {40, 30}}));
    Draw_View(core, canvas, Identity);

    std::vector<std::vector<TiPt>> route;
    for (const auto& c : canvas.In_Color(ccLine, Draw_Clr_Red))
        route.push_back(c.Pts);
    EXPECT_EQ(route, (std::vector<std::vector<TiPt>>{{{5, 5}, {10, 10}}, {{20, 10}, {30, 30}}}));

    // Text 6 x 10 centred on the start, then 5 pixels left and up.
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "1");
    EXPECT_EQ(texts[0].Pts[0], (TiPt{2, 0}));
    EXPECT_EQ(texts[0].Color, Draw_Clr_Red);
    EXPECT_EQ(texts[1].Text, "2");
    EXPECT_EQ(texts[1].Pts[0], (TiPt{22, 20}));
}

// Travel wholly beside the view (clip 0..400 x 0..300) is left out; travel
// that crosses the view, even with both ends outside it, is drawn.
TEST_F(View_Draw, Route_Beside_The_View_Is_Left_Out)
{
    core.Reg.Origin = {-50, 100};
    core.Options = {coRender_Show_Route};
    core.Renders = {roHalfCut};
    core.ObjHs_.push_back(Built({{-40, 10}, {-30, 10}}));    // left of the view, from the origin also left
    core.ObjHs_.push_back(Built({{500, 10}, {510, 10}}));    // across the view
    core.ObjHs_.push_back(Built({{520, 400}, {530, 400}}));  // right of it and below
    core.ObjHs_.push_back(Built({{100, 350}, {110, 350}}));  // below it
    core.ObjHs_.push_back(Built({{200, 100}, {210, 100}}));  // into the view
    Draw_View(core, canvas, Identity);

    std::vector<std::vector<TiPt>> route;
    for (const auto& c : canvas.In_Color(ccLine, Draw_Clr_Red))
        route.push_back(c.Pts);
    EXPECT_EQ(route, (std::vector<std::vector<TiPt>>{{{-30, 10}, {500, 10}}, {{110, 350}, {200, 100}}}));
}

TEST_F(View_Draw, Numbers_And_Route_Need_Their_Options)
{
    core.Renders = {roHalfCut};
    core.ObjHs_.push_back(Built({{10, 10}, {20, 10}}));
    Draw_View(core, canvas, Identity);
    EXPECT_TRUE(canvas.In_Color(ccLine, Draw_Clr_Red).empty());
    EXPECT_TRUE(Texts().empty());
}

struct Opened_Case {
    bool show_iObj;
    bool half_cut_shown;
    std::vector<TColor> colors;  // of the number texts, in order
};

class View_Draw_Opened : public View_Draw, public ::testing::WithParamInterface<Opened_Case> {};

// An open object's number shows in the open colour, centred on its start,
// whether or not plain numbers are on, but only while its list is shown.
TEST_P(View_Draw_Opened, Open_Object_Number)
{
    const Opened_Case& p = GetParam();
    core.Options = {coRender_Warn_Opened};
    core.Options.Set(coRender_Show_iObj, p.show_iObj);
    core.Renders.Set(roHalfCut, p.half_cut_shown);
    core.ObjHs_.push_back(Built({{10, 10}, {20, 10}}));
    core.ObjHs_.push_back(Built({{50, 50}, {60, 50}, {60, 60}, {50, 50}}));  // closed
    Draw_View(core, canvas, Identity);
    std::vector<TColor> colors;  // of the open object's number
    for (const auto& t : Texts()) {
        if (t.Text != "1") {
            EXPECT_NE(t.Color, core.Colors.Clr_Opened) << "closed object " << t.Text;
            continue;
        }
        colors.push_back(t.Color);
        if (t.Color == core.Colors.Clr_Opened) {
            EXPECT_EQ(t.Pts[0], (TiPt{7, 5}));
            // Edged, so that the orange reads on white and on a cut line.
            EXPECT_EQ(t.Edge_Width, Warn_Edge_Width);
            EXPECT_EQ(t.Edge, Edge_Color(t.Color));
        } else {
            EXPECT_EQ(t.Edge_Width, 0);
        }
    }
    EXPECT_EQ(colors, p.colors);
}

INSTANTIATE_TEST_SUITE_P(Cases, View_Draw_Opened,
                         ::testing::Values(Opened_Case{false, true, {0x2492FF}},
                                           Opened_Case{true, true, {Draw_Clr_Red, 0x2492FF}},
                                           Opened_Case{true, false, {}}));

TEST_F(View_Draw, Every_Half_Cut_Start_Gets_A_Red_Dot_Whatever_Is_Shown)
{
    core.ObjHs_.push_back(Built({{10, 10}, {20, 10}}));
    core.ObjHs_.push_back(Built({{30, 40}, {20, 10}}));
    core.ObjFs_.push_back(Built({{70, 70}, {80, 70}}));
    Draw_View(core, canvas, Identity);
    const auto dots = canvas.Of_Kind(ccEllipse);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].Rect, (TiRect{8, 8, 12, 12}));
    EXPECT_EQ(dots[1].Rect, (TiRect{28, 38, 32, 42}));
    for (const auto& d : dots) {
        EXPECT_EQ(d.Brush, Draw_Clr_Red);
        EXPECT_EQ(d.Brush_Style, bsSolid);
    }
}

TEST_F(View_Draw, Cluster_Boxes_Are_Red_Outlines_Drawn_Last)
{
    core.Clusters.Boxes.push_back({1, 2, 3, 4});
    Draw_View(core, canvas, {0, 0, 10});
    ASSERT_FALSE(canvas.Calls.empty());
    const TCanvas_Call& last = canvas.Calls.back();
    EXPECT_EQ(last.Kind, ccRectangle);
    EXPECT_EQ(last.Rect, (TiRect{10, 20, 30, 40}));
    EXPECT_EQ(last.Color, Draw_Clr_Red);
    EXPECT_EQ(last.Brush_Style, bsClear);
}

TEST_F(View_Draw, Empty_Core_Draws_Only_The_Paper)
{
    core.Options = TCoreOptions{coRender_Show_Route, coRender_Show_iObj, coRender_Warn_Opened};
    core.Renders = {roRegMark, roHalfCut, roFullCut, roPlotting};
    Draw_View(core, canvas, Identity);
    ASSERT_EQ(canvas.Calls.size(), 2u);
    EXPECT_EQ(canvas.Calls[0].Kind, ccFill_Rect);
    EXPECT_EQ(canvas.Calls[1].Kind, ccPolyline);
}

}  // namespace

namespace {

// A crowded page: many short objects a few points apart.
class View_Draw_Labels : public View_Draw {
protected:
    void Crowd(int n, float pitch)
    {
        core.Options = {coRender_Show_iObj};
        core.Renders = {roHalfCut};
        for (int i = 0; i < n; ++i) {
            const float x = 10 + pitch * float(i % 20), y = 10 + pitch * float(i / 20);
            core.ObjHs_.push_back(Built({{x, y}, {x + 1, y}}));
        }
    }
    // The number texts, and whether any two of their boxes come closer
    // than Label_Gap.
    std::vector<TCanvas_Call> Numbers() const
    {
        std::vector<TCanvas_Call> out;
        for (const auto& t : Texts())
            if (t.Color == Draw_Clr_Red)
                out.push_back(t);
        return out;
    }
};

TEST_F(View_Draw_Labels, Crowded_Numbers_Are_Thinned_Out_Without_Overlap)
{
    Crowd(400, 3);
    Draw_View(core, canvas, Identity);
    const auto nums = Numbers();
    ASSERT_FALSE(nums.empty());
    EXPECT_LT(nums.size(), 100u);
    // Number 1 always has room.
    EXPECT_EQ(nums.front().Text, "1");
    for (std::size_t i = 0; i < nums.size(); ++i)
        for (std::size_t j = i + 1; j < nums.size(); ++j) {
            const TiPt a = nums[i].Pts[0], b = nums[j].Pts[0];
            const TiPt ea = canvas.Text_Extent(nums[i].Text), eb = canvas.Text_Extent(nums[j].Text);
            const bool apart = a.X + ea.X + Label_Gap <= b.X || b.X + eb.X + Label_Gap <= a.X ||
                               a.Y + ea.Y + Label_Gap <= b.Y || b.Y + eb.Y + Label_Gap <= a.Y;
            EXPECT_TRUE(apart) << nums[i].Text << " and " << nums[j].Text;
        }
}

TEST_F(View_Draw_Labels, Zoomed_In_Every_Number_Shows_Again)
{
    Crowd(40, 3);
    const TView_Xform xf{-350, -350, 40};
    Draw_View(core, canvas, xf);
    // Those whose start lies on the canvas.
    std::size_t on_canvas = 0;
    const TiRect clip = canvas.Clip_Rect();
    for (const auto& obj : core.ObjHs_) {
        const TiPt p = To_Screen(xf, Obj_Start_Pt(*obj));
        on_canvas += p.X >= clip.Left && p.X < clip.Right && p.Y >= clip.Top && p.Y < clip.Bottom;
    }
    ASSERT_GT(on_canvas, 5u);
    EXPECT_GE(Numbers().size(), on_canvas);
}

}  // namespace
