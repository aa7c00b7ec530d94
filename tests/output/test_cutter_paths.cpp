// SPDX-License-Identifier: AGPL-3.0-or-later
// Overcut and drag-knife compensation: the paths handed to the writers, a
// simulated drag knife following them, and the rendered jobs.
#include "core/units.h"
#include "out_fixture.h"
#include "output/cutter_lists.h"
#include "output/cutter_paths.h"
#include "output/save_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace out_test;

namespace {

// A circle of radius r about c from four curves, built as the pipeline
// builds objects.
std::unique_ptr<TPath_Obj> Make_Circle(TfPt c, float r)
{
    const float k = 0.5523f * r;
    const TfPt e{c.X + r, c.Y}, s{c.X, c.Y + r}, w{c.X - r, c.Y}, n{c.X, c.Y - r};
    auto obj = Make_Obj({Op_Move(e), Op_Curve(e, {e.X, e.Y + k}, {s.X + k, s.Y}, s),
                         Op_Curve(s, {s.X - k, s.Y}, {w.X, w.Y + k}, w), Op_Curve(w, {w.X, w.Y - k}, {n.X - k, n.Y}, n),
                         Op_Curve(n, {n.X + k, n.Y}, {e.X, e.Y - k}, e)});
    Obj_Build(*obj, 0.1f);
    return obj;
}

std::unique_ptr<TPath_Obj> Built_Polygon(std::vector<TfPt> pts)
{
    auto obj = Make_Polygon(std::move(pts));
    Obj_Build(*obj, 0.1f);
    return obj;
}

// The drawn path of an object as flattened points, one list per subpath.
std::vector<TfPt_ArrayD> Drawn_Runs(const TPath_Obj& obj)
{
    std::vector<TfPt_ArrayD> runs;
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind == okMove) {
            runs.push_back({op.Pt[1]});
            continue;
        }
        if (op.Kind == okLine)
            runs.back().push_back(op.Pt[1]);
        else
            for (size_t i = 1; i < op.Res_Pts().size(); ++i)
                runs.back().push_back(op.Res_Pts()[i]);
    }
    return runs;
}

