// SPDX-License-Identifier: AGPL-3.0-or-later
// GP-GL, MPF body, DMPL, plain PLT and TSF command lines.
#include "core/units.h"
#include "out_fixture.h"
#include "output/plot_writers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace out_test;
using ::testing::ElementsAre;

namespace {

// Codes outside the unit table leave distances in points.
constexpr TPlot_Unit Raw = 8;

// The origin of (10, 20) is set afresh for each test, so a writer that subtracts it differs
// visibly from one that measures from the page corner. Tests that are not about the origin set it
// to zero. The writers append to the lines they are given, so a test that loops has to clear them
// between calls.
class PlotWriters : public ::testing::Test {
protected:
    TPlot_Frame frame;
    TStrings lines;
    void SetUp() override { frame.Reg.Origin = {10, 20}; }
};

TEST_F(PlotWriters, GpglWritesVerticalFirstFromTheMarkOrigin)
{
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({30, 30}), Op_Line({30, 30}, {30, 10}, 2),
                              Op_Curve({30, 10}, {40, 10}, {50, 30}, {60, 20})}));
    Fill_List(list, Make_Obj({Op_Curve({100, 100}, {110, 100}, {120, 110}, {130, 120})}));
    lines = {"kept"};
    // The move to (30, 30) becomes 30 - 20 = 10 down, then 30 - 10 = 20 across. The wholly covered
    // line is cut all the same. BZ1 marks a curve that starts at the current point; the second
    // object's curve starts elsewhere and gets BZ0. The earlier line "kept" must survive.
    Write_GPGL(frame, list, lines, Raw);
    EXPECT_THAT(lines, ElementsAre("kept", "M10.0000,20.0000", "D-10.0000,20.0000",
                                   "BZ1,-10.0000,20.0000,-10.0000,30.0000,10.0000,40.0000,0.0000,50.0000",
                                   "BZ0,80.0000,90.0000,80.0000,100.0000,90.0000,110.0000,100.0000,120.0000"));
}

TEST_F(PlotWriters, GpglScalesToTheUnit)
{
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({82, 56})}));
    Write_GPGL(frame, list, lines, pu254);
    // Less the origin, the point is 36 down and 72 across, that is half an inch and one inch: 127
    // and 254 units.
    EXPECT_THAT(lines, ElementsAre("M127.0000,254.0000"));
}

TEST_F(PlotWriters, GpglCurveJoinsWithinAHundredthOfAPoint)
{
    frame.Reg.Origin = {0, 0};
    struct Case {
        float x;
        const char* word;
    };
    // The current point starts at (0, 0) for every call.
    for (Case c : {Case{0, "BZ1"}, Case{0.009f, "BZ1"}, Case{0.011f, "BZ0"}, Case{5, "BZ0"}}) {
        TObj_List list = Make_List({});
        Fill_List(list, Make_Obj({Op_Curve({c.x, 0}, {1, 1}, {2, 1}, {3, 0})}));
        lines.clear();
        Write_GPGL(frame, list, lines, Raw);
        // A curve that does not join gets no move of its own; the word BZ0 alone tells the
        // difference. The check is fatal because the next line reads the first element.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(0, 3), c.word) << c.x;
    }
}

TEST_F(PlotWriters, MpfBodyIsHorizontalFirstFromThePageCorner)
{
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({72, 144}), Op_Line({72, 144}, {36, 0}),
                              Op_Curve({36, 0}, {0, 0}, {0, 72}, {72, 72})}));
    // The origin is still (10, 20) here but must not be subtracted: 72 points give 25.4 mm across
    // and 144 give 50.8 mm down, with x written first.
    Write_MPF_Body(frame, list, lines, puMM);
    EXPECT_THAT(lines, ElementsAre("M25.4000,50.8000", "D12.7000,0.0000",
                                   "BZ1,12.7000,0.0000,0.0000,0.0000,0.0000,25.4000,25.4000,25.4000"));
}

TEST_F(PlotWriters, DmplPenLineNamesTheCutList)
{
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({10, 20})}));
    TObj_List none = Make_List({});

    // All four calls append to the same lines. The half cut selects P0 and the full cut P6, while
    // any other list gets no pen line. The empty list adds nothing, not even its P0, which is why
    // five lines are expected.
    Write_DMPL(frame, list, lrHalf_Cut, lines, 0.05f, Raw);
    Write_DMPL(frame, list, lrFull_Cut, lines, 0.05f, Raw);
    Write_DMPL(frame, list, lrOther, lines, 0.05f, Raw);
    Write_DMPL(frame, none, lrHalf_Cut, lines, 0.05f, Raw);
    EXPECT_THAT(lines, ElementsAre("P0", "U 0,0 ", "P6", "U 0,0 ", "U 0,0 "));
}

