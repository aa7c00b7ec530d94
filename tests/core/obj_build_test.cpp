// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/path_obj.h"
#include "test_objs.h"

#include <gtest/gtest.h>

namespace {

// An object without operations has to pass through the build and the queries without access to a
// first or last operation. Start and end both read as the zero point, which leaves no gap, so the
// object is not open.
TEST(Obj_Build, Empty_Object)
{
    TPath_Obj obj;
    Obj_Build(obj, 1);
    EXPECT_EQ(obj.Box, TfRect{});
    EXPECT_EQ(obj.Center, TfPt{});
    EXPECT_TRUE(obj.Pts.empty());
    EXPECT_EQ(obj.Cut_Len, 0);
    EXPECT_EQ(Obj_Start_Pt(obj), TfPt{});
    EXPECT_EQ(Obj_End_Pt(obj), TfPt{});
    EXPECT_FALSE(Obj_Is_Open(obj));
    EXPECT_EQ(Obj_Ops_Box(obj), TfRect{});
}

TEST(Obj_Build, Square_Measures)
{
    TPath_Obj obj = Polyline({{10, 10}, {30, 10}, {30, 40}, {10, 40}, {10, 10}});
    obj.Cut_Len = 99;  // stale values of an earlier build are reset
    obj.Line_Count = 7;
    // The sides add up to 20 + 30 + 20 + 30 = 100. The center is the middle of the box. Lines give
    // just their end points to Pts, whatever the resolution, and only neighbouring duplicates
    // merge: the closing (10,10) stays although it equals the first point.
    Obj_Build(obj, 0.5f);
    EXPECT_EQ(obj.Line_Count, 4);
    EXPECT_EQ(obj.Curve_Count, 0);
    EXPECT_NEAR(obj.Cut_Len, 100, 1e-3f);
    EXPECT_EQ(obj.Skip_Len, 0);
    EXPECT_EQ(obj.Box, (TfRect{10, 10, 30, 40}));
    EXPECT_EQ(obj.Center, (TfPt{20, 25}));
    // Duplicated joint points are dropped from the point sequence.
    EXPECT_EQ(obj.Pts, (TfPt_ArrayD{{10, 10}, {30, 10}, {30, 40}, {10, 40}, {10, 10}}));
    // Building twice gives the same result.
    TPath_Obj again = obj;
    Obj_Build(again, 0.5f);
    EXPECT_EQ(again.Cut_Len, obj.Cut_Len);
    EXPECT_EQ(again.Pts, obj.Pts);
}

TEST(Obj_Build, Curve_Points_Come_From_Division_Points)
{
    TPath_Obj obj;
    obj.Ops.push_back(Move_Op({}, {0, 0}));
    obj.Ops.push_back(Curve_Op({0, 0}, {0, 100}, {100, 100}, {100, 0}));
    // The resolution affects the length and box, which come from the finely flattened points,
    // while Pts takes the coarser division points, so its size does not grow with a finer
    // resolution.
    Obj_Build(obj, 0.1f);
    EXPECT_EQ(obj.Curve_Count, 1);
    EXPECT_EQ(obj.Line_Count, 0);
    EXPECT_EQ(obj.Pts, obj.Ops[1].Div_Pts().Vec());  // 11 points, the move's point merges with t = 0
    EXPECT_EQ(obj.Cut_Len, obj.Ops[1].Len);
    EXPECT_EQ(obj.Box, obj.Ops[1].Box);
}

struct TMark_Case {
    std::uint8_t Mark;
    float Cut, Skip;
};

// Marks 1 to 3 move the whole line to the skipped length, and 0 and 6 leave it all as cut. For 4
// and 5 the distance from Mark_A to Mark_B, here 100 - 70 = 30, is skipped and the remaining 70 is
// cut. In each case the two lengths add up to the length of the line.
TEST(Obj_Build, Line_Marks_Split_Cut_And_Skip_Length)
{
    // Line of 100 pt whose covered part (for marks 4 and 5) is 30 pt long.
    const TMark_Case cases[] = {{0, 100, 0}, {1, 0, 100}, {2, 0, 100}, {3, 0, 100},
                                {4, 70, 30}, {5, 70, 30}, {6, 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Mark));
        TPath_Obj obj = Polyline({{0, 0}, {100, 0}});
        // Marks and covered part must be in place before Obj_Build, which reads them when it sums
        // the lengths.
        obj.Ops[1].Line_Mark = c.Mark;
        obj.Ops[1].Mark_A = {70, 0};
        obj.Ops[1].Mark_B = {100, 0};
        Obj_Build(obj, 1);
        EXPECT_NEAR(obj.Cut_Len, c.Cut, 1e-3f);
        EXPECT_NEAR(obj.Skip_Len, c.Skip, 1e-3f);
    }
}

