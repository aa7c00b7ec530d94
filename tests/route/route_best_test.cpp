// SPDX-License-Identifier: AGPL-3.0-or-later
// The best route: its travel against the greedy chain and against long runs
// of its own search, the inside-first rule, and what it does to the objects.
#include "convert/pipeline.h"
#include "core/units.h"
#include "route/best_inside.h"
#include "route/best_tour.h"
#include "route/route_best.h"
#include "route/route_driver.h"
#include "route_as_pipeline.h"
#include "support/route_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

int Late_Count(const TRoute_Page& page, const std::vector<int>& order)
{
    std::vector<int> pos(order.size());
    for (size_t k = 0; k < order.size(); ++k) pos[size_t(order[k])] = static_cast<int>(k);
    int late = 0;
    for (size_t i = 0; i < page.Before.size(); ++i)
        for (int inner : page.Before[i]) late += pos[size_t(inner)] > pos[i];
    return late;
}

struct TQuality_Case {
    const char* Name;
    TRoute_Page (*Make)(int, unsigned);
    int Count;
    double Max_Vs_Greedy;
};

TRoute_Page Nests_Of(int nests, unsigned seed) { return Nested_Page(nests, 4, seed); }

// The default search with a clock far beyond its rounds: the rounds, not a
// busy or instrumented machine's speed, end the search, so the tour is the
// same on every run.
TBest_Params Rounds_Bound()
{
    TBest_Params params;
    params.Time_Limit_S = 60;
    return params;
}

class Best_Quality : public ::testing::TestWithParam<TQuality_Case> {};

void PrintTo(const TQuality_Case& c, std::ostream* os) { *os << c.Name; }

}  // namespace

