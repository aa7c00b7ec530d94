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
#include <functional>
#include <map>
#include <random>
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

// The default search (rounds sized for the default 2 s) with a clock far
// beyond its rounds: the rounds, not a busy or instrumented machine's speed,
// end the search, so the tour is the same on every run.
TBest_Params Rounds_Bound()
{
    TBest_Params params;
    params.Rounds_For_S = params.Time_Limit_S;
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

namespace {

// The shortest travel over every choice of entries and directions for the
// order r.Order: all combinations tried, for small pages.
double Brute_Entries(const std::vector<TBest_Item>& items, const std::vector<int>& order, TfPt origin)
{
    TBest_Result r;
    r.Order = order;
    r.Reversed.assign(items.size(), 0);
    r.Entry.assign(items.size(), 0);
    double best = INFINITY;
    std::function<void(size_t)> walk = [&](size_t k) {
        if (k == order.size()) {
            best = std::min(best, Best_Travel(items, r, origin));
            return;
        }
        const TBest_Item& it = items[size_t(order[k])];
        const int choices = it.Fixed ? 1 : it.Closed ? static_cast<int>(it.Verts.size()) : 2;
        for (int c = 0; c < choices; ++c) {
            if (it.Closed && !it.Fixed)
                r.Entry[size_t(order[k])] = c;
            else
                r.Reversed[size_t(order[k])] = static_cast<char>(c);
            walk(k + 1);
        }
    };
    walk(0);
    return best;
}

struct TEntry_Case {
    const char* Name;
    int Closed, Open, Fixed;
    int Verts;
};

void PrintTo(const TEntry_Case& c, std::ostream* os) { *os << c.Name; }

// Objects whose vertices lie on rings of very different sizes, close
// together, so that the entry and the order depend on each other.
std::vector<TBest_Item> Mixed_Items(const TEntry_Case& c, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<TBest_Item> items;
    auto pt = [&](double cx, double cy, double r) {
        double a = 6.283185307 * u(rng);
        return TfPt{static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))};
    };
    for (int i = 0; i < c.Closed + c.Open + c.Fixed; ++i) {
        double cx = 100 * u(rng), cy = 100 * u(rng), r = 5 + 40 * u(rng);
        TBest_Item it;
        if (i < c.Closed) {
            it.Closed = true;
            for (int v = 0; v < c.Verts; ++v) it.Verts.push_back(pt(cx, cy, r));
        } else {
            it.Verts = {pt(cx, cy, r), pt(cx, cy, r)};
            it.Fixed = i >= c.Closed + c.Open;
        }
        items.push_back(it);
    }
    return items;
}

class Best_Entry_Choice : public ::testing::TestWithParam<TEntry_Case> {};

}  // namespace