TEST(Obj_Build, Curve_Marks_Do_Not_Reduce_Cut_Length)
{
    TPath_Obj obj;
    obj.Ops.push_back(Move_Op({}, {0, 0}));
    // Control points at thirds of a straight line make the curve exactly 30 pt long, so the
    // expected length needs no arc estimate.
    obj.Ops.push_back(Curve_Op({0, 0}, {10, 0}, {20, 0}, {30, 0}));
    obj.Ops[1].Curve_Mark = 1;
    Obj_Build(obj, 1);
    EXPECT_NEAR(obj.Cut_Len, 30, 1e-3f);
    EXPECT_EQ(obj.Skip_Len, 0);
}

struct TAngle_Case {
    const char* Name;
    TfPt A, B, C;  // two lines A->B->C
    float Angle;
};

// The angle is the one enclosed at B between the directions back to A and on to C, so going
// straight on gives 180 and turning back gives 0. It is stored on the operation that ends at the
// joint, together with the shorter of the two lengths. A line of zero length has no direction and
// yields 0, the same value as a turn back.
TEST(Obj_Build, Joint_Angles)
{
    const TAngle_Case cases[] = {
        {"straight on", {0, 0}, {10, 0}, {20, 0}, 180},
        {"right angle", {0, 0}, {10, 0}, {10, 10}, 90},
        {"turn back", {0, 0}, {10, 0}, {0, 0}, 0},
        {"sharp 45", {0, 0}, {10, 0}, {0, 10}, 45},
        {"obtuse 135", {0, 0}, {10, 0}, {20, 10}, 135},
        {"zero length second", {0, 0}, {10, 0}, {10, 0}, 0},
        {"zero length first", {10, 0}, {10, 0}, {20, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPath_Obj obj = Polyline({c.A, c.B, c.C});
        Obj_Build(obj, 1);
        EXPECT_NEAR(obj.Ops[1].Angle, c.Angle, 1e-3f);
        EXPECT_FLOAT_EQ(obj.Ops[1].Angle_Len, std::min(obj.Ops[1].Len, obj.Ops[2].Len));
        // The move and the last operation keep their creation values.
        EXPECT_EQ(obj.Ops[0].Angle, 360);
        // The last operation has no follower. Even in the turn back case, where C equals A, the
        // joint that closes the shape is not measured.
        EXPECT_EQ(obj.Ops[2].Angle, 360);
        EXPECT_EQ(obj.Ops[2].Angle_Len, 0);
    }
}

TEST(Obj_Build, Angle_Between_Line_And_Smooth_Curve)
{
    // The curve leaves along the line's direction, so the joint is straight.
    TPath_Obj obj = Polyline({{0, 0}, {10, 0}});
    obj.Ops.push_back(Curve_Op({10, 0}, {20, 0}, {30, 10}, {30, 20}));
    obj.Ops.push_back(Line_Op({30, 20}, {30, 40}));
    Obj_Build(obj, 0.1f);
    // The bound leaves room for a direction taken from a short chord instead of the exact tangent.
    // A chord to the division point at t = 0.1, (12.99, 0.29), would bend by about 5.5 degrees and
    // fail.
    EXPECT_GT(obj.Ops[1].Angle, 178);
    EXPECT_GT(obj.Ops[2].Angle, 178);
    EXPECT_EQ(obj.Ops[3].Angle, 360);
}

TEST(Obj_Build, Box_Union_Treats_Zero_Box_As_Empty)
{
    // A first line that collapses to the origin has the box (0,0,0,0) and is
    // not part of the object box.
    TPath_Obj obj = Polyline({{0, 0}, {0, 0}, {5, 5}});
    // Replaces the line from (0,0) to (5,5), which would bring the origin into the box by itself.
    // If the collapsed line counted, the box would be (0,0,8,9).
    obj.Ops[2] = Line_Op({5, 5}, {8, 9});
    Obj_Build(obj, 1);
    EXPECT_EQ(obj.Box, (TfRect{5, 5, 8, 9}));
}

TEST(Obj_Queries, Start_End_And_Open)
{
    TPath_Obj open = Polyline({{1, 2}, {50, 2}});
    EXPECT_EQ(Obj_Start_Pt(open), (TfPt{1, 2}));
    EXPECT_EQ(Obj_End_Pt(open), (TfPt{50, 2}));
    EXPECT_TRUE(Obj_Is_Open(open));
    // Within 0.1 mm (0.283 pt) counts as closed.
    TPath_Obj nearly = Polyline({{1, 2}, {50, 2}, {50, 40}, {1.2f, 2.1f}});
    EXPECT_FALSE(Obj_Is_Open(nearly));
    TPath_Obj gap = Polyline({{1, 2}, {50, 2}, {50, 40}, {1.3f, 2}});
    EXPECT_TRUE(Obj_Is_Open(gap));
    // Without a leading move, the start is the first point of the curve and the end is its fourth,
    // not a control point.
    TPath_Obj curve;
    curve.Ops.push_back(Curve_Op({0, 0}, {1, 1}, {2, 2}, {3, 3}));
    EXPECT_EQ(Obj_Start_Pt(curve), (TfPt{0, 0}));
    EXPECT_EQ(Obj_End_Pt(curve), (TfPt{3, 3}));
}

TEST(Obj_Queries, Ops_Box_Leaves_Out_Control_Points_And_Moves)
{
    TPath_Obj obj;
    obj.Ops.push_back(Move_Op({-50, -50}, {10, 10}));
    obj.Ops.push_back(Curve_Op({10, 10}, {100, -100}, {-100, 100}, {20, 30}));
    obj.Ops.push_back(Line_Op({20, 30}, {5, 12}));
    // The limits come from the end points (10,10), (20,30) and (5,12) alone. The curve itself
    // reaches about x = 32.6 at t = 0.25, so this box can be smaller than the one Obj_Build makes
    // from flattened points. No build is needed beforehand.
    EXPECT_EQ(Obj_Ops_Box(obj), (TfRect{5, 10, 20, 30}));
}

// The candidates are the start points of the operations, and for the move that is the point it
// leaves from. Setting it to (100,100) keeps it out of the contest; at (1,1) it wins over (3,4),
// which is 5 from the origin.
TEST(Obj_Queries, Near_Origin_Op_Includes_The_Move)
{
    TPath_Obj obj = Polyline({{40, 40}, {3, 4}, {40, 0}});
    obj.Ops[0].Pt[0] = {100, 100};  // point before the move
    EXPECT_EQ(Obj_Near_Origin_Op(obj), (TfPt{3, 4}));
    obj.Ops[0].Pt[0] = {1, 1};
    EXPECT_EQ(Obj_Near_Origin_Op(obj), (TfPt{1, 1}));
    // Ties keep the first.
    TPath_Obj tie = Polyline({{5, 0}, {0, 5}, {3, 4}});
    tie.Ops[0].Pt[0] = {50, 50};
    EXPECT_EQ(Obj_Near_Origin_Op(tie), (TfPt{5, 0}));
    EXPECT_EQ(Obj_Near_Origin_Op(TPath_Obj{}), TfPt{});
}

}  // namespace
