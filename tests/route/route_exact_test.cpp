// SPDX-License-Identifier: AGPL-3.0-or-later
// The exact reference tour against every order and entry of tiny pages, and
// the best route's travel on small pages against that optimum.
#include "route/best_tour.h"
#include "support/route_exact.h"
#include "support/route_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

// Every order that honours before, every entry vertex and direction.
double Brute_Force(const std::vector<TBest_Item>& items, const std::vector<std::vector<int>>& before, TfPt origin)
{
    const size_t n = items.size();
    std::vector<char> done(n, 0);
    double best = INFINITY;
    std::function<void(size_t, TfPt, double)> walk = [&](size_t k, TfPt at, double travel) {
        if (k == n) {
            best = std::min(best, travel);
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            if (done[i] || std::any_of(before[i].begin(), before[i].end(), [&](int b) { return !done[size_t(b)]; }))
                continue;
            const TBest_Item& it = items[i];
            const size_t choices = it.Fixed ? 1 : it.Closed ? it.Verts.size() : 2;
            done[i] = 1;
            for (size_t c = 0; c < choices; ++c) {
                TfPt s = it.Closed && !it.Fixed ? it.Verts[c] : c ? it.Verts.back() : it.Verts.front();
                TfPt e = it.Closed && !it.Fixed ? s : c ? it.Verts.front() : it.Verts.back();
                double dx = double(at.X) - s.X, dy = double(at.Y) - s.Y;
                walk(k + 1, e, travel + std::sqrt(dx * dx + dy * dy));
            }
            done[i] = 0;
        }
    };
    walk(0, origin, 0);
    return best;
}

struct TTiny_Case {
    const char* Name;
    int Closed, Verts, Open, Fixed;
    // Nests of `Rings` rings of Verts vertices, the inner ones cut first.
    int Nests, Rings;
};

void PrintTo(const TTiny_Case& c, std::ostream* os) { *os << c.Name; }

