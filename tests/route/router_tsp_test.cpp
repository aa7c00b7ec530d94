// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/router_tsp.h"

#include "core/units.h"
#include "route_objs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// A router whose clock stands still unless a test moves it, so that times
// in the report are 0 and the 3-opt budget never runs out by accident.
class Router_TSP_Test : public ::testing::Test {
protected:
    Router_TSP_Test()
    {
        router.Set_Clock([this] { return now += tick; });
        router.OnDebug = [this](TMsg_Code code, const std::string& msg) {
            EXPECT_EQ(code, mcMsg);
            lines.push_back(msg);
        };
    }

    void Add(std::initializer_list<TfPt> pts)
    {
        for (TfPt p : pts)
            router.Add_Pt(p);
    }

    // The text after "  Optimize Path ( 0.0 ms ) / ".
    std::string Detail() const
    {
        EXPECT_EQ(lines.size(), 1u);
        if (lines.empty())
            return {};
        const std::string head = "  Optimize Path (";
        EXPECT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
        std::size_t at = lines[0].find(" ms ) / ");
        return at == std::string::npos ? lines[0] : lines[0].substr(at + 8);
    }

    double Path_Len(const std::vector<int>& ids, bool closed) const
    {
        double len = 0;
        for (std::size_t k = 1; k < ids.size(); ++k)
            len += Pt_Dist(router.Pts()[ids[k - 1]].Pt, router.Pts()[ids[k]].Pt);
        if (closed && ids.size() > 1)
            len += Pt_Dist(router.Pts()[ids.back()].Pt, router.Pts()[ids.front()].Pt);
        return len;
    }

    TRouter_TSP router;
    std::vector<std::string> lines;
    double now = 0, tick = 0;
};

TEST_F(Router_TSP_Test, Empty_Router_Fails_Silently)
{
    EXPECT_FALSE(router.Optimize(rlHigh));
    EXPECT_TRUE(lines.empty());
}

TEST_F(Router_TSP_Test, One_Point_Selects_The_Last_Candidate)
{
    Add({{5, 5}});
    ASSERT_TRUE(router.Optimize(rlHigh));
    EXPECT_EQ(lines.at(0), "  Optimize Path ( 0.0 ms ) / Selected #2 / #0:0mm(0ms) / #1:0mm(0ms) / #2:0mm(0ms) ");
    EXPECT_EQ(router.Route_IDs(), std::vector<int>{0});
}

TEST_F(Router_TSP_Test, Level_Decides_Which_Candidates_Run)
{
    // A zigzag the input order runs badly; distances in whole points.
    struct TCase {
        TRoute_Level Level;
        const char* Detail;
    };
    for (TCase c : {TCase{rlNone, "Selected #0 / #0:0mm(0ms) / #1:0mm(0ms) / #2: ? mm(0ms) "},
                    TCase{rlLow, "Selected #0 / #0:101mm(0ms) / #1:0mm(0ms) / #2: ? mm(0ms) "},
                    TCase{rlNormal, "Selected #1 / #0:101mm(0ms) / #1:76mm(0ms) / #2: ? mm(0ms) "},
                    TCase{rlHigh, "Selected #2 / #0:101mm(0ms) / #1:76mm(0ms) / #2:76mm(0ms) "}}) {
        lines.clear();
        router.Clear();
        // Corners of a 72-point square in crossing order 0, 2, 1, 3.
        Add({{0, 0}, {72, 72}, {72, 0}, {0, 72}});
        ASSERT_TRUE(router.Optimize(c.Level));
        EXPECT_EQ(Detail(), c.Detail) << int(c.Level);
    }
}

TEST_F(Router_TSP_Test, Two_Opt_Uncrosses_The_Square)
{
    Add({{0, 0}, {72, 72}, {72, 0}, {0, 72}});
    ASSERT_TRUE(router.Optimize(rlNormal));
    // Around the square, three sides long (the way back is not travelled).
    EXPECT_EQ(router.Route_IDs(), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_FLOAT_EQ(router.Tours()[1].Tour_Len, 216);
    // Farthest insertion measures the closed cycle.
    EXPECT_FLOAT_EQ(router.Tours()[0].Tour_Len, 288);
    std::vector<std::string> ids;
    router.Get_Route_IDs(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"0", "3", "1", "2"}));
}

TEST_F(Router_TSP_Test, Three_Opt_Over_Budget_Is_Never_Selected)
{
    std::mt19937 rng(3);
    for (TfPt p : Tie_Heavy_Points(rng, 30, 10, 20))
        router.Add_Pt(p);
    tick = 600;  // every clock reading is 600 ms later
    ASSERT_TRUE(router.Optimize(rlHigh));
    std::string d = Detail();
    EXPECT_EQ(d.rfind("Selected #1 / ", 0), 0u) << d;
    // Each clock reading moves 600 ms: 3-opt gives up at its first check,
    // and its time covers the three readings around it.
    EXPECT_NE(d.find("/ #2: ? mm(1800ms) "), std::string::npos) << d;
    EXPECT_FALSE(router.Tours()[2].Tour_Ok);
    EXPECT_EQ(router.Tours()[2].Tour_Len, 0);
}

