// SPDX-License-Identifier: AGPL-3.0-or-later
// One object of the page picture: its pen, the operation marks and the
// warnings of the render options, and the plot overlay's own look.
#include "core/units.h"
#include "convert/view_draw.h"
#include "recording_canvas.h"
#include "test_objs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace {

const TView_Xform Identity{0, 0, 1};

struct Pen_Line {
    std::vector<TiPt> pts;
    TColor color;
    int width;
    bool operator==(const Pen_Line&) const = default;
};

class View_Draw_Obj : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TRecording_Canvas canvas;

    // A line from (10, 10) to (50, 10), built.
    static TPath_Obj Line_Obj()
    {
        TPath_Obj obj = Polyline({{10, 10}, {50, 10}});
        Obj_Build(obj, 0.2f);
        return obj;
    }

    static TPath_Obj Curve_Obj()
    {
        TPath_Obj obj;
        obj.Ops.push_back(Move_Op({}, {10, 10}));
        obj.Ops.push_back(Curve_Op({10, 10}, {10, 40}, {50, 40}, {50, 10}));
        Obj_Build(obj, 0.2f);
        return obj;
    }

    void Draw(const TPath_Obj& obj, int mode, TCoreOptions options)
    {
        Draw_Obj(core, obj, canvas, Identity, mode, options);
    }

    std::vector<Pen_Line> Lines(TCanvas_Call_Kind kind = ccLine) const
    {
        std::vector<Pen_Line> out;
        for (const auto& c : canvas.Of_Kind(kind))
            out.push_back({c.Pts, c.Color, c.Width});
        return out;
    }
};

TEST_F(View_Draw_Obj, Line_And_Curve_In_The_Object_Colour)
{
    TPath_Obj obj = Line_Obj();
    obj.Ops.push_back(Curve_Obj().Ops[1]);
    obj.Has_Stroke = true;
    obj.Stroke_Color = 0x123456;
    Draw(obj, dmCutObj, {});
    EXPECT_EQ(Lines(), (std::vector<Pen_Line>{{{{10, 10}, {50, 10}}, 0x123456, 1}}));
    const auto curves = Lines(ccPolyline);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].color, 0x123456u);
    ASSERT_EQ(curves[0].pts.size(), obj.Ops[2].Res_Pts().size());
    EXPECT_EQ(curves[0].pts.back(), (TiPt{50, 10}));
    EXPECT_TRUE(canvas.Of_Kind(ccText).empty());
    EXPECT_TRUE(canvas.Of_Kind(ccRectangle).empty());
}

struct Layer_Case {
    int mode;
    int nest;
    bool layer_option;
    int layer;  // index into Clr_Layer, -1 for the stroke colour
};

class View_Draw_Obj_Layer : public View_Draw_Obj, public ::testing::WithParamInterface<Layer_Case> {};

TEST_P(View_Draw_Obj_Layer, Pen_Colour)
{
    const Layer_Case& p = GetParam();
    TPath_Obj obj = Line_Obj();
    obj.Has_Stroke = true;
    obj.Stroke_Color = 0x123456;
    obj.Nest = p.nest;
    TCoreOptions o;
    o.Set(coRender_Show_Layer, p.layer_option);
    Draw(obj, p.mode, o);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, p.layer < 0 ? 0x123456u : core.Colors.Clr_Layer[p.layer]);
}

INSTANTIATE_TEST_SUITE_P(Cases, View_Draw_Obj_Layer,
                         ::testing::Values(Layer_Case{dmCutObj, 3, true, 3}, Layer_Case{dmCutObj, 12, true, 9},
                                           Layer_Case{dmCutObj, -3, true, 0}, Layer_Case{dmRegMark, 3, true, -1},
                                           Layer_Case{dmCutObj, 3, false, -1}));

TEST_F(View_Draw_Obj, Unstroked_Object_Is_Black)
{
    Draw(Line_Obj(), dmCutObj, {});
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].color, Draw_Clr_Black);
}