// Shapes of very different sizes close together, so that order, entry and
// direction depend on each other; the origin lies off the page's corner.
TRoute_Page Tiny_Page(const TTiny_Case& c, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    TRoute_Page page;
    auto ring = [&](double cx, double cy, double r, int k) {
        std::vector<TfPt> v;
        for (int i = 0; i < k; ++i) {
            double a = 6.283185307 * u(rng);
            v.push_back({static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
        }
        return v;
    };
    auto add = [&](TBest_Item it, std::vector<int> inside) {
        page.Items.push_back(std::move(it));
        page.Before.push_back(std::move(inside));
    };
    for (int i = 0; i < c.Closed; ++i) add({ring(20 + 100 * u(rng), 20 + 100 * u(rng), 5 + 30 * u(rng), c.Verts), true, false}, {});
    for (int i = 0; i < c.Open + c.Fixed; ++i)
        add({ring(20 + 100 * u(rng), 20 + 100 * u(rng), 5 + 30 * u(rng), 2), false, i >= c.Open}, {});
    for (int n = 0; n < c.Nests; ++n) {
        double cx = 20 + 100 * u(rng), cy = 20 + 100 * u(rng);
        const int first = static_cast<int>(page.Items.size());
        for (int k = 0; k < c.Rings; ++k) {
            std::vector<int> inside;
            for (int j = k + 1; j < c.Rings; ++j) inside.push_back(first + j);
            add({ring(cx, cy, 40.0 * (c.Rings - k) / c.Rings, c.Verts), true, false}, inside);
        }
    }
    return page;
}

void Expect_Valid_Tour(const TRoute_Page& page, const TBest_Result& r, TfPt origin)
{
    std::vector<int> pos(page.Items.size(), -1);
    for (size_t k = 0; k < r.Order.size(); ++k) pos[size_t(r.Order[k])] = static_cast<int>(k);
    for (size_t i = 0; i < page.Items.size(); ++i) {
        ASSERT_GE(pos[i], 0) << "item " << i << " not cut";
        for (int b : page.Before[i]) EXPECT_LT(pos[size_t(b)], pos[i]) << "item " << b << " after " << i;
    }
    EXPECT_EQ(r.Order.size(), page.Items.size());
    EXPECT_NEAR(r.Travel, Best_Travel(page.Items, r, origin), 1e-9 * r.Travel);
}

class Exact_Tiny : public ::testing::TestWithParam<TTiny_Case> {};

}  // namespace

TEST_P(Exact_Tiny, Matches_Every_Order_And_Entry)
{
    const TfPt origin{-30, 5};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        TRoute_Page page = Tiny_Page(GetParam(), seed);
        std::optional<TBest_Result> r = Exact_Tour(page.Items, page.Before, origin);
        ASSERT_TRUE(r);
        Expect_Valid_Tour(page, *r, origin);
        EXPECT_NEAR(r->Travel, Brute_Force(page.Items, page.Before, origin), 1e-9 * r->Travel) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Exact_Tiny,
                         ::testing::Values(TTiny_Case{"Closed6x3", 6, 3, 0, 0, 0, 0},
                                           TTiny_Case{"Closed5x5", 5, 5, 0, 0, 0, 0},
                                           TTiny_Case{"Open7", 0, 0, 7, 0, 0, 0},
                                           TTiny_Case{"Mixed", 2, 4, 3, 1, 0, 0},
                                           TTiny_Case{"TwoNests", 0, 4, 1, 0, 2, 3},
                                           TTiny_Case{"NestAndShapes", 2, 3, 1, 1, 1, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Exact_Tour, Refuses_What_It_Cannot_Hold_Or_Order)
{
    EXPECT_TRUE(Exact_Tour({}, {}, TfPt{})->Order.empty());
    EXPECT_FALSE(Exact_Tour(Random_Open_Page(kExact_Max_Items + 1, 1).Items,
                            std::vector<std::vector<int>>(kExact_Max_Items + 1), TfPt{}));
    // 16 rings of 12 vertices: 2^16 x 192 states.
    TRoute_Page rings = Nested_Page(16, 1, 1);
    EXPECT_FALSE(Exact_Tour(rings.Items, rings.Before, TfPt{}));
    TRoute_Page two = Random_Open_Page(2, 1);
    EXPECT_FALSE(Exact_Tour(two.Items, {{1}, {0}}, TfPt{}));
}

namespace {

struct TSmall_Case {
    const char* Name;
    TRoute_Page (*Make)(unsigned);
};

void PrintTo(const TSmall_Case& c, std::ostream* os) { *os << c.Name; }

TRoute_Page Closed_12(unsigned seed) { return Random_Closed_Page(12, seed); }
TRoute_Page Clustered_14(unsigned seed) { return Clustered_Page(14, seed); }
TRoute_Page Open_14(unsigned seed) { return Random_Open_Page(14, seed); }
TRoute_Page Nests_3x4(unsigned seed) { return Nested_Page(3, 4, seed); }
TRoute_Page Nests_And_Strokes(unsigned seed)
{
    TRoute_Page page = Nested_Page(2, 3, seed);
    for (const TBest_Item& it : Random_Open_Page(6, seed + 100).Items) {
        page.Items.push_back(it);
        page.Before.push_back({});
    }
    return page;
}

class Best_Vs_Exact : public ::testing::TestWithParam<TSmall_Case> {};

}  // namespace

// The search's rounds, not the clock, end it, so the tour does not depend
// on the machine. Never below the optimum: that would be a fault in one of
// the two.
TEST_P(Best_Vs_Exact, Within_Half_A_Percent_Of_The_Optimum)
{
    TBest_Params params;
    params.Rounds_For_S = params.Time_Limit_S;
    params.Time_Limit_S = 60;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        TRoute_Page page = GetParam().Make(seed);
        std::optional<TBest_Result> exact = Exact_Tour(page.Items, page.Before, TfPt{});
        ASSERT_TRUE(exact);
        Expect_Valid_Tour(page, *exact, TfPt{});
        TBest_Result r = Best_Tour(page.Items, page.Before, params);
        EXPECT_GE(r.Travel, exact->Travel * (1 - 1e-9)) << "seed " << seed;
        EXPECT_LE(r.Travel, exact->Travel * 1.005) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Best_Vs_Exact,
                         ::testing::Values(TSmall_Case{"Closed12", Closed_12}, TSmall_Case{"Clustered14", Clustered_14},
                                           TSmall_Case{"Open14", Open_14}, TSmall_Case{"Nests3x4", Nests_3x4},
                                           TSmall_Case{"NestsAndStrokes", Nests_And_Strokes}),
                         [](const auto& info) { return std::string(info.param.Name); });
