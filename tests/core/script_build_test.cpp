// SPDX-License-Identifier: AGPL-3.0-or-later
// Script lines to path objects: one object per subpath, colours and paint
// flag shared by the subpaths, current point carried between paths.
#include "convert/script_reader.h"

#include "script_lines.h"

#include <gtest/gtest.h>

using namespace script_lines;

namespace {

class Build_From_Script_Test : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TObj_List list;

    void Build(const TStrings& lines) { Build_From_Script(core, list, lines); }
};

TEST_F(Build_From_Script_Test, TwoSubpathsInOneBlockShareColours)
{
    Build({Begin(), Move(10, 10), Line(20, 10), Line(20, 20), Close(), Move(50, 50), Line(60, 60),
           Stroke_Style("FF0000"), Fill_Style("0000FF"), Stroke()});
    ASSERT_EQ(list.size(), 2u);
    for (const auto& obj : list) {
        EXPECT_TRUE(obj->Has_Stroke);
        EXPECT_EQ(obj->Stroke_Color, 0x0000FFu);  // red in the low byte
        EXPECT_TRUE(obj->Has_Fill);
        EXPECT_EQ(obj->Fill_Color, 0xFF0000u);
        EXPECT_EQ(obj->Clip, 0);
        ASSERT_FALSE(obj->Ops.empty());
        EXPECT_EQ(obj->Ops.front().Kind, okMove);
    }
    const auto& first = list[0]->Ops;
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first.back().Kind, okLine);
    EXPECT_EQ(first.back().Pt[0], (TfPt{20, 20}));
    EXPECT_EQ(first.back().Pt[1], (TfPt{10, 10}));
    ASSERT_EQ(list[1]->Ops.size(), 2u);
    EXPECT_EQ(list[1]->Ops[1].Pt[1], (TfPt{60, 60}));
}

TEST_F(Build_From_Script_Test, CloseAtStartAddsNoLine)
{
    Build({Begin(), Move(10, 10), Line(20, 10), Line(10.0005f, 10), Close(), Stroke_Style("000000"), Stroke()});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Ops.size(), 3u);
}

TEST_F(Build_From_Script_Test, PaintWithoutMarkerLeavesClip)
{
    Build({Begin(), Move(0, 0), Line(5, 5), Stroke_Style("000000"), Clip_Stroke()});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Clip, 1);
}

TEST_F(Build_From_Script_Test, CommandsBeforeFirstBeginPathBuildNothing)
{
    Build({Move(1, 1), Line(2, 2), Stroke_Style("000000"), Stroke()});
    EXPECT_TRUE(list.empty());

    Build({Move(1, 1), Line(2, 2), Begin(), Line(9, 9), Stroke()});
    // The lone line has no move to start a subpath.
    EXPECT_TRUE(list.empty());
}

TEST_F(Build_From_Script_Test, CurrentPointCarriesIntoNextPath)
{
    Build({Begin(), Move(1, 1), Line(5, 6), Stroke(), Begin(), Move(30, 40),
           Curve(31, 41, 32, 42, 33, 43), Stroke()});
    ASSERT_EQ(list.size(), 2u);
    const TPath_Op& move = list[1]->Ops[0];
    EXPECT_EQ(move.Pt[0], (TfPt{5, 6}));
    EXPECT_EQ(move.Pt[1], (TfPt{30, 40}));
    const TPath_Op& curve = list[1]->Ops[1];
    EXPECT_EQ(curve.Kind, okCurve);
    EXPECT_EQ(curve.Pt[0], (TfPt{30, 40}));
    EXPECT_EQ(curve.Pt[1], (TfPt{31, 41}));
    EXPECT_EQ(curve.Pt[2], (TfPt{32, 42}));
    EXPECT_EQ(curve.Pt[3], (TfPt{33, 43}));
}

TEST_F(Build_From_Script_Test, LinesAreNeverMerged)
{
    Build({Begin(), Move(0, 0), Line(10, 0), Line(20, 0), Line(30, 0), Stroke()});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Ops.size(), 4u);
    EXPECT_EQ(list[0]->Merge_Count, 0);
}

TEST_F(Build_From_Script_Test, BadLinesAreSkippedAndTheRestBuilds)
{
    Build({"<html>", Begin(), Move(0, 0), "ctx.lineTo(nan,1);", "ctx.lineTo(3,4,5);", "ctx.lineTo(1x,1);", Line(10, 0),
           "ctx.strokeStyle = \"#XYZ\";", Stroke_Style("00FF00"), "ctx.setLineDash([]);", Stroke()});
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0]->Ops.size(), 2u);
    EXPECT_EQ(list[0]->Ops[1].Pt[1], (TfPt{10, 0}));
    EXPECT_TRUE(core.Page_Faults.empty());
}

