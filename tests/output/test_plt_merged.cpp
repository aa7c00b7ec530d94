// SPDX-License-Identifier: AGPL-3.0-or-later
// The merged-run PLT writer and its point run and line helpers.
#include "out_fixture.h"
#include "output/save_plot.h"
#include "output/writer_plt_merged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace out_test;
using ::testing::ElementsAre;

namespace {

class PltMerged : public ::testing::Test {
protected:
    TStrings lines;
    TTarvex_Options opt = [] {
        TTarvex_Options o = Tarvex_Options_Default();
        o.Dpi = 72;  // one unit per point
        o.Curve_Fidelity = 99;
        return o;
    }();
};

TEST(TarvexFidelity, FromTheCurveResolution)
{
    EXPECT_NEAR(Tarvex_Fidelity(0.05f), 99.3642, 1e-6);
    EXPECT_EQ(Tarvex_Fidelity(2), 50);
    EXPECT_EQ(Tarvex_Fidelity(0.01f), 100);
}

TEST(TarvexOptions, Defaults)
{
    TTarvex_Options o = Tarvex_Options_Default();
    EXPECT_EQ(o.Dpi, 1016);
    EXPECT_EQ(o.Header, "");
    EXPECT_EQ(o.Ref_Box, TfRect{});
    EXPECT_EQ(o.Curve_Fidelity, 0);
    EXPECT_EQ(o.Min_Dist, 0);
    EXPECT_EQ(o.Num_Format, 0);
}

TEST_F(PltMerged, ObjectIsOnePenUpAndOneThinnedPenDownRun)
{
    TObj_List list = Make_List({});
    // Collinear points of a run thin out to its ends; covered lines (mark 4)
    // are written whole.
    Fill_List(list, Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {10, 0}), Op_Line({10, 0}, {20, 0}, 4, {15, 0}, {20, 0}),
                              Op_Line({20, 0}, {30, 0}), Op_Line({30, 0}, {30, 10})}));
    Fill_List(list, Make_Obj({Op_Move({5, 5})}));
    Write_PLT_Tarvex(list, lines, opt);
    // The vertical axis points up; the run starts after the pen-up point.
    EXPECT_THAT(lines, ElementsAre(";", "PU0,0;", "PD10,0,30,0,30,-10;", "PU5,-5;"));
}

TEST_F(PltMerged, PointsInDotsWithTheAxisTurnedUp)
{
    opt.Dpi = 1016;
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({0, 100}), Op_Line({0, 100}, {72, 100})}));
    Write_PLT_Tarvex(list, lines, opt);
    EXPECT_THAT(lines, ElementsAre(";", "PU0,-1411;", "PD1016,-1411;"));

    // The reference box bottom shifts the flip; one decimal when asked.
    opt.Ref_Box.Bottom = 100;
    opt.Num_Format = 1;
    opt.Header = "IN";
    lines.clear();
    Write_PLT_Tarvex(list, lines, opt);
    EXPECT_THAT(lines, ElementsAre("IN;", "PU0.0,0.0;", "PD1016.0,0.0;"));
}

TEST_F(PltMerged, PenUpMovesInARowShareALine)
{
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({10, 20}), Op_Move({30, 40}), Op_Line({30, 40}, {31, 40})}));
    Write_PLT_Tarvex(list, lines, opt);
    EXPECT_THAT(lines, ElementsAre(";", "PU10,-20;,30,-40;", "PD31,-40;"));
}

TEST_F(PltMerged, MinimumDistanceDropsClosePoints)
{
    opt.Min_Dist = 2;
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {10, 0}), Op_Line({10, 0}, {11, 5}),
                              Op_Line({11, 5}, {20, 20})}));
    // (11, -5) comes after (10, 0) at more than 2 and stays; a point 1 away
    // would not.
    Write_PLT_Tarvex(list, lines, opt);
    EXPECT_THAT(lines, ElementsAre(";", "PU0,0;", "PD10,0,11,-5,20,-20;"));
    lines.clear();
    TObj_List close = Make_List({});
    Fill_List(close, Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {10, 0}), Op_Line({10, 0}, {11, 0}),
                               Op_Line({11, 0}, {11, 9})}));
    Write_PLT_Tarvex(close, lines, opt);
    EXPECT_THAT(lines, ElementsAre(";", "PU0,0;", "PD10,0,11,-9;"));
}