double Seg_Dist(TdPt p, TfPt a, TfPt b)
{
    double dx = b.X - a.X, dy = b.Y - a.Y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

double Path_Dist(TdPt p, const std::vector<TfPt_ArrayD>& runs)
{
    double best = 1e30;
    for (const auto& r : runs)
        for (size_t i = 1; i < r.size(); ++i)
            best = std::min(best, Seg_Dist(p, r[i - 1], r[i]));
    return best;
}

// A drag knife: the tip stays `off` behind the holder, pulled along the
// line to it; lifted, the blade keeps its direction. Returns the farthest
// the tip gets from the drawn path (points).
double Knife_Error(const TPath_Obj& written, const std::vector<TfPt_ArrayD>& drawn, double off, TdPt blade)
{
    TdPt tip{}, w{};
    double worst = 0;
    for (const TPath_Op& op : written.Ops) {
        if (op.Kind == okMove) {
            w = {op.Pt[1].X, op.Pt[1].Y};
            tip = {w.X - blade.X * off, w.Y - blade.Y * off};
            worst = std::max(worst, Path_Dist(tip, drawn));
            continue;
        }
        const TdPt a{op.Pt[0].X, op.Pt[0].Y}, b{op.Pt[1].X, op.Pt[1].Y};
        const int steps = std::max(1, static_cast<int>(std::hypot(b.X - a.X, b.Y - a.Y) / 0.005));
        for (int k = 1; k <= steps; ++k) {
            double t = double(k) / steps;
            w = {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
            double dx = w.X - tip.X, dy = w.Y - tip.Y, l = std::hypot(dx, dy);
            if (l > 0)
                blade = {dx / l, dy / l};
            tip = {w.X - blade.X * off, w.Y - blade.Y * off};
            worst = std::max(worst, Path_Dist(tip, drawn));
        }
    }
    return worst;
}

struct TKnife_Case {
    const char* Name;
    std::unique_ptr<TPath_Obj> (*Make)();
    float Offset_Mm;
};

const TKnife_Case Knife_Cases[] = {
    {"square", [] { return Built_Polygon({{100, 100}, {160, 100}, {160, 160}, {100, 160}}); }, 0.25f},
    {"square_wide_blade", [] { return Built_Polygon({{100, 100}, {160, 100}, {160, 160}, {100, 160}}); }, 0.5f},
    {"triangle", [] { return Built_Polygon({{100, 100}, {180, 110}, {120, 170}}); }, 0.25f},
    {"thin_triangle", [] { return Built_Polygon({{100, 100}, {200, 104}, {100, 108}}); }, 0.5f},
    {"circle", [] { return Make_Circle({150, 150}, 30); }, 0.25f},
    {"small_circle", [] { return Make_Circle({150, 150}, 3); }, 0.5f},
};

class KnifeFollowsPath : public ::testing::TestWithParam<TKnife_Case> {};

TEST_P(KnifeFollowsPath, TipStaysOnTheDrawnPath)
{
    auto obj = GetParam().Make();
    const float off = Mm_To_Pt(GetParam().Offset_Mm);
    for (float overcut : {0.0f, Mm_To_Pt(1)}) {
        auto cut = Overcut_Obj(*obj, overcut);
        TfPt blade{1, 0};
        auto written = Blade_Offset_Obj(*cut, off, 30, blade);
        const double err = Knife_Error(*written, Drawn_Runs(*obj), off, {1, 0});
        EXPECT_LE(Pt_To_Mm(static_cast<float>(err)), 0.05f) << GetParam().Name << " overcut " << overcut;
        // Uncompensated, the same knife strays by about its offset.
        TfPt still{1, 0};
        auto plain = Blade_Offset_Obj(*cut, 0, 30, still);
        const double raw = Knife_Error(*plain, Drawn_Runs(*obj), off, {1, 0});
        EXPECT_GT(raw, err) << GetParam().Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, KnifeFollowsPath, ::testing::ValuesIn(Knife_Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

int Drawn_Count(const TPath_Obj& obj)
{
    int n = 0;
    for (const TPath_Op& op : obj.Ops)
        n += op.Kind == okLine || op.Kind == okCurve;
    return n;
}

TEST(BladeOffset, CircleGainsNoArcs)
{
    auto circle = Make_Circle({150, 150}, 30);
    TfPt_ArrayD tip = Drawn_Runs(*circle)[0];
    const TfPt first{static_cast<float>(tip[1].X - tip[0].X), static_cast<float>(tip[1].Y - tip[0].Y)};
    TfPt blade = first;  // already aligned: no lead-in turn either
    const size_t n = tip.size() - 1;
    // Each flattened segment gives its end behind the blade and one point
    // for the gentle turn after it; a swivel arc would add more.
    EXPECT_LE(Blade_Offset_Run(tip, Mm_To_Pt(0.5f), 30, blade).size(), 2 * n);
}

TEST(BladeOffset, SharpCornersGetSwivelArcsOfTheOffset)
{
    const float off = Mm_To_Pt(0.5f);
    TfPt blade{1, 0};
    // A square: three corners of 90 degrees inside the run.
    TfPt_ArrayD w = Blade_Offset_Run({{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}}, off, 30, blade);
    int on_corner_arcs = 0;
    for (TfPt p : w)
        for (TfPt c : {TfPt{50, 0}, TfPt{50, 50}, TfPt{0, 50}})
            if (std::fabs(Pt_Dist(p, c) - off) < 1e-3f)
                ++on_corner_arcs;
    // 90 degrees in steps of at most 10: ten points each, ends included.
    EXPECT_EQ(on_corner_arcs, 30);
    EXPECT_FLOAT_EQ(blade.Y, -1);  // the last side runs upward
    // Each side is extended past its corner by the offset.
    EXPECT_NEAR(w[1].X, 50 + off, 1e-3);
}

TEST(BladeOffset, CoveredLinesAreNotCut)
{
    auto obj = Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {50, 0}), Op_Line({50, 0}, {50, 50}, lmSame),
                         Op_Line({50, 50}, {0, 50})});
    TfPt blade{1, 0};
    auto w = Blade_Offset_Obj(*obj, 1, 30, blade);
    int moves = 0;
    for (const TPath_Op& op : w->Ops)
        moves += op.Kind == okMove;
    EXPECT_EQ(moves, 2);
}

struct TOvercut_Case {
    const char* Name;
    std::unique_ptr<TPath_Obj> (*Make)();
    float Overcut;      // points
    int Added_Ops;      // operations appended
    float Added_Len;    // points, -1: the overcut itself
};

const TOvercut_Case Overcut_Cases[] = {
    {"square_part_of_side", [] { return Built_Polygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}}); }, 10, 1, -1},
    {"square_two_sides", [] { return Built_Polygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}}); }, 60, 2, -1},
    {"square_at_most_once_round", [] { return Built_Polygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}}); }, 500, 4, 200},
    {"circle", [] { return Make_Circle({150, 150}, 30); }, 5, 1, -1},
    {"open_line", [] {
         auto o = Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {50, 0}), Op_Line({50, 0}, {50, 50})});
         Obj_Build(*o, 0.1f);
         return o;
     }, 10, 0, 0},
    {"off", [] { return Built_Polygon({{0, 0}, {50, 0}, {50, 50}}); }, 0, 0, 0},
};

class Overcut : public ::testing::TestWithParam<TOvercut_Case> {};