// For the order it returns, the tour's entries and directions are the best
// of all combinations, including vertices far from the drawing's start.
TEST_P(Best_Entry_Choice, Matches_Every_Combination_For_Its_Order)
{
    const TEntry_Case& c = GetParam();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::vector<TBest_Item> items = Mixed_Items(c, seed);
        std::vector<std::vector<int>> before(items.size());
        TBest_Result r = Best_Tour(items, before, Rounds_Bound());
        EXPECT_NEAR(r.Travel, Best_Travel(items, r, TfPt{}), 1e-6 * r.Travel);
        EXPECT_NEAR(r.Travel, Brute_Entries(items, r.Order, TfPt{}), 1e-6 * r.Travel) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Best_Entry_Choice,
                         ::testing::Values(TEntry_Case{"Closed5x6", 5, 0, 0, 6},
                                           TEntry_Case{"Closed3x40", 3, 0, 0, 40},
                                           TEntry_Case{"Closed9x3", 9, 0, 0, 3},
                                           TEntry_Case{"Mixed", 3, 3, 1, 5},
                                           TEntry_Case{"OpenAndFixed", 0, 6, 3, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

namespace {

struct TPage_Case {
    const char* Name;
    TRoute_Page (*Make)();
};

void PrintTo(const TPage_Case& c, std::ostream* os) { *os << c.Name; }

TRoute_Page Clusters_800() { return Clustered_Page(800, 4); }
TRoute_Page Nests_50() { return Nested_Page(50, 4, 3); }
TRoute_Page Nests_And_Strokes()
{
    TRoute_Page page = Nested_Page(30, 3, 8);
    for (const TBest_Item& it : Random_Open_Page(150, 9).Items) {
        page.Items.push_back(it);
        page.Before.push_back({});
    }
    return page;
}
TRoute_Page Open_600() { return Random_Open_Page(600, 13); }

class Best_Pages : public ::testing::TestWithParam<TPage_Case> {};

// Rounds for a fraction of the default time, the clock far beyond them.
TBest_Params Short_Rounds()
{
    TBest_Params params = Rounds_Bound();
    params.Rounds_For_S = 0.3;
    return params;
}

}  // namespace

// Every object once, inner rings first, the travel the one reported, and
// the same tour on a second run.
TEST_P(Best_Pages, Valid_Repeatable_Tour)
{
    TRoute_Page page = GetParam().Make();
    TBest_Result a = Best_Tour(page.Items, page.Before, Short_Rounds());
    EXPECT_FALSE(a.Cut_Short);
    std::vector<int> sorted = a.Order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < sorted.size(); ++k) ASSERT_EQ(sorted[k], static_cast<int>(k));
    EXPECT_EQ(Late_Count(page, a.Order), 0);
    EXPECT_NEAR(a.Travel, Best_Travel(page.Items, a, TfPt{}), 1e-6 * a.Travel);
    for (size_t i = 0; i < page.Items.size(); ++i)
        if (page.Items[i].Closed) EXPECT_LT(a.Entry[i], static_cast<int>(page.Items[i].Verts.size()));
    TBest_Result b = Best_Tour(page.Items, page.Before, Short_Rounds());
    EXPECT_EQ(a.Order, b.Order);
    EXPECT_EQ(a.Reversed, b.Reversed);
    EXPECT_EQ(a.Entry, b.Entry);
}

INSTANTIATE_TEST_SUITE_P(Pages, Best_Pages,
                         ::testing::Values(TPage_Case{"Clusters800", Clusters_800}, TPage_Case{"Nests50", Nests_50},
                                           TPage_Case{"NestsAndStrokes", Nests_And_Strokes}, TPage_Case{"Open600", Open_600}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A clock that runs out at once still gives a whole tour, and says so.
TEST(Best_Tour, Clock_Out_Is_Reported)
{
    TRoute_Page page = Random_Closed_Page(3000, 5);
    TBest_Params params;
    params.Time_Limit_S = 0;
    TBest_Result r = Best_Tour(page.Items, page.Before, params);
    EXPECT_TRUE(r.Cut_Short);
    EXPECT_EQ(r.Order.size(), page.Items.size());
    EXPECT_NEAR(r.Travel, Best_Travel(page.Items, r, TfPt{}), 1e-6 * r.Travel);
}

// The step's log says when the clock, not the search, ended the route.
TEST(Route_Best, Log_Says_When_The_Limit_Ended_It)
{
    for (float limit : {0.0f, 60.0f}) {
        TRoute_Page page = Random_Closed_Page(limit > 0 ? 50 : 3000, 4);
        TObj_List objs = Page_Objs(page);
        TRoute_Params params;
        params.Style = rsRoute_Best;
        params.Time_Limit_S = limit;
        TReports reports;
        std::vector<std::string> lines;
        const TLog_Sink log{std::function<void(const std::string&)>([&](const std::string& l) { lines.push_back(l); })};
        Optimize_Route_Best(log, objs, params, reports);
        bool said = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("time limit") != std::string::npos; });
        EXPECT_EQ(said, limit == 0) << "limit " << limit;
        EXPECT_EQ(objs.size(), page.Items.size());
    }
}