TEST_F(PltMerged, CurvesAreCutByArcLength)
{
    TObj_List list = Make_List({});
    // A straight curve of 40 units needs 2 pieces plus 40 div 20 = 4: its
    // points (thinned away again) lie 10 units apart; a bend keeps them.
    Fill_List(list, Make_Obj({Op_Move({0, 0}), Op_Curve({0, 0}, {1, 0}, {2, 0}, {40, 0}), Op_Line({40, 0}, {40, 30})}));
    Write_PLT_Tarvex(list, lines, opt);
    EXPECT_THAT(lines, ElementsAre(";", "PU0,0;", "PD0,0,40,0,40,-30;"));
}

TEST_F(PltMerged, ZeroLengthCurveAddsItsEndOnce)
{
    TObj_List list = Make_List({});
    // Cut into pieces, its equal points would survive the thinning as the
    // two ends of the run.
    Fill_List(list, Make_Obj({Op_Move({0, 0}), Op_Curve({5, 0}, {5, 0}, {5, 0}, {5, 0})}));
    Fill_List(list, Make_Obj({Op_Move({0, 0}), Op_Curve({5, 0}, {5, 0}, {5, 0}, {5, 0}), Op_Line({5, 0}, {5, 7})}));
    Write_PLT_Tarvex(list, lines, opt);
    EXPECT_THAT(lines, ElementsAre(";", "PU0,0;", "PD5,0;", "PU0,0;", "PD5,0,5,-7;"));
}

TEST(ObjPts, AddGetAndSimplify)
{
    TObj_Pts run;
    run.ObjPts_Add({0, 0}, 0);
    run.ObjPts_Add({0, 0}, 0);  // no minimum distance: kept
    EXPECT_EQ(run.ObjPts_Count(), 2);
    EXPECT_EQ(run.ObjPts_Get(2), nullptr);
    EXPECT_EQ(run.ObjPts_Get(-1), nullptr);
    run.ObjPts_Simplify(1);  // two points are never thinned
    EXPECT_EQ(run.ObjPts_Count(), 2);
    run.ObjPts_Add({10, 0.5f}, 0);
    run.ObjPts_Add({20, 0}, 0);
    run.ObjPts_Simplify(1);
    EXPECT_EQ(run.ObjPts_Count(), 2);
    EXPECT_EQ(*run.ObjPts_Get(1), (TfPt{20, 0}));
    run.ObjPts_Clear();
    EXPECT_EQ(run.ObjPts_Count(), 0);
}

TEST(OPlt, CommandsMergeUntilTheWordChanges)
{
    TOPlt p;
    p.OPlt_Reset();
    EXPECT_THAT(p.Lines, ElementsAre(""));
    p.OPlt_Cmd("PU", "1,2;");
    p.OPlt_Cmd(" pu ", "3,4;");
    p.OPlt_Cmd("PD", "5,6");
    EXPECT_THAT(p.Lines, ElementsAre("PU1,2;,3,4;", "PD5,6"));
    EXPECT_EQ(p.Last_Cmd, "PD");

    TStrings out{"before"};
    p.Lines.push_back("   ");
    p.OPlt_Copy(out);
    EXPECT_THAT(out, ElementsAre("before", "PU1,2;,3,4;", "PD5,6;"));
    EXPECT_TRUE(p.Lines.empty());
}

TEST(OPlt, FlushWritesTheRunAndMarksItDone)
{
    TOPlt p;
    p.OPlt_Reset();
    TObj_Pts run;
    p.OPlt_Flush(run, 0);  // empty: nothing
    EXPECT_THAT(p.Lines, ElementsAre(""));
    run.ObjPts_Add({1.5f, -2.5f}, 0);
    p.OPlt_Flush(run, 0);
    EXPECT_THAT(p.Lines, ElementsAre("", "PD2,-2;"));
    EXPECT_EQ(p.Last_Cmd, "Done");
    EXPECT_EQ(run.ObjPts_Count(), 0);
}

TEST(RenderPlotTarvex, WholeFileWithMarksInCornerOrder)
{
    TPDF_PathCore core;
    TStrings lines;
    // Marks listed left-top, right-top, right-bottom, left-bottom.
    for (TfPt c : {TfPt{10, 10}, TfPt{90, 10}, TfPt{90, 90}, TfPt{10, 90}}) {
        auto m = Make_Obj({Op_Move(c)});
        m->Center = c;
        core.Regs_.push_back(std::move(m));
    }
    Fill_List(core.ObjFs_, Make_Obj({Op_Move({0, 72}), Op_Line({0, 72}, {72, 72})}));
    Render_Plot(core, ofPLT_Tarvex, lines, 0, 0.05f, pu1016);
    EXPECT_THAT(lines, ElementsAre("IN;PA;SP1;SP1", ";", "PU1270,-1270;", "PU141,-1270;", "PU141,-141;",
                                   "PU1270,-141;", ";", "PU0,-1016;", "PD1016,-1016;", "PG"));
}

}  // namespace