TEST_P(Best_Quality, Beats_The_Greedy_Chain_And_Keeps_Inside_First)
{
    const TQuality_Case& c = GetParam();
    for (unsigned seed : {11u, 12u}) {
        TRoute_Page page = c.Make(c.Count, seed);
        TBest_Result r = Best_Tour(page.Items, page.Before, Rounds_Bound());
        EXPECT_NEAR(r.Travel, Best_Travel(page.Items, r, TfPt{}), 1e-6 * r.Travel);
        EXPECT_LE(r.Travel, c.Max_Vs_Greedy * Greedy_Travel(page.Items, TfPt{})) << "seed " << seed;
        EXPECT_EQ(Late_Count(page, r.Order), 0);
        std::vector<int> sorted = r.Order;
        std::sort(sorted.begin(), sorted.end());
        for (size_t k = 0; k < sorted.size(); ++k) ASSERT_EQ(sorted[k], static_cast<int>(k));
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Best_Quality,
                         ::testing::Values(TQuality_Case{"Closed1000", Random_Closed_Page, 1000, 0.85},
                                           TQuality_Case{"Closed10000", Random_Closed_Page, 10000, 0.85},
                                           TQuality_Case{"Open500", Random_Open_Page, 500, 0.70},
                                           TQuality_Case{"Nests60", Nests_Of, 60, 0.85}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The reference is the best of eight long runs of the same search with
// other seeds (not a lower bound).
TEST(Best_Tour, Within_Four_Percent_Of_Long_Runs)
{
    TRoute_Page page = Random_Closed_Page(200, 21);
    TBest_Result r = Best_Tour(page.Items, page.Before, Rounds_Bound());
    EXPECT_LE(r.Travel, 1.04 * Restarts_Reference(page, 8, 40, 30));
}

// Nests of rings: inner rings first costs little against the same page
// without the rule.
TEST(Best_Tour, Inside_First_Costs_Little)
{
    TRoute_Page page = Nested_Page(60, 4, 10);
    TBest_Result r = Best_Tour(page.Items, page.Before, Rounds_Bound());
    EXPECT_EQ(Late_Count(page, r.Order), 0);
    EXPECT_LE(r.Travel, 1.10 * Restarts_Reference(Unconstrained(page), 8, 40, 30));
}

TEST(Best_Tour, Same_Input_Same_Tour)
{
    TRoute_Page page = Random_Open_Page(300, 5);
    TBest_Result a = Best_Tour(page.Items, page.Before, Rounds_Bound());
    TBest_Result b = Best_Tour(page.Items, page.Before, Rounds_Bound());
    EXPECT_EQ(a.Order, b.Order);
    EXPECT_EQ(a.Reversed, b.Reversed);
    EXPECT_EQ(a.Entry, b.Entry);
}

TEST(Best_Tour, Tiny_And_Fixed_Lists)
{
    EXPECT_TRUE(Best_Tour({}, {}, TBest_Params{}).Order.empty());
    // One open stroke whose end is nearer the origin is cut backwards, a
    // fixed one never.
    std::vector<TBest_Item> items(2);
    items[0].Verts = {{100, 100}, {1, 1}};
    items[1].Verts = {{200, 200}, {150, 150}};
    items[1].Fixed = true;
    TBest_Result r = Best_Tour(items, {{}, {}}, TBest_Params{});
    EXPECT_EQ(r.Order, (std::vector<int>{0, 1}));
    EXPECT_TRUE(r.Reversed[0]);
    EXPECT_FALSE(r.Reversed[1]);
}

TEST(Best_Inside, True_Containment_Not_Boxes)
{
    // A U-shaped outline whose box holds a square lying in the gap of the U,
    // a square inside the U's arm, and nested squares three deep.
    TRoute_Page page;
    auto closed = [&](std::vector<TfPt> v) {
        TBest_Item it;
        it.Closed = true;
        it.Verts = std::move(v);
        page.Items.push_back(it);
    };
    closed({{0, 0}, {30, 0}, {30, 100}, {20, 100}, {20, 10}, {10, 10}, {10, 100}, {0, 100}});  // U
    closed({{12, 50}, {18, 50}, {18, 60}, {12, 60}});                                         // in the gap
    closed({{2, 50}, {8, 50}, {8, 60}, {2, 60}});                                             // in the arm
    closed({{200, 200}, {300, 200}, {300, 300}, {200, 300}});
    closed({{210, 210}, {290, 210}, {290, 290}, {210, 290}});
    closed({{220, 220}, {280, 220}, {280, 280}, {220, 280}});
    page.Before.assign(page.Items.size(), {});
    TObj_List objs = Page_Objs(page);
    std::vector<std::vector<int>> inside = Inside_Lists(objs);
    EXPECT_EQ(inside[0], (std::vector<int>{2}));
    EXPECT_TRUE(inside[1].empty());
    EXPECT_EQ(inside[3], (std::vector<int>{4, 5}));
    EXPECT_EQ(inside[4], (std::vector<int>{5}));
    EXPECT_TRUE(inside[5].empty());
}

TEST(Best_Inside, Equal_Shapes_Do_Not_Wait_For_Each_Other)
{
    TRoute_Page page = Random_Closed_Page(1, 3);
    page.Items.push_back(page.Items[0]);
    page.Before.assign(2, {});
    TObj_List objs = Page_Objs(page);
    std::vector<std::vector<int>> inside = Inside_Lists(objs);
    EXPECT_TRUE(inside[0].empty());
    EXPECT_TRUE(inside[1].empty());
}

namespace {

// Every segment an object cuts, without direction.
std::multiset<std::pair<std::pair<float, float>, std::pair<float, float>>> Segments(const TPath_Obj& obj)
{
    std::multiset<std::pair<std::pair<float, float>, std::pair<float, float>>> segs;
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind != okLine) continue;
        auto a = std::pair{op.Pt[0].X, op.Pt[0].Y}, b = std::pair{op.Pt[1].X, op.Pt[1].Y};
        segs.insert(std::minmax(a, b));
    }
    return segs;
}

}  // namespace

// On path objects: the nests come out inner rings first, every object cuts
// the same segments as before and the reported travel is the tour's.
TEST(Route_Best, Objects_Keep_Their_Geometry_And_Report_The_Real_Travel)
{
    TRoute_Page page = Nested_Page(12, 3, 4);
    for (const TBest_Item& it : Random_Open_Page(40, 6).Items) {
        page.Items.push_back(it);
        page.Before.push_back({});
    }
    TObj_List objs = Page_Objs(page);
    std::map<const TPath_Obj*, std::pair<int, size_t>> before;
    for (size_t i = 0; i < objs.size(); ++i) before[objs[i].get()] = {static_cast<int>(i), Segments(*objs[i]).size()};
    std::vector<std::multiset<std::pair<std::pair<float, float>, std::pair<float, float>>>> segs;
    for (const auto& o : objs) segs.push_back(Segments(*o));

    TPDF_PathCore core;
    core.Reg.Origin = {0, 0};
    std::vector<std::string> lines;
    core.OnDebug = [&](TMsg_Code, const std::string& msg) { lines.push_back(msg); };
    Route_As_Pipeline(core, objs, rsRoute_Best, rlHigh);

    std::vector<int> order;
    int turned = 0;
    for (const auto& o : objs) {
        int id = before.at(o.get()).first;
        order.push_back(id);
        EXPECT_EQ(Segments(*o), segs[size_t(id)]);
        turned += Obj_Start_Pt(*o) != page.Items[size_t(id)].Verts.front();
    }
    EXPECT_GT(turned, 0);
    EXPECT_EQ(Late_Count(page, order), 0);
    double travel = 0;
    TfPt p{0, 0};
    for (const auto& o : objs) {
        travel += Pt_Dist(p, Obj_Start_Pt(*o));
        p = Obj_End_Pt(*o);
    }
    EXPECT_NEAR(core.Reports.Routed.Move_Len, Pt_To_Mm(static_cast<float>(travel)), 0.01 * Pt_To_Mm(static_cast<float>(travel)));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("  Optimize Route-Best (", 0), 0u);
}

