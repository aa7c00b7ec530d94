// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/path_core.h"
#include "test_objs.h"

#include <gtest/gtest.h>

namespace {

// The building operations are members of the core; one core per test.
class Path_Build : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse. Core therefore exists
    // before Obj_New is called on it, and Obj, which points back to Core, goes first at the end of
    // a test.
    TPDF_PathCore Core;
    std::unique_ptr<TPath_Obj> Obj = Core.Obj_New();
    TfPt Cur;
};

TEST_F(Path_Build, New_Object_Defaults)
{
    // The core that makes an object enters itself as its Core, while Owner stays null until
    // Objs_Set_Owner gives the object a list.
    EXPECT_EQ(Obj->Core, &Core);
    EXPECT_EQ(Obj->Owner, nullptr);
    EXPECT_TRUE(Obj->Ops.empty());
    EXPECT_EQ(Obj->Clip, 1);
    EXPECT_FALSE(Obj->Has_Stroke);
    EXPECT_EQ(Obj->Stroke_Color, 0u);
    EXPECT_FALSE(Obj->Has_Fill);
    EXPECT_EQ(Obj->Fill_Color, 0x808080u);
    TPath_Op op(okLine);
    EXPECT_EQ(op.Angle, 360);
    EXPECT_EQ(op.Near_Dist, 2147483648.0f);
    // An operation that was never flattened still gives one point at the origin, so a reader of
    // either list finds it non-empty.
    EXPECT_EQ(op.Res_Pts().Vec(), (TfPt_ArrayD{TfPt{}}));
    EXPECT_EQ(op.Div_Pts().Vec(), (TfPt_ArrayD{TfPt{}}));
}

// Cur is passed both as the start point and as the variable that receives the new position.
// Chained calls work this way only if an operation stores its start before the output is written;
// otherwise the line would begin at {20, 10} instead of {10, 10}.
TEST_F(Path_Build, Move_Line_Curve_Thread_The_Current_Point)
{
    Core.Obj_Move_To(Obj.get(), {1, 1}, Cur, {10, 10});
    EXPECT_EQ(Cur, (TfPt{10, 10}));
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 0, {20, 10});
    EXPECT_EQ(Cur, (TfPt{20, 10}));
    Core.Obj_Curve_To(Obj.get(), Cur, Cur, {25, 10}, {30, 15}, {30, 20});
    EXPECT_EQ(Cur, (TfPt{30, 20}));
    ASSERT_EQ(Obj->Ops.size(), 3u);
    EXPECT_EQ(Obj->Ops[0].Kind, okMove);
    // A move stores two points as well: the position it came from in Pt[0] and its target in
    // Pt[1].
    EXPECT_EQ(Obj->Ops[0].Pt[0], (TfPt{1, 1}));
    EXPECT_EQ(Obj->Ops[0].Pt[1], (TfPt{10, 10}));
    EXPECT_EQ(Obj->Ops[1].Kind, okLine);
    EXPECT_EQ(Obj->Ops[1].Pt[0], (TfPt{10, 10}));
    EXPECT_EQ(Obj->Ops[1].Pt[1], (TfPt{20, 10}));
    EXPECT_EQ(Obj->Ops[2].Kind, okCurve);
    EXPECT_EQ(Obj->Ops[2].Pt, (std::array<TfPt, 4>{{{20, 10}, {25, 10}, {30, 15}, {30, 20}}}));
}

// With a null object the calls must also leave the output point alone, so it starts at {7, 7}, a
// value that none of the calls passes in.
TEST_F(Path_Build, Null_Object_Is_Ignored)
{
    TfPt out{7, 7};
    Core.Obj_Move_To(nullptr, {}, out, {1, 1});
    Core.Obj_Line_To(nullptr, {}, out, 1, {1, 1});
    Core.Obj_Curve_To(nullptr, {}, out, {}, {}, {1, 1});
    Core.Obj_Close(nullptr, {}, out);
    Core.Obj_Stroke(nullptr, 1, 2, 3);
    Core.Obj_Fill(nullptr, 1, 2, 3);
    Core.Obj_Paint(nullptr, 0);
    EXPECT_EQ(out, (TfPt{7, 7}));
}

struct TClose_Case {
    const char* Name;
    // The position handed to Obj_Close, which need not be the end of the last line drawn.
    TfPt Cur;
    bool Adds_Line;
};