TEST_F(PlotWriters, DmplNumberFormats)
{
    frame.Reg.Origin = {0, 0};
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({10.5f, 11.5f}), Op_Line({10.5f, 11.5f}, {2.5f, 3.25f})}));
    Write_DMPL(frame, list, lrOther, lines, 0.05f, Raw);
    frame.Num_Format = nfFloat;
    Write_DMPL(frame, list, lrOther, lines, 0.05f, Raw);
    // Integers round halves to even; "%4.1f" pads to four characters.
    EXPECT_THAT(lines, ElementsAre("U 12,10 ", "D 3,2 ", "U 11.5,10.5 ", "D  3.2, 2.5 "));
}

TEST_F(PlotWriters, CoveredLinesInTheUpDownLanguages)
{
    frame.Reg.Origin = {0, 0};
    TObj_List list = Make_List({});
    // Covered up to its end: cut to the covered part, then lift over it.
    Fill_List(list, Make_Obj({Op_Line({0, 0}, {100, 0}, 4, {60, 0}, {100, 0}),
                              // Covered from its start: lift first.
                              Op_Line({0, 0}, {100, 0}, 5, {0, 0}, {30, 0}),
                              // Covered in the middle only: cut in two halves.
                              Op_Line({0, 0}, {100, 0}, 4, {40, 0}, {60, 0}),
                              // Wholly covered: cut all the same.
                              Op_Line({0, 0}, {100, 0}, 2)}));
    Write_DMPL(frame, list, lrOther, lines, 0.05f, Raw);
    TStrings plt;
    Write_PLT_UD(frame, list, plt, 0.05f, Raw);
    // The first three lines give two commands each and the last gives one. Every line begins at
    // (0, 0) although the pen stands at 100 after the one before, and no lift is written for that
    // jump. Both writers must agree word for word.
    const auto expected = ElementsAre("D 0,60 ", "U 0,100 ", "U 0,30 ", "D 0,100 ", "D 0,50 ", "D 0,100 ",
                                      "D 0,100 ");
    EXPECT_THAT(lines, expected);
    EXPECT_THAT(plt, expected);
}

// Number of points on a DMPL curve line (one comma each).
int Points_Of(const std::string& line)
{
    return static_cast<int>(std::count(line.begin(), line.end(), ','));
}

TEST_F(PlotWriters, DmplCurvePieceCounts)
{
    frame.Reg.Origin = {0, 0};
    struct Case {
        float len_mm, res_mm;
        int pieces;
    };
    // 0.445623 L + 7 within 11..50; re-sampled at the resolution when the
    // pieces come out shorter than it, and 4 when that gives fewer than 3.
    for (Case c : {Case{100, 0.05f, 50}, Case{5, 0.05f, 11}, Case{5, 1, 5}, Case{5, 2.5f, 4}, Case{30, 0.05f, 20}}) {
        // A bent curve; its length is given, so only the count is tested.
        TObj_List list = Make_List({});
        Fill_List(list, Make_Obj({Op_Curve({0, 0}, {0, 40}, {40, 40}, {40, 0}, {}, Mm_To_Pt(c.len_mm))}));
        lines.clear();
        // The fine unit keeps neighbouring points apart after rounding. In whole points some would
        // share a text and be dropped, and the count would no longer show the number of pieces.
        Write_DMPL(frame, list, lrOther, lines, c.res_mm, pu1016);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(0, 2), "D ");
        // A curve of n pieces is written with n + 1 points, since its start is on the line too.
        EXPECT_EQ(Points_Of(lines[0]), c.pieces + 1) << c.len_mm << " mm at " << c.res_mm;
    }
}

TEST_F(PlotWriters, DmplStraightCurveIsOnePiece)
{
    frame.Reg.Origin = {0, 0};
    TObj_List list = Make_List({});
    // With its length of 30 points, about 10.6 mm, the piece formula would give at least 11
    // pieces. Control points on one line bypass it, leaving just the start and the end.
    Fill_List(list, Make_Obj({Op_Curve({0, 0}, {10, 0}, {20, 0}, {30, 0}, {}, 30)}));
    Write_DMPL(frame, list, lrOther, lines, 0.05f, Raw);
    EXPECT_THAT(lines, ElementsAre("D 0,0 0,30 "));
}

TEST_F(PlotWriters, DmplDropsPointsThatRepeatTheText)
{
    frame.Reg.Origin = {0, 0};
    TObj_List list = Make_List({});
    // 50 pieces of a curve 3 points long in whole points: few distinct texts.
    Fill_List(list, Make_Obj({Op_Curve({0, 0}, {0, 3}, {3, 3}, {3, 0}, {}, Mm_To_Pt(100))}));
    Write_DMPL(frame, list, lrOther, lines, 0.05f, Raw);
    ASSERT_EQ(lines.size(), 1u);
    // The curve peaks at three quarters of its control height, 2.25, so the first number never
    // goes above 2. The 51 computed points shrink to 8 distinct texts.
    EXPECT_EQ(lines[0], "D 0,0 1,0 2,0 2,1 2,2 2,3 1,3 0,3 ");
}