TEST(Route_Best, Level_None_Leaves_The_Objects)
{
    TRoute_Page page = Random_Open_Page(20, 2);
    TObj_List objs = Page_Objs(page);
    std::vector<const TPath_Obj*> ids;
    for (const auto& o : objs) ids.push_back(o.get());
    TPDF_PathCore core;
    Route_As_Pipeline(core, objs, rsRoute_Best, rlNone);
    for (size_t i = 0; i < objs.size(); ++i) {
        EXPECT_EQ(objs[i].get(), ids[i]);
        EXPECT_EQ(Obj_Start_Pt(*objs[i]), page.Items[i].Verts.front());
    }
}

TEST(Obj_Turn, Reverse_Is_Exact_And_Undoes_Itself)
{
    TPath_Obj obj;
    TPath_Op mv(okMove), cv(okCurve), ln(okLine);
    mv.Pt[0] = mv.Pt[1] = {10, 10};
    cv.Pt = {TfPt{10, 10}, TfPt{20, 0}, TfPt{30, 20}, TfPt{40, 10}};
    ln.Pt[0] = {40, 10};
    ln.Pt[1] = {40, 50};
    obj.Ops = {mv, cv, ln};
    Obj_Build(obj, 0.2f);
    const float len = obj.Cut_Len;
    TPath_Obj turned = obj;
    Obj_Reverse(turned);
    EXPECT_EQ(Obj_Start_Pt(turned), (TfPt{40, 50}));
    EXPECT_EQ(Obj_End_Pt(turned), (TfPt{10, 10}));
    EXPECT_EQ(turned.Ops[2].Kind, okCurve);
    EXPECT_EQ(turned.Ops[2].Pt, (std::array<TfPt, 4>{TfPt{40, 10}, TfPt{30, 20}, TfPt{20, 0}, TfPt{10, 10}}));
    Obj_Build(turned, 0.2f);
    EXPECT_NEAR(turned.Cut_Len, len, 1e-3);
    Obj_Reverse(turned);
    for (size_t i = 0; i < obj.Ops.size(); ++i) EXPECT_EQ(turned.Ops[i].Pt, obj.Ops[i].Pt);
}

TEST(Obj_Turn, Rotation_Starts_At_The_Vertex_And_Keeps_Each_Operation)
{
    TRoute_Page page;
    TBest_Item sq;
    sq.Closed = true;
    sq.Verts = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    page.Items.push_back(sq);
    TObj_List objs = Page_Objs(page);
    TPath_Obj& obj = *objs[0];
    obj.Ops[2].Line_Mark = 3;  // a mark from an overlap pass stays on its line
    Obj_Rotate_Start(obj, 3);
    EXPECT_EQ(Obj_Start_Pt(obj), (TfPt{10, 10}));
    EXPECT_EQ(Obj_End_Pt(obj), (TfPt{10, 10}));
    EXPECT_EQ(obj.Ops.back().Line_Mark, 3);
    EXPECT_EQ(obj.Ops.back().Pt[0], (TfPt{10, 0}));
}