TEST_F(View_Draw_Obj, End_Point_Squares_And_Operation_Numbers)
{
    TPath_Obj obj = Line_Obj();
    obj.Ops.push_back(Curve_Obj().Ops[1]);
    obj.Ops[2].Pt[0] = {50, 10};
    Draw(obj, dmCutObj, {coRender_Show_ptOp, coRender_Show_iOp});
    std::vector<TiRect> squares;
    for (const auto& c : canvas.Of_Kind(ccRectangle)) {
        squares.push_back(c.Rect);
        EXPECT_EQ(c.Color, Draw_Clr_Gray);
    }
    // Line: its end, then its start; curve: start, then end.
    EXPECT_EQ(squares, (std::vector<TiRect>{{49, 9, 52, 12}, {9, 9, 12, 12}, {49, 9, 52, 12}, {49, 9, 52, 12}}));
    const auto texts = canvas.Of_Kind(ccText);
    ASSERT_EQ(texts.size(), 2u);
    // The line's number has its lower right corner on the middle (30, 10),
    // the curve's on its start.
    EXPECT_EQ(texts[0].Text, "1");
    EXPECT_EQ(texts[0].Pts[0], (TiPt{24, 0}));
    EXPECT_EQ(texts[0].Color, Draw_Clr_Op_Number);
    EXPECT_EQ(texts[1].Text, "2");
    EXPECT_EQ(texts[1].Pts[0], (TiPt{44, 0}));
}

// Two lines of 10 mm meeting at 30 degrees.
TPath_Obj Sharp_Joint()
{
    const float len = Mm_To_Pt(10);
    const double a = 30 * std::numbers::pi / 180;
    const TfPt p0{20, 100}, p1{20 + len, 100};
    const TfPt p2{static_cast<float>(p1.X - len * std::cos(a)), static_cast<float>(p1.Y + len * std::sin(a))};
    TPath_Obj obj = Polyline({p0, p1, p2});
    Obj_Build(obj, 0.2f);
    return obj;
}

struct Angle_Case {
    float warn_angle_len;
    bool shown;
};

class View_Draw_Obj_Angle : public View_Draw_Obj, public ::testing::WithParamInterface<Angle_Case> {};

TEST_P(View_Draw_Obj_Angle, Sharp_Joint_Warning)
{
    core.Warn_Angle = 35;
    core.Warn_Angle_Len = GetParam().warn_angle_len;
    Draw(Sharp_Joint(), dmCutObj, {coRender_Warn_Angle});
    const auto squares = canvas.Of_Kind(ccRectangle);
    const auto texts = canvas.Of_Kind(ccText);
    if (!GetParam().shown) {
        EXPECT_TRUE(squares.empty());
        EXPECT_TRUE(texts.empty());
        return;
    }
    // The joint lies at (48.35, 100): pixel (48, 100).
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0].Rect, (TiRect{46, 98, 50, 102}));
    EXPECT_EQ(squares[0].Color, core.Colors.Clr_Angle);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "30`");
    EXPECT_EQ(texts[0].Pts[0], (TiPt{39, 95}));
    EXPECT_EQ(texts[0].Color, Draw_Clr_Angle_Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, View_Draw_Obj_Angle, ::testing::Values(Angle_Case{5, true}, Angle_Case{12, false}));

TEST_F(View_Draw_Obj, Curve_Angle_Text_Has_No_Accent)
{
    TPath_Obj obj = Curve_Obj();
    obj.Ops[1].Angle = 20;
    obj.Ops[1].Angle_Len = 100;
    Draw(obj, dmCutObj, {coRender_Warn_Angle});
    const auto texts = canvas.Of_Kind(ccText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "20");
}

class View_Draw_Obj_Line_Mark : public View_Draw_Obj, public ::testing::WithParamInterface<int> {};

TEST_P(View_Draw_Obj_Line_Mark, Covered_Line_Warning)
{
    const int mark = GetParam();
    TPath_Obj obj = Line_Obj();
    obj.Ops[1].Line_Mark = static_cast<std::uint8_t>(mark);
    obj.Ops[1].Mark_A = {20, 10};
    obj.Ops[1].Mark_B = {30, 10};
    Draw(obj, dmCutObj, {coRender_Warn_Line});
    std::vector<Pen_Line> expected{{{{10, 10}, {50, 10}}, 0, 1}};
    if (mark >= 1 && mark <= 3)
        expected.push_back({{{10, 10}, {50, 10}}, core.Colors.Clr_Line, 2});
    else if (mark == 4 || mark == 5)
        expected.push_back({{{20, 10}, {30, 10}}, core.Colors.Clr_Line, 2});
    EXPECT_EQ(Lines(), expected) << "Line_Mark " << mark;
}