TEST_F(PlotWriters, DmplCurveOfOnePointOrNoLength)
{
    frame.Reg.Origin = {0, 0};
    TObj_List list = Make_List({});
    // All points of a tiny curve round to one text: nothing to cut.
    Fill_List(list, Make_Obj({Op_Curve({0, 0}, {0, 0.1f}, {0.1f, 0.1f}, {0.1f, 0}, {}, Mm_To_Pt(5))}));
    // A curve without length goes to its end point once, and the walk goes on.
    Fill_List(list, Make_Obj({Op_Curve({7, 8}, {7, 8}, {7, 8}, {7, 8}, {}, 0), Op_Line({7, 8}, {9, 8})}));
    Write_DMPL(frame, list, lrOther, lines, 0.05f, Raw);
    // The tiny curve leaves no line at all, not even a bare D. The second object gives its end
    // point (7, 8) once, vertical first, and then its line.
    EXPECT_THAT(lines, ElementsAre("D 8,7 ", "D 8,9 "));
}

TEST_F(PlotWriters, PlainPltCurvesFromTheFlattenedPoints)
{
    frame.Reg.Origin = {0, 0};
    TfPt_ArrayD pts;
    // Each point's x equals its index, so the expected text shows directly which points were
    // taken.
    for (int i = 0; i < 12; ++i)
        pts.push_back({static_cast<float>(i), 0});
    struct Case {
        size_t count;
        float param;
        const char* text;
    };
    // The parameter sets the stride through the points: 0.2 takes each one, 0.5 every second and
    // 0.6 every third. The last point must be reached in any case: with 12 points and stride 2
    // index 11 is added after 10, while with 11 points index 10 is already on the stride and is
    // not repeated.
    for (Case c : {Case{12, 0.2f, "D 0,0 0,1 0,2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10 0,11 "},
                   Case{11, 0.5f, "D 0,0 0,2 0,4 0,6 0,8 0,10 "},
                   Case{12, 0.5f, "D 0,0 0,2 0,4 0,6 0,8 0,10 0,11 "},
                   Case{12, 0.6f, "D 0,0 0,3 0,6 0,9 0,11 "}}) {
        TObj_List list = Make_List({});
        TfPt_ArrayD res(pts.begin(), pts.begin() + static_cast<long>(c.count));
        // The control points differ from the flattened ones, so a writer that used them would show
        // up in the text.
        Fill_List(list, Make_Obj({Op_Move({0, 0}), Op_Curve({0, 0}, {1, 1}, {2, 1}, {3, 0}, res)}));
        lines.clear();
        Write_PLT_UD(frame, list, lines, c.param, Raw);
        EXPECT_THAT(lines, ElementsAre("U 0,0 ", c.text)) << c.count << " points at " << c.param;
    }
}

TEST_F(PlotWriters, TsfPassesByColour)
{
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({51, 204}), Op_Line({51, 204}, {102, 204})}, 0x0000FF));
    // The colour's low byte is red, so 0x00FFFF is written as 255;255;0. This object appears in
    // both passes, as group 1002 and again as 2003.
    Fill_List(list, Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {72, 0}),
                              Op_Curve({72, 0}, {72, 72}, {144, 72}, {144, 144})},
                             0x00FFFF));
    Fill_List(list, Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {72, 0})}, 0xFF0000));
    Write_TSF(frame, list, lines, pu500);
    // Coordinates are x first from the page corner: 51 points at 500 per inch give 354, and 204
    // give 1417. The number after the 1000 or 2000 runs on across the passes. The object in
    // 0xFF0000 appears in neither pass and uses up no number. The extra spaces in the second pass
    // are part of the expected text.
    EXPECT_THAT(lines, ElementsAre("", "<BegGroup: DrawCommands>", "",
                                   "<BegGroup: Family_1001>", "<DrawPolygon: 2;255;0;0;354;1417;708;1417>",
                                   "<EndGroup: Family_1001>",
                                   "<BegGroup: Family_1002>", "<DrawPolygon: 2;255;255;0;0;0;500;0>",
                                   "<DrawBezier: 255;255;0;500;0;500;500;1000;500;1000;1000>",
                                   "<EndGroup: Family_1002>",
                                   "<BegGroup: Family_2003>", " <DrawPolygon: 2; 255;255;0;0;0;500;0>",
                                   " <DrawBezier:     255;255;0;500;0;500;500;1000;500;1000;1000>",
                                   "<EndGroup: Family_2003>",
                                   "", "<EndGroup: DrawCommands>"));

    // The group counter starts again with every call.
    TStrings again;
    Write_TSF(frame, list, again, pu500);
    EXPECT_EQ(again, lines);
}

TEST_F(PlotWriters, TsfObjectWithoutOperationsStillGetsItsGroup)
{
    TObj_List list = Make_List({});
    // The red object belongs to the first pass alone, so a single empty pair of group lines is
    // expected and no 2000 group.
    Fill_List(list, Make_Obj({}, 0x0000FF));
    Write_TSF(frame, list, lines, pu500);
    EXPECT_THAT(lines, ElementsAre("", "<BegGroup: DrawCommands>", "", "<BegGroup: Family_1001>",
                                   "<EndGroup: Family_1001>", "", "<EndGroup: DrawCommands>"));
}

}  // namespace
