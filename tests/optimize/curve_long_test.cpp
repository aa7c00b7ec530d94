// SPDX-License-Identifier: AGPL-3.0-or-later
// The curve pass on curves of many flattened points (a curve across a whole
// sheet): the points of such operations are searched sorted, and the marks
// must be those of the plain point-by-point test.
#include "optimize/passes.h"
#include "pass_fixture.h"
#include "reference_passes.h"

#include <gtest/gtest.h>

namespace {

TfPt Mix(TfPt a, TfPt b, float t) { return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t}; }

// One long cubic cut into pieces equal in length of parameter, each piece
// the exact part of the curve (de Casteljau), moved right by shift.
std::unique_ptr<TPath_Obj> Long_Curve(int pieces, float shift)
{
    std::array<TfPt, 4> c{TfPt{50 + shift, 400}, TfPt{350 + shift, 1000}, TfPt{950 + shift, -200},
                          TfPt{1250 + shift, 400}};
    std::vector<TPath_Op> ops{Op_Move(c[0])};
    for (int i = 0; i < pieces; ++i) {
        // Split off the first 1 / (pieces - i) of what is left.
        const float t = 1.0f / static_cast<float>(pieces - i);
        TfPt p01 = Mix(c[0], c[1], t), p12 = Mix(c[1], c[2], t), p23 = Mix(c[2], c[3], t);
        TfPt q0 = Mix(p01, p12, t), q1 = Mix(p12, p23, t), m = Mix(q0, q1, t);
        ops.push_back(Op_Curve(c[0], p01, q0, m));
        c = {m, q1, p23, c[3]};
    }
    return Obj_Of(std::move(ops));
}

std::vector<int> Marks(const TObj_List& list)
{
    std::vector<int> marks;
    for (const auto& obj : list)
        for (const TPath_Op& op : obj->Ops)
            marks.push_back(op.Curve_Mark);
    return marks;
}

struct TLong_Case {
    const char* Name;
    int First, Second;  // pieces of the two objects
    float Shift;        // the second one moved right by this (points)
    int Want;           // mark of the first object's first curve (-1: as the plain test)
};

}  // namespace

TEST(Curve_Long, Sorted_Search_Marks_As_The_Plain_Test)
{
    const TLong_Case cases[] = {
        {"whole along halves", 1, 2, 0, 1},
        {"halves along quarters", 2, 4, 0, 1},
        {"quarters along halves", 4, 2, 0, 2},
        {"within the tolerance", 1, 2, 1.5f, 1},
        {"beyond the tolerance", 1, 2, 6, 0},
        // Some points within the tolerance (2.83 pt) of the other curve, some
        // not: the bands must find exactly the same ones.
        {"at the tolerance", 1, 2, 2.9f, -1},
        {"at the tolerance, many pieces", 8, 3, 2.75f, -1},
    };
    for (const TLong_Case& c : cases) {
        TObj_List fast = List_Of(Long_Curve(c.First, 0), Long_Curve(c.Second, c.Shift));
        // Far above the size from which points are sorted.
        ASSERT_GE(fast[1]->Ops[1].Res_Pts().size(), 256u) << c.Name;
        TObj_List plain = Copy_List(fast);
        TPass_Core core;
        Optimize_Curve(*core, fast, 1);
        Ref_Curve(plain, 1);
        EXPECT_EQ(Marks(fast), Marks(plain)) << c.Name;
        if (c.Want >= 0) {
            EXPECT_EQ(fast[0]->Ops[1].Curve_Mark, c.Want) << c.Name;
        }
    }
}
