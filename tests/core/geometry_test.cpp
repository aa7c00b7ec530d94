// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/geometry.h"
#include "core/units.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

namespace {

// 0.2 mm in points, the usual near tolerance.
const float kT02 = Mm_To_Pt(0.2f);

TEST(Pt_Dist, Is_Euclidean_And_Symmetric)
{
    EXPECT_EQ(Pt_Dist({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(Pt_Dist({3, 4}, {0, 0}), 5.0f);
    EXPECT_EQ(Pt_Dist({-1, -1}, {-1, -1}), 0.0f);
    // Large coordinates do not lose the small difference to float rounding of
    // the squares.
    EXPECT_EQ(Pt_Dist({1e6f, 0}, {1e6f, 1}), 1.0f);
}

TEST(Pt_Near, Tolerance_Box_Is_Inclusive_In_Both_Axes)
{
    TfPt p{10, 20};
    EXPECT_TRUE(Pt_Near(p, p, 0));
    EXPECT_TRUE(Pt_Near(p, {10 + kT02, 20 - kT02}, 0.2f));
    EXPECT_FALSE(Pt_Near(p, {10 + 0.6f, 20}, 0.2f));
    EXPECT_FALSE(Pt_Near(p, {10, 20 - 0.6f}, 0.2f));
    // A box test, not a circle: the corner counts as near.
    EXPECT_TRUE(Pt_Near(p, {10.5f, 20.5f}, 0.2f));
}

TEST(Pt_On_Seg, Detour_Within_Tolerance)
{
    TfSeg s{{0, 0}, {100, 0}};
    EXPECT_TRUE(Pt_On_Seg({50, 0}, s, 0.1f));
    EXPECT_TRUE(Pt_On_Seg({0, 0}, s, 0));
    EXPECT_FALSE(Pt_On_Seg({50, 5}, s, 0.1f));
    // Beyond the end the detour is twice the overshoot.
    EXPECT_FALSE(Pt_On_Seg({101, 0}, s, 0.2f));
    EXPECT_TRUE(Pt_On_Seg({100.2f, 0}, s, 0.2f));
}

TEST(Seg_Continues, Straight_On_Within_Strict_Tolerance)
{
    TfSeg s1{{0, 0}, {10, 0}};
    EXPECT_TRUE(Seg_Continues(s1, {{10, 0}, {20, 0}}, 0.01f));
    EXPECT_FALSE(Seg_Continues(s1, {{10, 0}, {20, 5}}, 0.01f));
    // Turning back is no continuation.
    EXPECT_FALSE(Seg_Continues(s1, {{10, 0}, {5, 0}}, 0.01f));
    // Strict: a zero detour with zero tolerance does not continue.
    EXPECT_FALSE(Seg_Continues(s1, {{10, 0}, {20, 0}}, 0));
}

TEST(Seg_Lerp, Interpolates_Ends)
{
    TfSeg s{{2, 4}, {12, -6}};
    EXPECT_EQ(Seg_Lerp(s, 0), (TfPt{2, 4}));
    EXPECT_EQ(Seg_Lerp(s, 1), (TfPt{12, -6}));
    EXPECT_EQ(Seg_Lerp(s, 0.5f), (TfPt{7, -1}));
}

struct TOrder_Case {
    TfPt P, Q;
    TfPt First;
};

TEST(Seg_Ordered, Smaller_X_Then_Smaller_Y_And_Q_On_Ties)
{
    const TOrder_Case cases[] = {
        {{1, 5}, {2, 0}, {1, 5}},         // smaller X first
        {{2, 0}, {1, 5}, {1, 5}},
        {{1, 5}, {1.00005f, 0}, {1.00005f, 0}},  // X within 0.0001: by Y
        {{1, 0}, {1, 5}, {1, 0}},
        {{3, 3}, {3, 3}, {3, 3}},
    };
    for (const auto& c : cases) {
        TfSeg s = Seg_Ordered(c.P, c.Q);
        EXPECT_EQ(s.A, c.First);
        EXPECT_EQ(s.B, c.First == c.P ? c.Q : c.P);
    }
}

TEST(Pts_Order, Swaps_On_Greater_Or_Equal_Key)
{
    const TOrder_Case cases[] = {
        {{1, 5}, {2, 0}, {1, 5}},
        {{2, 0}, {1, 5}, {1, 5}},
        {{1, 5}, {1.00005f, 0}, {1.00005f, 0}},
        {{1, 0}, {1, 5}, {1, 0}},
    };
    for (const auto& c : cases) {
        TfPt a = c.P, b = c.Q;
        Pts_Order(a, b);
        EXPECT_EQ(a, c.First);
    }
    // Equal keys swap: the second point comes first.
    TfPt a{1, 2}, b{1.00001f, 2};
    Pts_Order(a, b);
    EXPECT_EQ(a, (TfPt{1.00001f, 2}));
}

TEST(Rect_Union, Zero_Box_Is_Empty)
{
    TfRect s{1, 2, 3, 4};
    EXPECT_EQ(Rect_Union({}, s), s);
    EXPECT_EQ(Rect_Union({0, 0, 10, 10}, s), (TfRect{0, 0, 10, 10}));
    EXPECT_EQ(Rect_Union({2, 3, 2.5f, 3.5f}, s), (TfRect{1, 2, 3, 4}));
    EXPECT_EQ(Rect_Union({-5, -5, -1, -1}, s), (TfRect{-5, -5, 3, 4}));
}

TEST(Rect_Extend, Grows_To_Include_Point)
{
    TfRect r{0, 0, 10, 10};
    EXPECT_EQ(Rect_Extend(r, {5, 5}), r);
    EXPECT_EQ(Rect_Extend(r, {-1, 12}), (TfRect{-1, 0, 10, 12}));
    EXPECT_EQ(Rect_Extend(r, {11, -2}), (TfRect{0, -2, 11, 10}));
    TfRect p{3, 4, 3, 4};
    EXPECT_EQ(Rect_Extend(p, {1, 6}), (TfRect{1, 4, 3, 6}));
}

struct TRect_Case {
    const char* Name;
    TfRect R, S;
    float Tol;
    bool Inside, Touch, Encloses;
};

TEST(Rect_Tests, Table)
{
    const TfRect r{0, 0, 10, 10};
    const TRect_Case cases[] = {
        {"strictly inside", r, {1, 1, 9, 9}, 0, true, true, true},
        {"same box", r, r, 0, true, true, false},
        {"shares left edge", r, {0, 1, 9, 9}, 0, true, true, false},
        {"pokes out by less than tol", r, {-0.5f, 1, 9, 9}, 1, true, true, false},
        {"pokes out by more than tol", r, {-2, 1, 9, 9}, 1, false, true, false},
        {"touches right edge", r, {10, 0, 20, 10}, 0, false, true, false},
        {"gap below tol", r, {10.5f, 0, 20, 10}, 1, false, true, false},
        {"gap above tol", r, {12, 0, 20, 10}, 1, false, false, false},
        {"apart vertically", r, {0, 11, 10, 20}, 0, false, false, false},
        {"encloses r", r, {-1, -1, 11, 11}, 0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Rect_Inside(c.R, c.S, c.Tol), c.Inside);
        EXPECT_EQ(Rect_Touch(c.R, c.S, c.Tol), c.Touch);
        EXPECT_EQ(Rect_Encloses(c.R, c.S), c.Encloses);
    }
}

TEST(Rect_Center, Midpoint)
{
    EXPECT_EQ(Rect_Center({0, 2, 10, 4}), (TfPt{5, 3}));
    EXPECT_EQ(Rect_Center({}), (TfPt{}));
}

TEST(Color_To_Hex, Red_From_The_Low_Byte)
{
    EXPECT_EQ(Color_To_Hex(0x0000FF), "#FF0000");
    EXPECT_EQ(Color_To_Hex(0xFF0000), "#0000FF");
    EXPECT_EQ(Color_To_Hex(0x123456), "#563412");
    EXPECT_EQ(Color_To_Hex(0xABCDEF), "#EFCDAB");
    EXPECT_EQ(Color_To_Hex(0), "#000000");
    EXPECT_EQ(Color_To_Hex(0xFF123456u), "#563412");  // high byte ignored
}

TEST(Pt_To_Str, Width_Four_One_Decimal)
{
    EXPECT_EQ(Pt_To_Str({1.5f, 2}), " 1.5, 2.0");
    EXPECT_EQ(Pt_To_Str({-20.06f, 1234.56f}), "-20.1,1234.6");
    EXPECT_EQ(Pt_To_Str({0, 0}), " 0.0, 0.0");
}

TEST(View_Xform, To_Screen_Rounds_Halves_To_Even)
{
    TView_Xform x{0, 0, 1};
    struct {
        TfPt P;
        TiPt Q;
    } cases[] = {{{0.5f, 1.5f}, {0, 2}}, {{2.5f, -0.5f}, {2, 0}}, {{-1.5f, 3.4f}, {-2, 3}},
                 {{2.6f, -2.6f}, {3, -3}}};
    for (auto& c : cases)
        EXPECT_EQ(To_Screen(x, c.P), c.Q);
    TView_Xform z{0.25f, 10, 2};
    EXPECT_EQ(To_Screen(z, {0.125f, 1.25f}), (TiPt{0, 12}));  // 0.5 -> 0, 12.5 -> 12
    EXPECT_EQ(To_Screen(z, {0.625f, 1.75f}), (TiPt{2, 14}));  // 1.5 -> 2, 13.5 -> 14
}

// The pixel is the nearest integer of the extended p * zoom + d, halves to
// even: for view-sized values and for sums a hair beside a half, where a
// double sum alone could round the other way.
TEST(View_Xform, To_Screen_Is_The_Extended_Rounding)
{
    auto extended = [](float p, float zoom, float d) {
        const long double v = static_cast<long double>(p) * zoom + d;
        return static_cast<int>(std::rint(v));
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pt(-3000, 3000), zoom(0.01f, 40), shift(-5000, 5000);
    for (int i = 0; i < 200000; ++i) {
        const TView_Xform x{shift(rng), shift(rng), zoom(rng)};
        const TfPt p{pt(rng), pt(rng)};
        const TiPt q = To_Screen(x, p);
        ASSERT_EQ(q.X, extended(p.X, x.Zoom, x.Dx)) << i;
        ASSERT_EQ(q.Y, extended(p.Y, x.Zoom, x.Dy)) << i;
        // A shift that puts the sum next to a half: the float nearest to
        // it and its two neighbours.
        const double half = std::floor(static_cast<double>(p.X) * x.Zoom) + 0.5;
        const float d = static_cast<float>(half - static_cast<double>(p.X) * x.Zoom);
        for (float dd : {d, std::nextafter(d, -1e9f), std::nextafter(d, 1e9f)}) {
            const TView_Xform h{dd, 0, x.Zoom};
            ASSERT_EQ(To_Screen(h, p).X, extended(p.X, x.Zoom, dd)) << i;
        }
    }
}

TEST(View_Xform, To_Screen_Clamps_Wild_Values)
{
    TView_Xform x{0, 0, 1e30f};
    TiPt q = To_Screen(x, {1e10f, -1e10f});
    EXPECT_EQ(q.X, Screen_Far);
    EXPECT_EQ(q.Y, -Screen_Far);
}

TEST(View_Xform, From_Screen_Inverts)
{
    TView_Xform x{10, 4, 2};
    EXPECT_EQ(From_Screen(x, {30, 14}), (TfPt{10, 5}));
    EXPECT_EQ(From_Screen(x, To_Screen(x, {7, 9})), (TfPt{7, 9}));
}

}  // namespace
