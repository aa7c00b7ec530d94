// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/path_obj.h"
#include "test_objs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Start points of the drawing operations (after the leading move).
std::vector<TfPt> Op_Starts(const TPath_Obj& obj)
{
    std::vector<TfPt> out;
    // Index 0 is the leading move, so the result has one point less than Ops. An object that is
    // empty or holds just the move gives an empty list.
    for (size_t i = 1; i < obj.Ops.size(); ++i)
        out.push_back(obj.Ops[i].Pt[0]);
    return out;
}

// Compares with exact equality, not a tolerance, so it holds only while operations are moved as
// whole units with their points untouched. The check starts at the pair of move and first drawing
// operation, so a move left pointing at the old start also fails it.
bool Is_Chained(const TPath_Obj& obj)
{
    for (size_t i = 1; i < obj.Ops.size(); ++i)
        if (!(Op_Start_Pt(obj.Ops[i]) == Op_End_Pt(obj.Ops[i - 1]))) return false;
    return true;
}

TEST(Obj_Adjust_Start, Rotates_To_Vertex_Nearest_Origin)
{
    // Vertices (50,50) (50,10) (10,10) (10,50): nearest is the start of op 3.
    TPath_Obj obj = Polyline({{50, 50}, {50, 10}, {10, 10}, {10, 50}, {50, 50}});
    // The order becomes op 3, op 4, op 1, op 2. The loop is cut at another vertex but keeps its
    // direction.
    Obj_Adjust_Start(obj);
    EXPECT_EQ(Op_Starts(obj), (std::vector<TfPt>{{10, 10}, {10, 50}, {50, 50}, {50, 10}}));
    EXPECT_EQ(obj.Ops[0].Kind, okMove);
    EXPECT_EQ(obj.Ops[0].Pt[0], (TfPt{10, 10}));
    EXPECT_EQ(obj.Ops[0].Pt[1], (TfPt{10, 10}));
    EXPECT_TRUE(Is_Chained(obj));
    EXPECT_FALSE(Obj_Is_Open(obj));
}

// The tie rule is the reverse of Obj_Near_Origin_Op, which keeps the first of equal distances, so
// the two can name different points for one object.
TEST(Obj_Adjust_Start, Ties_Go_To_The_Later_Operation)
{
    // (20,0) and (0,20) are both 20 from the origin; op 4 wins over op 3.
    TPath_Obj obj = Polyline({{40, 40}, {40, 30}, {20, 0}, {0, 20}, {0, 40}, {40, 40}});
    Obj_Adjust_Start(obj);
    EXPECT_EQ(obj.Ops[1].Pt[0], (TfPt{0, 20}));
    EXPECT_EQ(obj.Ops[0].Pt[1], (TfPt{0, 20}));
    EXPECT_TRUE(Is_Chained(obj));
}

struct TKeep_Case {
    const char* Name;
    TPath_Obj Obj;
};

TEST(Obj_Adjust_Start, Leaves_Object_Unchanged)
{
    // A nearest vertex at op 2 does not trigger a rotation, although (10,10) is closer than the
    // current start (50,10). An open object has to stay as it is because rotating it would put its
    // last operation before its first with a gap between them.
    const TKeep_Case cases[] = {
        {"nearest is op 1", Polyline({{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}})},
        {"nearest is op 2", Polyline({{50, 10}, {10, 10}, {10, 50}, {50, 50}, {50, 10}})},
        {"open object", Polyline({{50, 50}, {50, 10}, {10, 10}, {10, 50}})},
        {"fewer than three operations", Polyline({{50, 50}, {50, 50}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Works on a copy so that c.Obj remains the reference for the comparisons below.
        TPath_Obj obj = c.Obj;
        Obj_Adjust_Start(obj);
        EXPECT_EQ(Op_Starts(obj), Op_Starts(c.Obj));
        EXPECT_EQ(obj.Ops[0].Pt[1], c.Obj.Ops[0].Pt[1]);
    }
    // With no operations there is no move to update, so the call must return before it touches
    // Ops[0].
    TPath_Obj empty;
    Obj_Adjust_Start(empty);
    EXPECT_TRUE(empty.Ops.empty());
}

TEST(Obj_Adjust_Start, Keeps_Curves_Whole)
{
    // The polyline supplies the move and two lines; the curve becomes op 3 and closes the shape.
    // It starts at (10,10), the nearest vertex, so it has to come first with its control points
    // still in order.
    TPath_Obj obj = Polyline({{50, 50}, {50, 10}, {10, 10}});
    obj.Ops.push_back(Curve_Op({10, 10}, {0, 30}, {30, 60}, {50, 50}));
    Obj_Adjust_Start(obj);
    ASSERT_EQ(obj.Ops.size(), 4u);
    EXPECT_EQ(obj.Ops[1].Kind, okCurve);
    EXPECT_EQ(obj.Ops[1].Pt[2], (TfPt{30, 60}));
    EXPECT_EQ(obj.Ops[2].Pt[0], (TfPt{50, 50}));
    EXPECT_TRUE(Is_Chained(obj));
}

struct TSplit_Case {
    const char* Name;
    TfPt A, B;
    TfPt Mid;
    bool Cut1, Cut2;
};

// Mid divides the line in two: Cut1 tells whether Start to Mid is cut, Cut2 whether Mid to Finish
// is. With 20 to 100 covered, Mid is 20 and just the first part is cut. A covered part touching
// neither end puts Mid at the middle of the line, 50, not at the middle of the covered part, and
// both parts are cut. The offset (0.5, 0.5) counts as near although its distance is 0.707 pt, so
// the tolerance applies to each coordinate separately. When the whole line is covered, the part
// still marked as cut has zero length.
TEST(Split_Covered_Line, Rules)
{
    // Line from (0,0) to (100,0); near means within 0.2 mm (0.567 pt).
    const TSplit_Case cases[] = {
        {"B at end", {20, 0}, {100, 0}, {20, 0}, true, false},
        {"A at end", {100, 0}, {30, 0}, {30, 0}, true, false},
        {"A at start", {0, 0}, {40, 0}, {40, 0}, false, true},
        {"B at start", {40, 0}, {0, 0}, {40, 0}, false, true},
        {"middle part", {30, 0}, {60, 0}, {50, 0}, true, true},
        {"B within 0.2 mm of end", {20, 0}, {100.5f, 0.5f}, {20, 0}, true, false},
        {"B just beyond 0.2 mm", {20, 0}, {100.6f, 0}, {50, 0}, true, true},
        {"whole line: end rule first", {0, 0}, {100, 0}, {0, 0}, true, false},
    };
    const TfPt s{0, 0}, e{100, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCut_Split r = Split_Covered_Line(s, e, c.A, c.B);
        EXPECT_EQ(r.Start, s);
        EXPECT_EQ(r.Finish, e);
        EXPECT_EQ(r.Mid, c.Mid);
        EXPECT_EQ(r.Cut1, c.Cut1);
        EXPECT_EQ(r.Cut2, c.Cut2);
    }
}

}  // namespace