// A point beyond the coordinate limit takes its whole path with it: joining
// its neighbours would cut a line nobody drew. The paths around it build,
// and one fault line counts the dropped paths.
TEST_F(Build_From_Script_Test, PathWithAPointBeyondTheLimitIsDroppedWhole)
{
    const std::string beyond[] = {"ctx.lineTo(1e39,1);", "ctx.lineTo(1,-100001);", "ctx.lineTo(" + std::string(400, '7') + ",1);",
                                  "ctx.bezierCurveTo(1,1,2,2,3,1e6);", "ctx.moveTo(2e5,0);"};
    for (const std::string& bad : beyond) {
        SCOPED_TRACE(bad);
        list.clear();
        core.Page_Faults.clear();
        Build({Begin(), Move(0, 0), Line(10, 0), Stroke(),                    // kept
               Begin(), Move(0, 20), Line(5, 20), bad, Line(10, 20), Stroke(),  // dropped
               Begin(), Move(0, 40), bad, Line(10, 40), Stroke(),               // dropped
               Begin(), Move(0, 60), Line(10, 60), Stroke()});                  // kept
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0]->Ops[0].Pt[1].Y, 0);
        EXPECT_EQ(list[1]->Ops[0].Pt[1].Y, 60);
        ASSERT_EQ(core.Page_Faults.size(), 1u);
        EXPECT_EQ(core.Page_Faults[0], "2 paths dropped, a coordinate beyond 100000 pt");
    }
}

// A single outline is not copied through the split; it must come out the
// same as the split would make it.
TEST_F(Build_From_Script_Test, SingleOutlineSameAsSplit)
{
    const TStrings script{Begin(), Move(1, 2), Line(5, 2), Curve(6, 2, 7, 3, 7, 4), Close(),
                          Stroke_Style("102030"), Fill_Style("405060"), Fill(), Stroke()};
    Build(script);
    ASSERT_EQ(list.size(), 1u);

    auto whole = core.Obj_New();
    TfPt c{};
    core.Obj_Move_To(whole.get(), c, c, {1, 2});
    core.Obj_Line_To(whole.get(), c, c, 0, {5, 2});
    core.Obj_Curve_To(whole.get(), c, c, {6, 2}, {7, 3}, {7, 4});
    core.Obj_Close(whole.get(), c, c);
    core.Obj_Stroke(whole.get(), 0x10, 0x20, 0x30);
    core.Obj_Fill(whole.get(), 0x40, 0x50, 0x60);
    core.Obj_Paint(whole.get(), 0);
    TObj_List split;
    core.Obj_Split(split, *whole);
    ASSERT_EQ(split.size(), 1u);

    const TPath_Obj& a = *list[0];
    const TPath_Obj& b = *split[0];
    EXPECT_EQ(a.Core, b.Core);
    EXPECT_EQ(a.Clip, b.Clip);
    EXPECT_EQ(a.Has_Stroke, b.Has_Stroke);
    EXPECT_EQ(a.Stroke_Color, b.Stroke_Color);
    EXPECT_EQ(a.Has_Fill, b.Has_Fill);
    EXPECT_EQ(a.Fill_Color, b.Fill_Color);
    EXPECT_EQ(a.Merge_Count, b.Merge_Count);
    ASSERT_EQ(a.Ops.size(), b.Ops.size());
    for (std::size_t i = 0; i < a.Ops.size(); ++i) {
        EXPECT_EQ(a.Ops[i].Kind, b.Ops[i].Kind) << i;
        EXPECT_EQ(a.Ops[i].Pt, b.Ops[i].Pt) << i;
    }
}

TEST_F(Build_From_Script_Test, ScriptWithoutDrawingYieldsNothing)
{
    Build({});
    Build({"ctx.save();", "ctx.restore();"});
    Build({Begin(), Stroke()});
    EXPECT_TRUE(list.empty());
}

TEST_F(Build_From_Script_Test, AppendsToList)
{
    Build({Begin(), Move(0, 0), Line(1, 1), Stroke()});
    Build({Begin(), Move(5, 5), Line(6, 6), Stroke()});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->Ops[0].Pt[1], (TfPt{5, 5}));
}

}  // namespace
