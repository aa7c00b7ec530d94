// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/nearest_chain.h"
#include "route/route_nearest.h"

#include "core/path_core.h"
#include "route_objs.h"
#include "route_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class Route_Nearest_Test : public ::testing::Test {
protected:
    Route_Nearest_Test() { core.Page_Size = {100, 100}; }
    TPDF_PathCore core;
};

TEST_F(Route_Nearest_Test, Find_Next_Obj_Edge_Rules)
{
    TObj_List none;
    EXPECT_EQ(Find_Next_Obj(core.Page_Size, none, 0), -1);

    // The last two positions are answered without looking at distances: the
    // object after the second-to-last one is the last, however far.
    TObj_List objs = Start_Objs({{0, 0}, {5, 0}, {1, 0}, {1e9f, 0}});
    EXPECT_EQ(Find_Next_Obj(core.Page_Size, objs, 4), -1);
    EXPECT_EQ(Find_Next_Obj(core.Page_Size, objs, 3), 3);
    EXPECT_EQ(Find_Next_Obj(core.Page_Size, objs, 2), 3);
    EXPECT_EQ(Find_Next_Obj(core.Page_Size, objs, 0), 2);
}

TEST_F(Route_Nearest_Test, Find_Next_Obj_Measures_From_Start_Point_And_Keeps_Lower_Index)
{
    // Object 0 starts at the origin and ends at (1, 0); objects 1 and 2 lie
    // at the same distance from its start, object 3 next to its end only.
    TObj_List objs = Start_Objs({{0, 0}, {0, 3}, {3, 0}, {1, 2.9f}, {50, 50}});
    EXPECT_EQ(Find_Next_Obj(core.Page_Size, objs, 0), 1);
}

TEST_F(Route_Nearest_Test, Find_Next_Obj_Ignores_Objects_Beyond_A_Hundred_Diagonals)
{
    core.Page_Size = {3, 4};  // diagonal 5: bound 500
    TObj_List objs = Start_Objs({{0, 0}, {500, 0}, {0, 600}, {1e4f, 0}});
    EXPECT_EQ(Find_Next_Obj(core.Page_Size, objs, 0), -1);
    objs[1] = Start_Obj({499.9f, 0});
    EXPECT_EQ(Find_Next_Obj(core.Page_Size, objs, 0), 1);
}

TEST_F(Route_Nearest_Test, Swap_Objs_Ignores_Same_And_Outside_Indices)
{
    TObj_List objs = Start_Objs({{0, 0}, {1, 1}, {2, 2}});
    auto before = Identities(objs);
    for (auto [i, j] : {std::pair{1, 1}, {-1, 0}, {0, 3}, {3, 0}, {0, -1}}) {
        Swap_Objs(objs, i, j);
        EXPECT_EQ(Identities(objs), before) << i << "," << j;
    }
    Swap_Objs(objs, 2, 0);
    EXPECT_EQ(Identities(objs), (std::vector<const TPath_Obj*>{before[2], before[1], before[0]}));
}

TEST_F(Route_Nearest_Test, Route_Nearest_Keeps_First_And_Chains_By_Start_Points)
{
    TObj_List objs = Start_Objs({{10, 0}, {30, 0}, {0, 0}, {11, 0}, {20, 0}});
    auto id = Identities(objs);
    Route_Nearest(core.Page_Size, objs);
    EXPECT_EQ(Identities(objs), (std::vector<const TPath_Obj*>{id[0], id[3], id[4], id[1], id[2]}));
}

TEST_F(Route_Nearest_Test, Route_Nearest_Equals_Find_Next_And_Swap_Loop)
{
    std::mt19937 rng(7);
    for (float page : {100.0f, 0.03f}) {
        core.Page_Size = {page, page};
        TObj_List fast = Start_Objs(Tie_Heavy_Points(rng, 300, 1.0f, 12));
        TObj_List plain;
        for (const auto& o : fast)
            plain.push_back(std::make_unique<TPath_Obj>(*o));
        auto fast_before = Identities(fast), plain_before = Identities(plain);

        Route_Nearest(core.Page_Size, fast);
        for (int k = 1; k < static_cast<int>(plain.size()); ++k) {
            int j = Find_Next_Obj(core.Page_Size, plain, k - 1);
            if (j != -1)
                Swap_Objs(plain, k, j);
        }
        for (std::size_t k = 0; k < fast.size(); ++k) {
            auto f = std::find(fast_before.begin(), fast_before.end(), fast[k].get()) - fast_before.begin();
            auto p = std::find(plain_before.begin(), plain_before.end(), plain[k].get()) - plain_before.begin();
            ASSERT_EQ(f, p) << "page " << page << " position " << k;
        }
    }
}

// The fast chain must give exactly the plain order: equal float distances
// (lattice points, duplicates, points that round to the same distance),
// steps with nothing below the bound, and points without coordinates.
struct TChain_Case {
    const char* Name;
    int N;
    float Step;
    int Span;
    float Bound;
    unsigned Seed;
};

