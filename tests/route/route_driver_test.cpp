// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/route_driver.h"

#include "core/build_objs.h"
#include "core/units.h"

#include "route/nearest_chain.h"
#include "route/route_nearest.h"
#include "route_as_pipeline.h"
#include "route_objs.h"
#include "route_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

class Route_Driver_Test : public ::testing::Test {
protected:
    Route_Driver_Test()
    {
        core.Page_Size = {600, 800};
        core.OnDebug = [this](TMsg_Code, const std::string& msg) { lines.push_back(msg); };
    }

    int Count_Lines(const std::string& head) const
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(head, 0) == 0; }));
    }

    const std::string* Line(const std::string& head) const
    {
        for (const std::string& l : lines)
            if (l.rfind(head, 0) == 0)
                return &l;
        return nullptr;
    }

    // Objects on a line along x in list order, 10 points apart.
    static TObj_List Row_Of(int n)
    {
        std::vector<TfPt> pts;
        for (int k = 0; k < n; ++k)
            pts.push_back({static_cast<float>(10 * k), 5});
        return Start_Objs(pts);
    }

    TPDF_PathCore core;
    std::vector<std::string> lines;
};

struct TStep {
    TRoute_Style Style;
    const char* Label;
};
const TStep kSteps[] = {{rsRoute_TSP, "  Optimize Route-TSP ("},
                        {rsRoute_TSPOpt, "  Optimize Route-YOpt ("},
                        {rsRoute_YMin, "  Optimize Route-Ymin ("}};

TEST_F(Route_Driver_Test, Short_Lists_Keep_Their_Order_And_Are_Still_Measured)
{
    for (const TStep& step : kSteps)
        for (int n : {0, 1}) {
            SCOPED_TRACE(testing::Message() << step.Label << n);
            lines.clear();
            core.Reports.Optimized = {};
            core.Reports.Routed = {};
            TObj_List objs = Start_Objs(std::vector<TfPt>(n, TfPt{30, 40}));
            Route_As_Pipeline(core, objs, step.Style, rlHigh);
            EXPECT_EQ(core.Reports.Routed.Obj_Count, n);
            EXPECT_EQ(core.Reports.Routed.Summary, core.Reports.Optimized.Summary);
            EXPECT_FALSE(core.Reports.Routed.Summary.empty());
            ASSERT_FALSE(lines.empty());
            // The step's time comes last, after the measuring step's line.
            const std::string& last = lines.back();
            EXPECT_EQ(last.rfind(step.Label, 0), 0u) << last;
            EXPECT_EQ(last.substr(last.size() - 5), " ms )");
            EXPECT_EQ(Count_Lines("  Build Objs [unit:0.20mm] ("), 1);
            // Only a non-empty router reports.
            EXPECT_EQ(Count_Lines("  Optimize Path ("), step.Style == rsRoute_TSP ? n : 0);
        }
}

TEST_F(Route_Driver_Test, Style_None_Does_Nothing)
{
    TObj_List objs = Start_Objs({{90, 90}, {10, 10}, {50, 50}});
    auto before = Identities(objs);
    core.Reports.Routed.Summary = "earlier";
    core.Reports.Routed.Obj_Count = 17;
    Route_As_Pipeline(core, objs, rsRoute_None, rlHigh);
    EXPECT_EQ(Identities(objs), before);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(core.Reports.Routed.Summary, "earlier");
    EXPECT_EQ(core.Reports.Routed.Obj_Count, 17);
}

TEST_F(Route_Driver_Test, Level_None_Keeps_The_Order_But_Measures)
{
    for (const TStep& step : kSteps) {
        lines.clear();
        TObj_List objs;
        objs.push_back(Rect_Obj(300, 300, 320, 320));
        objs.push_back(Rect_Obj(10, 10, 20, 20));
        objs.push_back(Rect_Obj(100, 10, 120, 20));
        auto before = Identities(objs);
        Route_As_Pipeline(core, objs, step.Style, rlNone);
        EXPECT_EQ(Identities(objs), before) << step.Label;
        EXPECT_EQ(core.Reports.Routed.Obj_Count, 3);
        EXPECT_EQ(Count_Lines(step.Label), 1);
        EXPECT_EQ(Count_Lines("  Optimize Path ("), 0);
    }
}