TEST_F(Path_Build, Close_Adds_A_Line_Unless_Within_0_001)
{
    // The start is {10, 10}. The second case is 0.0009 off in both axes, under the limit of 0.001,
    // and adds nothing. An offset of 0.002 in one axis alone is enough for a closing line, so both
    // axes have to be within the limit.
    const TClose_Case cases[] = {
        {"at start", {10, 10}, false},
        {"just inside in both", {10.0009f, 9.9991f}, false},
        {"off in X", {10.002f, 10}, true},
        {"off in Y", {10, 9.998f}, true},
        {"far", {40, 30}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto obj = Core.Obj_New();
        TfPt cur;
        Core.Obj_Move_To(obj.get(), {}, cur, {10, 10});
        Core.Obj_Line_To(obj.get(), cur, cur, 0, {40, 30});
        // Two operations at this point, the move and one line, so closing leaves either two or
        // three.
        size_t before = obj->Ops.size();
        // The given position counts here, not the end of the path: the path ends at {40, 30}, yet
        // the case at {10, 10} adds no line.
        Core.Obj_Close(obj.get(), c.Cur, cur);
        EXPECT_EQ(cur, (TfPt{10, 10}));  // the subpath start either way
        ASSERT_EQ(obj->Ops.size(), before + (c.Adds_Line ? 1 : 0));
        if (c.Adds_Line) {
            EXPECT_EQ(obj->Ops.back().Kind, okLine);
            EXPECT_EQ(obj->Ops.back().Pt[0], c.Cur);
            EXPECT_EQ(obj->Ops.back().Pt[1], (TfPt{10, 10}));
        }
    }
}

TEST_F(Path_Build, Close_Goes_Back_To_The_Last_Move)
{
    Core.Obj_Move_To(Obj.get(), {}, Cur, {1, 1});
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 0, {5, 1});
    Core.Obj_Move_To(Obj.get(), Cur, Cur, {20, 20});
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 0, {30, 20});
    // The object holds two subpaths. Closing goes from {30, 20} to {20, 20}, the target of the
    // second move, and not to {1, 1}.
    Core.Obj_Close(Obj.get(), Cur, Cur);
    EXPECT_EQ(Cur, (TfPt{20, 20}));
    EXPECT_EQ(Obj->Ops.back().Pt[1], (TfPt{20, 20}));
    // Without any move the subpath start is the origin.
    auto bare = Core.Obj_New();
    TfPt c;
    Core.Obj_Close(bare.get(), {3, 0}, c);
    EXPECT_EQ(c, TfPt{});
    // The closing line from {3, 0} is the sole operation; no move is put in before it.
    ASSERT_EQ(bare->Ops.size(), 1u);
    EXPECT_EQ(bare->Ops[0].Pt[1], TfPt{});
}

// Merging moves the end of the previous line instead of adding an operation. Five calls to
// Obj_Line_To leave three lines: {0, 0} to {30, 0}, then two upright ones, which with the move
// makes four operations.
TEST_F(Path_Build, Line_To_Merges_Straight_Continuations)
{
    Core.Obj_Move_To(Obj.get(), {}, Cur, {0, 0});
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 0.01f, {10, 0});
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 0.01f, {20, 0});   // merged
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 0.01f, {30, 0});   // merged
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 0.01f, {30, 10});  // turns: new line
    // This line runs straight on from the one before, so nothing but the zero tolerance keeps the
    // two apart.
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 0, {30, 20});      // tol 0: never merged
    EXPECT_EQ(Cur, (TfPt{30, 20}));
    ASSERT_EQ(Obj->Ops.size(), 4u);
    EXPECT_EQ(Obj->Ops[1].Pt[0], (TfPt{0, 0}));
    EXPECT_EQ(Obj->Ops[1].Pt[1], (TfPt{30, 0}));
    // One count for each line absorbed, here those to {20, 0} and {30, 0}.
    EXPECT_EQ(Obj->Merge_Count, 2);
}

TEST_F(Path_Build, Line_To_Does_Not_Merge_Into_Move_Or_Curve)
{
    // The first line follows only the move: fewer than two operations.
    Core.Obj_Move_To(Obj.get(), {}, Cur, {0, 0});
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 1, {10, 0});
    EXPECT_EQ(Obj->Ops.size(), 2u);
    // All control points lie on the X axis, so the next line continues the curve exactly. It stays
    // separate because of the kind of the previous operation, not because of its direction.
    Core.Obj_Curve_To(Obj.get(), Cur, Cur, {13, 0}, {16, 0}, {20, 0});
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 1, {30, 0});
    EXPECT_EQ(Obj->Ops.size(), 4u);
    EXPECT_EQ(Obj->Merge_Count, 0);
    // Turning back along the same line is no continuation.
    Core.Obj_Line_To(Obj.get(), Cur, Cur, 1, {25, 0});
    // The previous operation is now a line, from {20, 0} to {30, 0}, so it is the reversed
    // direction that prevents the merge.
    EXPECT_EQ(Obj->Ops.size(), 5u);
}

TEST_F(Path_Build, Stroke_Fill_Paint)
{
    Core.Obj_Stroke(Obj.get(), 0x12, 0x34, 0x56);
    EXPECT_TRUE(Obj->Has_Stroke);
    // The first component goes into the lowest byte and the third into the highest: 0x12, 0x34,
    // 0x56 becomes 0x563412.
    EXPECT_EQ(Obj->Stroke_Color, 0x563412u);
    Core.Obj_Fill(Obj.get(), 255, 0, 128);
    EXPECT_TRUE(Obj->Has_Fill);
    EXPECT_EQ(Obj->Fill_Color, 0x8000FFu);
    // The argument ends up in Clip, which is 1 in a new object, so 0 shows that it was stored.
    Core.Obj_Paint(Obj.get(), 0);
    EXPECT_EQ(Obj->Clip, 0);
}