TEST_P(Overcut, FollowsTheObjectPastItsStart)
{
    const TOvercut_Case& c = GetParam();
    auto obj = c.Make();
    TObj_List before;
    before.push_back(std::make_unique<TPath_Obj>(*obj));
    auto cut = Overcut_Obj(*obj, c.Overcut);
    EXPECT_EQ(Drawn_Count(*cut) - Drawn_Count(*obj), c.Added_Ops);
    TObj_List after;
    after.push_back(std::move(cut));
    const double added = Cut_Length(after) - Cut_Length(before);
    EXPECT_NEAR(added, c.Added_Len < 0 ? c.Overcut : c.Added_Len, 0.01) << c.Name;
    // The overcut lies on the object's own path.
    const auto runs = Drawn_Runs(*obj);
    for (const TPath_Op& op : after[0]->Ops)
        for (TfPt p : op.Kind == okMove ? TfPt_ArrayD{} : op.Res_Pts().Vec())
            EXPECT_LT(Path_Dist({p.X, p.Y}, runs), 0.01) << c.Name << " " << p.X << "," << p.Y;
}

INSTANTIATE_TEST_SUITE_P(Objects, Overcut, ::testing::ValuesIn(Overcut_Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Overcut, SplitCurveEndsOnTheCircle)
{
    auto circle = Make_Circle({150, 150}, 30);
    auto cut = Overcut_Obj(*circle, 10);
    const TPath_Op& last = cut->Ops.back();
    ASSERT_EQ(last.Kind, okCurve);
    // 10 points along a circle of radius 30 from (180, 150), downward.
    const double a = 10.0 / 30;
    EXPECT_NEAR(last.Pt[3].X, 150 + 30 * std::cos(a), 0.05);
    EXPECT_NEAR(last.Pt[3].Y, 150 + 30 * std::sin(a), 0.05);
}

// The rendered jobs: the formats of cutting machines take the cutter
// paths, the others and the default settings do not.
class CutterRender : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TStrings log;

    void SetUp() override
    {
        core.OnDebug = [this](TMsg_Code, const std::string& t) { log.push_back(t); };
        // Red and green: the colours a TSF job writes.
        core.ObjHs_.push_back(Built_Polygon({{100, 100}, {160, 100}, {160, 160}, {100, 160}}));
        core.ObjHs_[0]->Stroke_Color = 0x0000FF;
        core.ObjFs_.push_back(Make_Circle({300, 300}, 30));
        core.ObjFs_[0]->Stroke_Color = 0x00FF00;
    }
    TStrings Render(TOut_Format f)
    {
        TStrings lines;
        Render_Plot(core, f, lines, 0, 0.05f, pu1016);
        return lines;
    }
};

TEST_F(CutterRender, PlotterFormatsTakeTheOvercutOthersDoNot)
{
    const TOut_Format all[] = {ofGPGL, ofDMPL, ofPLT, ofPLT_Pen, ofPLT_Tarvex, ofTSF, ofMPF};
    std::vector<TStrings> plain;
    for (TOut_Format f : all)
        plain.push_back(Render(f));
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) { return l.find("Cutter") != l.npos; }));
    const TPath_Obj* held = core.ObjHs_[0].get();
    core.Cutter.Overcut_Mm = 2;
    for (size_t i = 0; i < std::size(all); ++i) {
        log.clear();
        TStrings cut = Render(all[i]);
        EXPECT_EQ(cut != plain[i], Takes_Cutter_Paths(all[i])) << int(all[i]);
        if (Takes_Cutter_Paths(all[i])) {
            EXPECT_EQ(log.at(0), "  Cutter : Overcut 2.000mm") << int(all[i]);
        }
    }
    // The core's own objects are back in place, untouched.
    EXPECT_EQ(core.ObjHs_[0].get(), held);
    EXPECT_EQ(Drawn_Count(*held), 4);
}

TEST_F(CutterRender, ReportsTheLongerCut)
{
    core.Cutter.Overcut_Mm = 1;
    core.Cutter.Blade_Offset_Mm = 0.25f;
    Render(ofGPGL);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "  Cutter : Overcut 1.000mm, Blade Offset 0.250mm (swivel over 30.0deg)");
    EXPECT_EQ(log[1].rfind("  Cut Length : ", 0), 0u) << log[1];
    EXPECT_NE(log[1].find("mm (+"), std::string::npos) << log[1];
}

}  // namespace

namespace {

TEST_F(CutterRender, PenSettingsAreLoggedWithThePenJobOnly)
{
    Render(ofPLT_Pen);
    EXPECT_TRUE(log.empty() || log[0].find("Pens") == std::string::npos);
    core.Cutter.Pen_Color[2] = 0x0000FF;
    core.Cutter.Nearest_Pen = true;
    log.clear();
    Render(ofPLT_Pen);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "  Pens : 3 #FF0000, Nearest Pen");
    log.clear();
    Render(ofGPGL);
    for (const std::string& l : log)
        EXPECT_EQ(l.find("Pens"), std::string::npos) << l;
}

}  // namespace
