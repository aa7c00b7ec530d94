// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/path_obj.h"
#include "core/units.h"
#include "test_objs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace {

// Needs at least one point, since the subtraction is unsigned and would wrap on an empty list. A
// move, which holds a single point, gives 0.
size_t Segs(const TPath_Op& op) { return op.Res_Pts().size() - 1; }

struct TLine_Case {
    const char* Name;
    float Length;
    float Res;
    size_t Segs;
};

// tol = Mm_To_Pt(res); h = half the length; h < tol -> 10 segments,
// otherwise Trunc(10 h / tol) + 1.
const TLine_Case kLine_Cases[] = {
    {"zero length", 0, 1, 10},
    {"short", 5, 1, 10},             // h 2.5 < 2.835
    {"just under 2 tol", 5.6f, 1, 10},
    {"just over 2 tol", 6, 1, 11},   // 10 * 3 / 2.835 = 10.58
    {"100 pt at 1 mm", 100, 1, 177},  // 176.39
    {"100 pt at 0.1 mm", 100, 0.1f, 1764},  // 1763.9
    {"1000 pt at 1 mm", 1000, 1, 1764},
    {"40 pt at 2 mm", 40, 2, 36},    // 10 * 20 / 5.669 = 35.28
};

class Line_Flatten : public ::testing::TestWithParam<TLine_Case> {};

TEST_P(Line_Flatten, Segment_Count_And_Even_Spacing)
{
    const TLine_Case& c = GetParam();
    // A diagonal line, so both coordinates are interpolated.
    float k = c.Length / 5;
    // The offsets 3k and 4k form a 3-4-5 triangle, so the line is 5k = Length long. A length of 5
    // runs from (7,11) to (10,15).
    TPath_Op op = Line_Op({7, 11}, {7 + 3 * k, 11 + 4 * k});
    Op_Flatten(op, c.Res);
    ASSERT_EQ(Segs(op), c.Segs);
    // Both ends must match exactly, not just nearly, because neighbouring operations are joined by
    // comparing equal points.
    EXPECT_EQ(op.Res_Pts().front(), op.Pt[0]);
    EXPECT_EQ(op.Res_Pts().back(), op.Pt[1]);
    float step = c.Length / static_cast<float>(c.Segs);
    for (size_t i = 1; i < op.Res_Pts().size(); ++i)
        ASSERT_NEAR(Pt_Dist(op.Res_Pts()[i - 1], op.Res_Pts()[i]), step, 1e-3f) << i;
    // Len adds up many float segments, up to 1764 here, so the allowed error grows with the
    // length: about 0.1 pt for 1000 pt.
    EXPECT_NEAR(op.Len, c.Length, 1e-3f + 1e-4f * c.Length);
}