TEST_F(Path_Build, Split_Makes_One_Object_Per_Subpath)
{
    TPath_Obj src;
    src.Clip = 0;
    src.Has_Stroke = true;
    src.Stroke_Color = 0x112233;
    src.Has_Fill = true;
    src.Fill_Color = 0x445566;
    src.Pen = 3;
    src.Merge_Count = 9;
    src.Ops.push_back(Line_Op({-5, -5}, {-1, -1}));  // before any move: dropped
    src.Ops.push_back(Move_Op({-1, -1}, {0, 0}));
    src.Ops.push_back(Line_Op({0, 0}, {10, 0}));
    src.Ops.push_back(Line_Op({10, 0}, {20, 0}));  // not merged: tol 0
    src.Ops.push_back(Move_Op({20, 0}, {50, 50}));
    src.Ops.push_back(Curve_Op({50, 50}, {60, 50}, {70, 60}, {70, 70}));
    // Taken before the split, to compare the source with afterwards.
    TPath_Obj copy = src;

    TObj_List list;
    list.push_back(Core.Obj_New());  // existing entries stay in front
    Core.Obj_Split(list, src);
    ASSERT_EQ(list.size(), 3u);
    // list[0] is the object that was there before, so the two subpaths are found at 1 and 2.
    const TPath_Obj& a = *list[1];
    const TPath_Obj& b = *list[2];
    // The move and both lines. The lines are collinear, so a merge during the split would leave
    // two operations.
    ASSERT_EQ(a.Ops.size(), 3u);
    EXPECT_EQ(a.Ops[0].Pt[0], (TfPt{-1, -1}));
    EXPECT_EQ(a.Ops[0].Pt[1], (TfPt{0, 0}));
    EXPECT_EQ(a.Ops[2].Pt[1], (TfPt{20, 0}));
    ASSERT_EQ(b.Ops.size(), 2u);
    EXPECT_EQ(b.Ops[1].Kind, okCurve);
    EXPECT_EQ(b.Ops[1].Pt[3], (TfPt{70, 70}));
    for (const TPath_Obj* o : {&a, &b}) {
        EXPECT_EQ(o->Core, &Core);
        EXPECT_EQ(o->Clip, 0);
        EXPECT_TRUE(o->Has_Stroke);
        EXPECT_EQ(o->Stroke_Color, 0x112233u);
        EXPECT_TRUE(o->Has_Fill);
        EXPECT_EQ(o->Fill_Color, 0x445566u);
        EXPECT_EQ(o->Pen, 3);
        // The parts take over colours, clip and pen from the source but not its count of 9, since
        // nothing was merged in building them.
        EXPECT_EQ(o->Merge_Count, 0);
    }
    // The source is left as it was.
    EXPECT_EQ(src.Ops.size(), copy.Ops.size());
    EXPECT_EQ(src.Ops[0].Pt[0], copy.Ops[0].Pt[0]);
}

// Operations ahead of the first move belong to no subpath, so a path made of such operations alone
// leaves the list untouched.
TEST_F(Path_Build, Split_Of_A_Path_Without_Move_Yields_Nothing)
{
    TPath_Obj src;
    src.Ops.push_back(Line_Op({0, 0}, {10, 0}));
    src.Ops.push_back(Curve_Op({10, 0}, {1, 1}, {2, 2}, {3, 3}));
    TObj_List list;
    Core.Obj_Split(list, src);
    EXPECT_TRUE(list.empty());
}

TEST_F(Path_Build, Set_Color_And_Owner_On_Every_Object)
{
    TObj_List list;
    for (int i = 0; i < 3; ++i)
        list.push_back(Core.Obj_New());
    // One filled object among three shows that setting the colours turns the stroke on everywhere
    // but leaves the fill switch alone, even though the fill colour is written to all of them.
    list[1]->Has_Fill = true;
    TPDF_PathCore::Objs_Set_Color(list, 0x0000FF, 0x00FF00);
    // This sets a pointer and moves nothing: the objects stay in the local list although their
    // Owner is now Plts_.
    TPDF_PathCore::Objs_Set_Owner(list, &Core.Plts_);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_TRUE(list[i]->Has_Stroke);
        EXPECT_EQ(list[i]->Stroke_Color, 0x0000FFu);
        EXPECT_EQ(list[i]->Fill_Color, 0x00FF00u);
        EXPECT_EQ(list[i]->Has_Fill, i == 1);  // left as it was
        EXPECT_EQ(list[i]->Owner, &Core.Plts_);
    }
}

}  // namespace