TEST_F(Router_TSP_Test, Equal_Points_Are_Nudged_Down_In_The_Router_Only)
{
    Add({{10, 20}, {10, 20}, {10, 20}});
    EXPECT_EQ(router.Pts()[0].Pt, (TfPt{10, 20}));
    EXPECT_EQ(router.Pts()[1].Pt, (TfPt{10, static_cast<float>(20.0L + 0.001L)}));
    EXPECT_EQ(router.Pts()[2].Pt.Y, static_cast<float>(static_cast<long double>(router.Pts()[1].Pt.Y) + 0.001L));
    EXPECT_TRUE(router.Pt_Exists({10, 20}));
    EXPECT_FALSE(router.Pt_Exists({20, 10}));
    router.Add_Pt({-0.0f, 5});
    EXPECT_TRUE(router.Pt_Exists({0.0f, 5}));
}

TEST_F(Router_TSP_Test, Unique_Pt_Ends_Where_The_Nudge_Is_Too_Small)
{
    // From 32768 on, adding 0.001 leaves a float unchanged.
    for (float y : {40000.0f, 3.0e38f}) {
        router.Clear();
        Add({{1, y}, {1, y}, {1, y}});
        EXPECT_LT(y, router.Pts()[1].Pt.Y);
        EXPECT_LT(router.Pts()[1].Pt.Y, router.Pts()[2].Pt.Y);
    }
    // Nothing lies above the largest float or infinity, and NaN equals
    // nothing: such points stay as they are, and adding them still ends.
    router.Clear();
    const float inf = std::numeric_limits<float>::infinity();
    const float top = std::numeric_limits<float>::max();
    Add({{1, top}, {1, top}, {1, top}, {1, inf}, {1, std::nanf("")}, {1, std::nanf("")}});
    EXPECT_EQ(router.Pts().size(), 6u);
    EXPECT_EQ(router.Pts()[1].Pt.Y, inf);
}

TEST_F(Router_TSP_Test, Add_Pt_Refuses_Points_Past_The_Table)
{
    for (int k = 0; k < TRouter_TSP::kMax_Pts; ++k)
        ASSERT_TRUE(router.Add_Pt({static_cast<float>(k % 50), static_cast<float>(k / 50)}));
    EXPECT_FALSE(router.Add_Pt({-1, -1}));
    EXPECT_EQ(router.Pts().size(), static_cast<std::size_t>(TRouter_TSP::kMax_Pts));
    EXPECT_EQ(router.Pts().back().ID, TRouter_TSP::kMax_Pts - 1);
}

// Every candidate is a route over all points that starts with the first
// point added, and its length is the one it reports; 2-opt leaves no pair of
// edges whose exchange shortens the route.
TEST_F(Router_TSP_Test, Candidates_Are_Routes_Of_Their_Reported_Length)
{
    std::mt19937 rng(5);
    for (int n : {2, 3, 5, 9, 17, 40}) {
        router.Clear();
        lines.clear();
        for (TfPt p : Tie_Heavy_Points(rng, n, 7, 12))
            router.Add_Pt(p);
        ASSERT_TRUE(router.Optimize(rlHigh)) << n;
        for (int k = 0; k < 3; ++k) {
            const TTour& t = router.Tours()[k];
            ASSERT_TRUE(t.Tour_Ok);
            std::vector<int> sorted = t.Nodes;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> all(n);
            std::iota(all.begin(), all.end(), 0);
            ASSERT_EQ(sorted, all) << "#" << k << " n " << n;
            EXPECT_EQ(t.Nodes[0], 0);
            EXPECT_NEAR(t.Tour_Len, Path_Len(t.Nodes, k == 0), 1e-3 * (1 + t.Tour_Len)) << "#" << k;
        }
        const std::vector<int>& r = router.Tours()[1].Nodes;
        for (int a = 0; a + 1 < n; ++a)
            for (int b = a + 2; b + 1 < n; ++b) {
                double now_len = Pt_Dist(router.Pts()[r[a]].Pt, router.Pts()[r[a + 1]].Pt) +
                                 double(Pt_Dist(router.Pts()[r[b]].Pt, router.Pts()[r[b + 1]].Pt));
                double swapped = Pt_Dist(router.Pts()[r[a]].Pt, router.Pts()[r[b]].Pt) +
                                 double(Pt_Dist(router.Pts()[r[a + 1]].Pt, router.Pts()[r[b + 1]].Pt));
                EXPECT_LE(now_len, swapped + 1e-3) << "n " << n << " edges " << a << "," << b;
            }
        // The route follows the selected candidate.
        EXPECT_EQ(router.Route_IDs().front(), 0);
        EXPECT_TRUE(router.Is_Complete());
    }
}

TEST_F(Router_TSP_Test, Same_Points_Same_Route)
{
    std::mt19937 rng(9);
    std::vector<TfPt> pts = Tie_Heavy_Points(rng, 30, 3, 30);
    std::vector<int> first;
    for (int run = 0; run < 2; ++run) {
        router.Clear();
        for (TfPt p : pts)
            router.Add_Pt(p);
        ASSERT_TRUE(router.Optimize(rlHigh));
        if (run == 0)
            first = router.Route_IDs();
        else
            EXPECT_EQ(router.Route_IDs(), first);
    }
}

}  // namespace