INSTANTIATE_TEST_SUITE_P(Table, Line_Flatten, ::testing::ValuesIn(kLine_Cases),
                         [](const auto& info) {
                             std::string n = info.param.Name;
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so spaces and dots are replaced. New table names
                             // must still differ after that. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The comparison h < tol is strict. At h = tol the formula gives 10 + 1 = 11 segments, while the
// next smaller float drops to the fixed 10. Doubling and halving a float is exact, and a line
// along the X axis adds no rounding from a diagonal, so the test can sit right on the limit.
TEST(Line_Flatten, Half_Length_Equal_To_Tol_Takes_The_Formula)
{
    for (float res : {0.1f, 0.25f, 1.0f, 2.0f}) {
        float tol = Mm_To_Pt(res);
        TPath_Op at = Line_Op({0, 0}, {2 * tol, 0});
        Op_Flatten(at, res);
        EXPECT_EQ(Segs(at), 11u) << res;
        TPath_Op under = Line_Op({0, 0}, {std::nextafter(2 * tol, 0.0f), 0});
        Op_Flatten(under, res);
        EXPECT_EQ(Segs(under), 10u) << res;
    }
}

TEST(Line_Flatten, Division_Points_Box_And_Mid)
{
    // The line runs towards smaller Y, so the box has to order its edges: Top is 0 although the
    // line starts at 20. Division always makes ten equal parts, here 1 by -2 each, separate from
    // the count the resolution asks for.
    TPath_Op op = Line_Op({0, 20}, {10, 0});
    Op_Flatten(op, 1);
    ASSERT_EQ(op.Div_Pts().size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(op.Div_Pts()[i].X, i, 1e-5f);
        EXPECT_NEAR(op.Div_Pts()[i].Y, 20 - 2 * i, 1e-5f);
    }
    EXPECT_EQ(op.Mid, (TfPt{5, 10}));
    EXPECT_EQ(op.Box, (TfRect{0, 0, 10, 20}));
    EXPECT_EQ(op.Center, (TfPt{5, 10}));
    EXPECT_FLOAT_EQ(op.Len, std::sqrt(500.0f));
}

TEST(Curve_Flatten, Division_Points_Follow_The_Bezier)
{
    // B(0.1) = (2.8, 27), B(0.5) = (50, 75); h = 27.145 -> Trunc(95.76) + 1.
    TPath_Op op = Curve_Op({0, 0}, {0, 100}, {100, 100}, {100, 0});
    // For a curve, h is the distance from the start to B(0.1), sqrt(2.8² + 27²) = 27.145, and not
    // half the length as for a line.
    Op_Flatten(op, 1);
    EXPECT_EQ(Segs(op), 96u);
    ASSERT_EQ(op.Div_Pts().size(), 11u);
    EXPECT_NEAR(op.Div_Pts()[1].X, 2.8f, 1e-5f);
    EXPECT_NEAR(op.Div_Pts()[1].Y, 27.0f, 1e-5f);
    EXPECT_EQ(op.Div_Pts()[5], (TfPt{50, 75}));
    EXPECT_EQ(op.Mid, (TfPt{50, 75}));
    EXPECT_EQ(op.Div_Pts().front(), op.Pt[0]);
    EXPECT_EQ(op.Div_Pts().back(), op.Pt[3]);
    EXPECT_EQ(op.Res_Pts().front(), op.Pt[0]);
    EXPECT_EQ(op.Res_Pts().back(), op.Pt[3]);
    // The box is of the flattened points, not of the control points.
    EXPECT_EQ(op.Box.Left, 0);
    // The control points reach Y = 100, but the curve peaks at 75 where t = 0.5, so a Bottom of
    // 100 would mean that control points had entered the box.
    EXPECT_EQ(op.Box.Right, 100);
    EXPECT_EQ(op.Box.Top, 0);
    EXPECT_NEAR(op.Box.Bottom, 75, 0.01f);
    // The polygon is slightly shorter than the arc (about 200.0 pt).
    EXPECT_GT(op.Len, 199.0f);
    EXPECT_LT(op.Len, 200.1f);
}

// At 1 mm, 300 pt gives h = 30 and 300 / 2.835 = 105.8, hence 106 segments. A line of the same
// length would get about five times as many, since its h is 150. At 28 pt, h = 2.8 is still below
// tol and the fixed 10 applies.
TEST(Curve_Flatten, Count_Uses_The_First_Tenth)
{
    // Control points at thirds: B(t) moves evenly, so h is a tenth of the
    // length and the count is Trunc(L / tol) + 1.
    struct {
        float L, Res;
        size_t Segs;
    } cases[] = {{20, 1, 10}, {28, 1, 10}, {30, 1, 11}, {300, 1, 106}, {300, 0.5f, 212}};
    for (auto& c : cases) {
        TPath_Op op = Curve_Op({0, 0}, {c.L / 3, 0}, {2 * c.L / 3, 0}, {c.L, 0});
        Op_Flatten(op, c.Res);
        ASSERT_EQ(Segs(op), c.Segs) << c.L << " " << c.Res;
        for (size_t i = 0; i < op.Res_Pts().size(); ++i)
            ASSERT_NEAR(op.Res_Pts()[i].X, c.L * i / c.Segs, 1e-3f);
    }
}

// Flattening skips moves: both lists keep the single zero point and Len stays 0, although the two
// points of the move are 2.83 pt apart. Travel therefore adds nothing to a summed length.
TEST(Op_Flatten, Moves_Keep_Their_Creation_Points)
{
    TPath_Op op = Move_Op({1, 2}, {3, 4});
    Op_Flatten(op, 1);
    EXPECT_EQ(op.Res_Pts().Vec(), (TfPt_ArrayD{TfPt{}}));
    EXPECT_EQ(op.Div_Pts().Vec(), (TfPt_ArrayD{TfPt{}}));
    EXPECT_EQ(op.Len, 0);
}

TEST(Op_Flatten, Bad_Resolution_Or_Geometry_Stays_Bounded)
{
    // None of these gives a usable tolerance, and dividing by it could yield infinity, a negative
    // count or NaN. The count falls back to the minimum of 10.
    for (float res : {0.0f, -1.0f, std::nanf("")}) {
        TPath_Op op = Line_Op({0, 0}, {500, 0});
        Op_Flatten(op, res);
        EXPECT_EQ(Segs(op), 10u) << res;
        TPath_Op c = Curve_Op({0, 0}, {0, 100}, {100, 100}, {100, 0});
        Op_Flatten(c, res);
        EXPECT_EQ(Segs(c), 10u) << res;
    }
    // The difference of the two ends, 6e38, exceeds the float range and becomes infinite. The
    // count must be capped before it turns into an integer and a list size; the test accepts up to
    // 1,048,576 segments.
    TPath_Op huge = Line_Op({-3e38f, 0}, {3e38f, 0});
    Op_Flatten(huge, 0.001f);
    EXPECT_LE(Segs(huge), 1u << 20);
    // NaN makes h < tol false, so a plain comparison would send it on to the formula. It needs to
    // end at the fixed 10 instead.
    TPath_Op nan_op = Line_Op({0, 0}, {std::nanf(""), 0});
    Op_Flatten(nan_op, 1);
    EXPECT_EQ(Segs(nan_op), 10u);
}

}  // namespace