INSTANTIATE_TEST_SUITE_P(Marks, View_Draw_Obj_Line_Mark, ::testing::Values(0, 1, 2, 3, 4, 5, 6));

class View_Draw_Obj_Curve_Mark : public View_Draw_Obj, public ::testing::WithParamInterface<int> {};

TEST_P(View_Draw_Obj_Curve_Mark, Covered_Curve_Warning)
{
    TPath_Obj obj = Curve_Obj();
    obj.Ops[1].Curve_Mark = static_cast<std::uint8_t>(GetParam());
    Draw(obj, dmCutObj, {coRender_Warn_Curve});
    const auto curves = Lines(ccPolyline);
    const bool warned = GetParam() == 1 || GetParam() == 2;
    ASSERT_EQ(curves.size(), warned ? 2u : 1u);
    if (warned) {
        EXPECT_EQ(curves[1].color, core.Colors.Clr_Curve);
        EXPECT_EQ(curves[1].width, 2);
        EXPECT_EQ(curves[1].pts, curves[0].pts);
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, View_Draw_Obj_Curve_Mark, ::testing::Values(0, 1, 2, 3));

struct Near_Case {
    float near_dist;  // points
    bool shown;
};

class View_Draw_Obj_Near : public View_Draw_Obj, public ::testing::WithParamInterface<Near_Case> {};

// Warn_Near 2 mm is 5.67 points; the distance at creation never warns.
TEST_P(View_Draw_Obj_Near, Near_Warning_On_Lines_And_Curves)
{
    core.Warn_Near = 2;
    TPath_Obj obj = Line_Obj();
    obj.Ops.push_back(Curve_Obj().Ops[1]);
    obj.Ops[1].Near_Dist = obj.Ops[2].Near_Dist = GetParam().near_dist;
    Draw(obj, dmCutObj, {coRender_Warn_Near});
    const auto lines = Lines();
    const auto curves = Lines(ccPolyline);
    const std::size_t n = GetParam().shown ? 2 : 1;
    ASSERT_EQ(lines.size(), n);
    ASSERT_EQ(curves.size(), n);
    if (GetParam().shown) {
        EXPECT_EQ(lines[1], (Pen_Line{lines[0].pts, core.Colors.Clr_Near, 2}));
        EXPECT_EQ(curves[1].color, core.Colors.Clr_Near);
        EXPECT_EQ(curves[1].width, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, View_Draw_Obj_Near,
                         ::testing::Values(Near_Case{2147483648.0f, false}, Near_Case{Mm_To_Pt(2), true},
                                           Near_Case{Mm_To_Pt(2) + 0.01f, false}, Near_Case{0, true}));

// After a warning the next operation is drawn in the object's own pen.
TEST_F(View_Draw_Obj, Pen_Returns_To_The_Object_Colour)
{
    TPath_Obj obj = Polyline({{10, 10}, {50, 10}, {50, 50}});
    Obj_Build(obj, 0.2f);
    obj.Ops[1].Near_Dist = 0;
    obj.Has_Stroke = true;
    obj.Stroke_Color = 0x123456;
    Draw(obj, dmCutObj, {coRender_Warn_Near});
    std::vector<std::pair<TColor, int>> pens;
    for (const auto& l : Lines())
        pens.emplace_back(l.color, l.width);
    EXPECT_EQ(pens, (std::vector<std::pair<TColor, int>>{{0x123456, 1}, {core.Colors.Clr_Near, 2}, {0x123456, 1}}));
}

// The edge that lets a mark read on white and on a cut line of its own
// colour: black under light and middle colours, white under dark ones.
TEST(Edge_Color, Contrasts_With_The_Mark)
{
    const struct {
        TColor mark, edge;
    } cases[] = {
        {0xFFFFFF, Draw_Clr_Black}, {0x000000, Draw_Clr_White}, {0xC0C0C0, Draw_Clr_Black},
        {0x2492FF, Draw_Clr_Black},  // open objects: orange
        {0xFF00FF, Draw_Clr_Black},  // sharp joints: magenta
        {0x0000FF, Draw_Clr_Black},  // covered lines: red, the usual cut colour
        {0x40FF00, Draw_Clr_Black},  // covered curves: green
        {0xFF8000, Draw_Clr_Black},  // near objects: light blue
        {0xFF0000, Draw_Clr_White},  // dark blue
        {0x800000, Draw_Clr_White},  // navy
    };
    for (const auto& c : cases)
        EXPECT_EQ(Edge_Color(c.mark), c.edge) << std::hex << c.mark;
}

// Every warning mark carries its edge; the object's own lines, and what
// follows a warning, carry none.
TEST_F(View_Draw_Obj, Warning_Marks_Have_An_Edge_And_Nothing_Else_Does)
{
    core.Warn_Near = 2;
    core.Warn_Angle = 35;
    core.Warn_Angle_Len = 5;
    TPath_Obj obj = Sharp_Joint();
    obj.Ops[1].Near_Dist = 0;
    obj.Ops[1].Line_Mark = 1;
    obj.Ops.push_back(Curve_Obj().Ops[1]);
    obj.Ops.back().Curve_Mark = 1;
    obj.Ops.back().Near_Dist = 0;
    obj.Has_Stroke = true;
    obj.Stroke_Color = core.Colors.Clr_Line;  // a warning on a cut line of its own colour
    Draw(obj, dmCutObj, {coRender_Warn_Angle, coRender_Warn_Line, coRender_Warn_Curve, coRender_Warn_Near});
    std::set<std::pair<int, TColor>> marks;
    for (const auto& c : canvas.Calls) {
        const bool own = c.Kind != ccText && c.Width == 1 && c.Kind != ccRectangle;
        if (own) {
            EXPECT_EQ(c.Edge_Width, 0) << c.Kind;
            continue;
        }
        marks.emplace(c.Kind, c.Color);
        EXPECT_EQ(c.Edge_Width, Warn_Edge_Width) << c.Kind;
        EXPECT_EQ(c.Edge, Edge_Color(c.Color)) << c.Kind;
    }
    const std::set<std::pair<int, TColor>> expected{
        {ccRectangle, core.Colors.Clr_Angle}, {ccText, Draw_Clr_Angle_Text}, {ccLine, core.Colors.Clr_Line},
        {ccLine, core.Colors.Clr_Near},       {ccPolyline, core.Colors.Clr_Curve}, {ccPolyline, core.Colors.Clr_Near}};
    EXPECT_EQ(marks, expected);
}

// Overlay objects: their own colour, red end points and end markers, and
// no warnings whatever the options say.
TEST_F(View_Draw_Obj, Plot_Overlay_Look)
{
    TPath_Obj obj = Line_Obj();
    obj.Owner = &core.Plts_;
    obj.Ops[1].Line_Mark = 1;
    obj.Ops[1].Near_Dist = 0;
    obj.Ops[1].Angle = 10;
    obj.Ops[1].Angle_Len = 1000;
    Draw(obj, dmPlot, {coRender_Warn_Line, coRender_Warn_Near, coRender_Warn_Angle});
    EXPECT_EQ(Lines(), (std::vector<Pen_Line>{{{{10, 10}, {50, 10}}, core.Colors.Clr_Plot, 1}}));
    const auto markers = canvas.Of_Kind(ccFill_Rect);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].Rect, (TiRect{49, 9, 51, 11}));
    EXPECT_EQ(markers[0].Brush, Draw_Clr_Red);
    std::vector<TiRect> squares;
    for (const auto& c : canvas.Of_Kind(ccRectangle)) {
        squares.push_back(c.Rect);
        EXPECT_EQ(c.Color, Draw_Clr_Red);
    }
    EXPECT_EQ(squares, (std::vector<TiRect>{{9, 9, 12, 12}, {49, 9, 52, 12}}));
    EXPECT_TRUE(canvas.Of_Kind(ccText).empty());
}

TEST_F(View_Draw_Obj, Overlay_Owned_Page_Object_Gets_Red_Marks)
{
    TPath_Obj obj = Line_Obj();
    obj.Owner = &core.Plts_;
    Draw(obj, dmCutObj, {coRender_Show_ptOp});
    EXPECT_EQ(canvas.Of_Kind(ccFill_Rect).size(), 1u);
    const auto squares = canvas.Of_Kind(ccRectangle);
    ASSERT_EQ(squares.size(), 2u);
    for (const auto& c : squares)
        EXPECT_EQ(c.Color, Draw_Clr_Red);
}

}  // namespace