class Nearest_Chain_Matches_Plain : public ::testing::TestWithParam<TChain_Case> {};

TEST_P(Nearest_Chain_Matches_Plain, Same_Order)
{
    const TChain_Case& c = GetParam();
    std::mt19937 rng(c.Seed);
    std::vector<TfPt> pts = Tie_Heavy_Points(rng, c.N, c.Step, c.Span);
    EXPECT_EQ(Nearest_Chain(pts, c.Bound), Ref_Nearest_Chain(pts, c.Bound));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Random, Nearest_Chain_Matches_Plain,
    ::testing::Values(TChain_Case{"tiny", 3, 1, 2, 1e6f, 1}, TChain_Case{"two", 2, 1, 2, 1e6f, 2},
                      TChain_Case{"duplicates", 400, 1, 4, 1e6f, 3},
                      TChain_Case{"lattice", 2000, 1, 40, 1e6f, 4},
                      TChain_Case{"fine_lattice", 2000, 0.1f, 400, 1e6f, 5},
                      TChain_Case{"scattered", 1500, 0.37f, 1000, 1e6f, 6},
                      TChain_Case{"short_bound", 1500, 1, 60, 2.5f, 7},
                      TChain_Case{"zero_bound", 50, 1, 5, 0, 8},
                      TChain_Case{"nan_bound", 50, 1, 5, kNaN, 9},
                      TChain_Case{"far_page", 800, 1000, 30, kInf, 10}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Nearest_Chain, Points_Without_Finite_Coordinates_Are_Never_Chosen)
{
    std::mt19937 rng(11);
    std::vector<TfPt> pts = Tie_Heavy_Points(rng, 300, 1, 10);
    for (int i : {0, 5, 17, 100, 299})
        pts[i] = {kNaN, 3};
    pts[40] = {kInf, 0};
    pts[41] = {2, -kInf};
    pts[42] = {3.0e38f, 3.0e38f};  // finite, but its distances overflow float
    EXPECT_EQ(Nearest_Chain(pts, 1e6f), Ref_Nearest_Chain(pts, 1e6f));
    EXPECT_EQ(Nearest_Chain(pts, kInf), Ref_Nearest_Chain(pts, kInf));
}

TEST(Nearest_Chain, Distances_Equal_Only_After_Rounding_To_Float)
{
    // Points whose exact distances from the origin differ by less than a
    // float step: the plain scan sees ties and keeps the lowest position.
    std::vector<TfPt> pts{{0, 0}};
    for (int k = 0; k < 200; ++k) {
        float a = static_cast<float>(k) * 0.0314f;
        pts.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
        pts.push_back({std::nextafter(pts.back().X, 0.0f), pts.back().Y});
    }
    EXPECT_EQ(Nearest_Chain(pts, 1e6f), Ref_Nearest_Chain(pts, 1e6f));
}

TEST(Find_Start_Obj, Innermost_Object_Nearest_The_Origin)
{
    // The outer rectangle lies nearest the origin and the middle one next,
    // but both hold other boxes; the separate square lies farther away.
    for (auto order : {std::vector<int>{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}}) {
        std::unique_ptr<TPath_Obj> made[4] = {Rect_Obj(10, 10, 200, 200), Rect_Obj(20, 20, 150, 150),
                                              Rect_Obj(30, 30, 100, 100), Rect_Obj(300, 300, 320, 320)};
        const TPath_Obj* inner = made[2].get();
        TObj_List objs;
        for (int k : order)
            objs.push_back(std::move(made[k]));
        int s = Find_Start_Obj(objs);
        ASSERT_GE(s, 0);
        EXPECT_EQ(objs[s].get(), inner);
    }
}

TEST(Find_Start_Obj, No_Object_Qualifies)
{
    TObj_List none;
    EXPECT_EQ(Find_Start_Obj(none), -1);
    // Two equal boxes lie inside each other.
    TObj_List twins;
    twins.push_back(Rect_Obj(10, 10, 20, 20));
    twins.push_back(Rect_Obj(10, 10, 20, 20));
    EXPECT_EQ(Find_Start_Obj(twins), -1);
}

TEST(Find_Start_Obj, Matches_List_Order_Scan)
{
    // Boxes on a coarse lattice: equal distances, equal boxes, nesting.
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> v(0, 8);
    for (int round = 0; round < 100; ++round) {
        TObj_List objs;
        int n = 1 + round % 25;
        for (int i = 0; i < n; ++i) {
            float l = static_cast<float>(v(rng)) * 10, t = static_cast<float>(v(rng)) * 10;
            objs.push_back(Rect_Obj(l, t, l + 10 + static_cast<float>(v(rng)) * 10,
                                    t + 10 + static_cast<float>(v(rng)) * 10));
        }
        ASSERT_EQ(Find_Start_Obj(objs), Ref_Find_Start_Obj(objs)) << "round " << round;
    }
}

}  // namespace