TEST_F(Route_Driver_Test, TSP_First_Object)
{
    struct Case {
        const char* name;
        std::vector<TfRect> boxes;
        std::size_t first;  // index of the box that must come first
    };
    const Case cases[] = {
        {"the innermost object nearest the origin",
         {{300, 300, 320, 320}, {10, 10, 200, 200}, {30, 30, 100, 100}, {20, 20, 150, 150}}, 2},
        {"the first object when none qualifies",
         {{50, 50, 60, 60}, {5, 5, 10, 10}, {5, 5, 10, 10}, {50, 50, 60, 60}}, 0},
    };
    for (const Case& c : cases) {
        lines.clear();
        TObj_List objs;
        for (const TfRect& b : c.boxes)
            objs.push_back(Rect_Obj(b.Left, b.Top, b.Right, b.Bottom));
        const TPath_Obj* expected = objs[c.first].get();
        Route_As_Pipeline(core, objs, rsRoute_TSP, rlHigh);
        EXPECT_EQ(objs[0].get(), expected) << c.name;
        EXPECT_EQ(Count_Lines("  Optimize Path ("), 1) << c.name;
    }
}

TEST_F(Route_Driver_Test, TSP_Router_Takes_At_Most_A_Thousand_Objects)
{
    for (int n : {1000, 1001}) {
        lines.clear();
        TObj_List objs = Row_Of(n);
        std::reverse(objs.begin(), objs.end());
        Route_As_Pipeline(core, objs, rsRoute_TSP, rlHigh);
        EXPECT_EQ(Count_Lines("  Optimize Path ("), n == 1000 ? 1 : 0) << n;
        EXPECT_EQ(core.Reports.Routed.Obj_Count, n);
        // Either way the route runs along the row from its start at x = 0.
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(Obj_Start_Pt(*objs[k]).X, static_cast<float>(10 * k)) << n << " at " << k;
    }
}

TEST_F(Route_Driver_Test, Chained_Lists_Follow_The_Nearest_Chain)
{
    std::mt19937 rng(31);
    TObj_List objs = Start_Objs(Tie_Heavy_Points(rng, 1500, 2, 100));
    std::vector<TfPt> pts;
    for (const auto& o : objs)
        pts.push_back(Obj_Start_Pt(*o));
    int s = Find_Start_Obj(objs);
    if (s > 0)
        std::swap(pts[0], pts[s]);
    std::vector<int> chain = Ref_Nearest_Chain(pts, Next_Obj_Bound(core.Page_Size));
    Route_As_Pipeline(core, objs, rsRoute_TSP, rlHigh);
    for (std::size_t k = 0; k < objs.size(); ++k)
        ASSERT_EQ(Obj_Start_Pt(*objs[k]), pts[chain[k]]) << k;
}

TEST_F(Route_Driver_Test, Above_Five_Hundred_Only_Farthest_Insertion_Runs)
{
    for (int n : {500, 501}) {
        lines.clear();
        TObj_List objs = Row_Of(n);
        Route_As_Pipeline(core, objs, rsRoute_TSP, rlNormal);
        const std::string* line = Line("  Optimize Path (");
        ASSERT_NE(line, nullptr);
        bool two_opt_ran = line->find("/ #1:0mm(0ms) /") == std::string::npos;
        EXPECT_EQ(two_opt_ran, n == 500) << *line;
        EXPECT_NE(line->find("/ #2: ? mm(0ms) "), std::string::npos) << *line;
    }
}

TEST_F(Route_Driver_Test, Grid_Steps_Write_The_Sweep_Order)
{
    std::mt19937 rng(41);
    for (int n : {2, 3, 60, 200}) {
        TObj_List ymin = Start_Objs(Tie_Heavy_Points(rng, n, 6, 100));
        TObj_List yopt = Start_Objs(Tie_Heavy_Points(rng, n, 6, 100));
        TRef_Sweep ymin_ref = Ref_Grid_Sweep(ymin, 40, 40, true);
        auto yopt_ref = Ref_YOpt_Order(yopt);

        Route_As_Pipeline(core, ymin, rsRoute_YMin, rlLow);
        EXPECT_EQ(Identities(ymin), ymin_ref.Order) << n;
        Route_As_Pipeline(core, yopt, rsRoute_TSPOpt, rlHigh);
        EXPECT_EQ(Identities(yopt), yopt_ref) << n;
    }
}

TEST_F(Route_Driver_Test, YOpt_Sweeps_The_Winning_Size_With_Twice_Its_Rows)
{
    // Pages where sweeping the winning size itself would give another order.
    std::mt19937 rng(43);
    int seen = 0;
    for (int round = 0; round < 20 && seen < 2; ++round) {
        TObj_List objs = Start_Objs(Tie_Heavy_Points(rng, 80, 5, 40));
        TRef_Size size = Ref_YOpt_Size(objs);
        auto winner = Ref_Grid_Sweep(objs, size.Rows, size.Cols, false).Order;
        auto doubled = Ref_Grid_Sweep(objs, 2 * size.Rows, size.Cols, false).Order;
        if (winner == doubled)
            continue;
        ++seen;
        Route_As_Pipeline(core, objs, rsRoute_TSPOpt, rlHigh);
        EXPECT_EQ(Identities(objs), doubled) << "round " << round;
    }
    EXPECT_GT(seen, 0);
}

// A router that only reorders leaves the objects as they were built: the
// step measures them without building them again, and its report is the
// one a full build gives.
TEST_F(Route_Driver_Test, Reordering_Steps_Measure_Like_A_Full_Build)
{
    std::mt19937 rng(47);
    for (const TStep& step : kSteps) {
        SCOPED_TRACE(step.Label);
        TObj_List objs;
        for (int k = 0; k < 150; ++k) {
            const float x = float(rng() % 500), y = float(rng() % 700);
            objs.push_back(Rect_Obj(x, y, x + 5 + float(rng() % 20), y + 5 + float(rng() % 20)));
        }
        Build_Objs(core, objs, core.Reports.Source, 0.2f);
        Route_As_Pipeline(core, objs, step.Style, rlHigh);
        const TReport kept = core.Reports.Routed;
        Build_Objs(core, objs, core.Reports.Optimized, 0.2f, bkBuild_All);
        const TReport& full = core.Reports.Optimized;
        EXPECT_EQ(kept.Obj_Len, full.Obj_Len);
        EXPECT_EQ(kept.Move_Len, full.Move_Len);
        EXPECT_EQ(kept.Summary, full.Summary);
    }
}

}  // namespace

namespace {

// The route step works from the values it is handed: with a log of its own
// and a reports record of its own it orders and measures exactly as the
// pipeline's run on a core with the same settings, and the travel it
// reports starts at the origin it was given.
TEST(Route_Step_Values, Run_Without_A_Core_As_The_Pipeline_Runs_It)
{
    const auto make = [] {
        TObj_List objs;
        objs.push_back(Rect_Obj(300, 300, 320, 320));
        objs.push_back(Rect_Obj(10, 10, 20, 20));
        objs.push_back(Rect_Obj(100, 400, 130, 420));
        objs.push_back(Rect_Obj(500, 20, 520, 60));
        objs.push_back(Rect_Obj(200, 700, 260, 760));
        objs.push_back(Rect_Obj(40, 600, 60, 640));
        return objs;
    };
    const auto starts = [](const TObj_List& objs) {
        std::vector<std::pair<float, float>> s;
        for (const auto& o : objs)
            s.push_back({Obj_Start_Pt(*o).X, Obj_Start_Pt(*o).Y});
        return s;
    };
    for (TRoute_Style style : {rsRoute_TSP, rsRoute_TSPOpt, rsRoute_YMin, rsRoute_Best}) {
        SCOPED_TRACE(Route_Style_Row(style).Name);
        TRoute_Params params;
        params.Style = style;
        params.Level = rlHigh;
        params.Time_Limit_S = 0.5f;
        params.Origin = {40, 70};
        params.Page_Size = {600, 800};

        std::vector<std::string> lines;
        TReports reports;
        TObj_List objs = make();
        Optimize_Route(TLog_Sink([&lines](const std::string& l) { lines.push_back(l); }), objs, params, reports);

        TPDF_PathCore core;
        std::vector<std::string> core_lines;
        core.OnDebug = [&core_lines](TMsg_Code, const std::string& l) { core_lines.push_back(l); };
        core.Reg.Origin = params.Origin;
        core.Page_Size = params.Page_Size;
        core.Opti_Route_Time = params.Time_Limit_S;
        TObj_List core_objs = make();
        Route_As_Pipeline(core, core_objs, style, rlHigh);

        EXPECT_EQ(starts(objs), starts(core_objs));
        EXPECT_EQ(reports.Routed.Summary, core.Reports.Routed.Summary);
        EXPECT_EQ(reports.Optimized.Summary, reports.Routed.Summary);
        EXPECT_EQ(lines.size(), core_lines.size());
        ASSERT_FALSE(objs.empty());

        // The first move runs from the given origin to the first start.
        TReports from_zero;
        TRoute_Params zero = params;
        zero.Origin = {0, 0};
        TObj_List again = make();
        Optimize_Route(TLog_Sink(std::function<void(const std::string&)>()), again, zero, from_zero);
        if (starts(again) == starts(objs)) {
            const TfPt first = Obj_Start_Pt(*objs[0]);
            const float shift = Pt_To_Mm(std::fabs(first.X - 0.0f)) - Pt_To_Mm(std::fabs(first.X - params.Origin.X));
            EXPECT_NEAR(from_zero.Routed.Move_X - reports.Routed.Move_X, shift, 0.01f);
        }
    }
}

}  // namespace
