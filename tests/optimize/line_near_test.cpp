// SPDX-License-Identifier: AGPL-3.0-or-later
// Adjacent lines, the neighbour search and near objects.
#include "core/units.h"
#include "optimize/line_marks.h"
#include "optimize/near_pass.h"
#include "optimize/neighbors.h"
#include "optimize/passes.h"
#include "pass_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The Near_Dist of an operation that has not been measured. It is a power of two and so exact as a
// float, which lets the tests compare with == instead of a margin.
constexpr float kFar = 2147483648.0f;
// About 2.8346 points. Coordinates here are in points while the tolerances given to the passes are
// in millimetres, so a gap meant in millimetres has to be converted.
const float kMm = Mm_To_Pt(1);

bool Ends_With(const std::string& s, const std::string& tail)
{
    // The size is tested first because the unsigned difference would wrap around for a string
    // shorter than its tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Moves are left out, so a rectangle gives four marks, one for each side in drawing order.
std::vector<int> Marks_Of(const TPath_Obj& obj)
{
    std::vector<int> m;
    for (const TPath_Op& op : obj.Ops)
        if (op.Kind == okLine) m.push_back(op.Line_Mark);
    return m;
}

// The line operation of a single segment.
const TPath_Op& Line_Of(const TObj_List& list, size_t i) { return list[i]->Ops[1]; }

struct TCompare_Case {
    const char* Name;
    TfSeg A, B;
    // 1 is the same line in either direction, 2 is A inside B, 3 is B inside A. 4 and 5 are
    // partial overlaps, at the greater and the lesser end of A, and 0 is no match.
    int Mark;
    // Given from the lesser to the greater coordinate whichever way the lines run: A from 100 to 0
    // and B from 150 to 60 share 60 to 100.
    TfSeg Shared;  // for marks 4 and 5
};
// Parameters print by name (their padding bytes would be read otherwise).
void PrintTo(const TCompare_Case& c, std::ostream* os) { *os << c.Name; }


class Compare_Ops_Test : public ::testing::TestWithParam<TCompare_Case> {};

TEST_P(Compare_Ops_Test, GivesTheMark)
{
    const TCompare_Case& c = GetParam();
    // Starts away from zero, so the checks for the other marks prove that Compare_Ops resets the
    // segment even when it finds no overlap.
    TfSeg seg{{1, 1}, {1, 1}};
    int r = Compare_Ops(Op_Line(c.A.A, c.A.B), Op_Line(c.B.A, c.B.B), 0.2f, seg);
    EXPECT_EQ(r, c.Mark);
    if (r == 4 || r == 5) {
        EXPECT_FLOAT_EQ(seg.A.X, c.Shared.A.X);
        EXPECT_FLOAT_EQ(seg.A.Y, c.Shared.A.Y);
        EXPECT_FLOAT_EQ(seg.B.X, c.Shared.B.X);
        EXPECT_FLOAT_EQ(seg.B.Y, c.Shared.B.Y);
    } else {
        EXPECT_EQ(seg.A, TfPt{});
        EXPECT_EQ(seg.B, TfPt{});
    }
}

// The tolerance of 0.2 mm is about 0.567 pt. In SameWithinWindow the ends are 0.5 pt off on each
// axis, which passes although their distance is 0.71 pt. In OverlapBelowTolerance the shared part
// is 0.2 pt, or 0.07 mm, too short to be marked.
INSTANTIATE_TEST_SUITE_P(
    Cases, Compare_Ops_Test,
    ::testing::Values(
        TCompare_Case{"Same", {{0, 0}, {100, 0}}, {{0, 0}, {100, 0}}, 1, {}},
        TCompare_Case{"SameReversed", {{0, 0}, {100, 50}}, {{100, 50}, {0, 0}}, 1, {}},
        TCompare_Case{"SameWithinWindow", {{0, 0}, {100, 0}}, {{0.5f, 0.5f}, {100.5f, -0.5f}}, 1, {}},
        TCompare_Case{"AInsideB", {{20, 10}, {40, 20}}, {{0, 0}, {100, 50}}, 2, {}},
        TCompare_Case{"BInsideA", {{0, 0}, {100, 0}}, {{60, 0}, {0, 0}}, 3, {}},
        TCompare_Case{"AOverlapsAtGreaterEnd", {{100, 0}, {0, 0}}, {{150, 0}, {60, 0}}, 4, {{60, 0}, {100, 0}}},
        TCompare_Case{"BOverlapsAtLesserEnd", {{50, 0}, {150, 0}}, {{0, 0}, {100, 0}}, 5, {{50, 0}, {100, 0}}},
        TCompare_Case{"VerticalOverlap", {{5, 0}, {5, 100}}, {{5, 60}, {5, 160}}, 4, {{5, 60}, {5, 100}}},
        TCompare_Case{"OverlapBelowTolerance", {{0, 0}, {100, 0}}, {{99.8f, 0}, {200, 0}}, 0, {}},
        TCompare_Case{"CornerTouch", {{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}, 0, {}},
        TCompare_Case{"ParallelOneMmApart", {{0, 0}, {100, 0}}, {{0, kMm}, {100, kMm}}, 0, {}},
        TCompare_Case{"EndToEnd", {{0, 0}, {100, 0}}, {{100, 0}, {200, 0}}, 0, {}},
        // A line starting away from the other is not compared further.
        TCompare_Case{"StartsOffTheOther", {{0, 0}, {100, 0}}, {{60, 0}, {30, 0}}, 0, {}},
        // Mirrored lines (slopes 0.5 and -0.5) sharing an end are not collinear.
        TCompare_Case{"Mirrored", {{0, 0}, {10, 5}}, {{0, 0}, {10, -5}}, 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

class Line_Pass : public ::testing::Test {
protected:
    std::string Run(TObj_List& list, float tol = 0.2f)
    {
        // Tests call Run more than once on the same core. Without the clearing, at(0) would return
        // the report of the first run again.
        core_.Clear();
        Optimize_Line(*core_, list, tol);
        return core_.Lines().at(0);
    }
    TPass_Core core_;
};

TEST_F(Line_Pass, SharedEdgeIsMarkedOnTheFirstRectangleOnly)
{
    // The left side of Rect runs against the right side of the first square, that of the polygon
    // runs along with it. In the polygon it is also the first line and not the last.
    for (bool ccw : {false, true}) {
        auto right = ccw ? Poly({{100, 0}, {100, 100}, {200, 100}, {200, 0}}, true) : Rect(100, 0, 200, 100);
        TObj_List list = List_Of(Rect(0, 0, 100, 100), std::move(right));
        std::string line = Run(list);
        // Sides: top, right, bottom, left (clockwise from the top-left).
        EXPECT_EQ(Marks_Of(*list[0]), (std::vector<int>{0, 1, 0, 0})) << ccw;
        EXPECT_EQ(Marks_Of(*list[1]), (std::vector<int>{0, 0, 0, 0})) << ccw;
        // The one touching pair is counted from both of its objects, hence 2.
        EXPECT_TRUE(Ends_With(line, " ms ) / Total #2")) << line;
    }
}

TEST_F(Line_Pass, ShortLineInsideLongOneIsTheMarkedOne)
{
    for (bool short_first : {true, false}) {
        // The lines share their start, so the long one starts on the short.
        auto shrt = Segment({0, 0}, {60, 0});
        auto lng = Segment({0, 0}, {100, 0});
        TObj_List list = short_first ? List_Of(std::move(shrt), std::move(lng)) : List_Of(std::move(lng), std::move(shrt));
        Run(list);
        size_t s = short_first ? 0 : 1;
        // The short line carries the mark in both orders; the value tells from which line it was
        // found. 2 comes from comparing the short line with the long one, 3 from comparing the
        // long line with the short one, written to the short one.
        EXPECT_EQ(Line_Of(list, s).Line_Mark, short_first ? 2 : 3);
        EXPECT_EQ(Line_Of(list, 1 - s).Line_Mark, 0);
    }
}

TEST_F(Line_Pass, CollinearOverlapMarksOneLineWithTheSharedPart)
{
    // Ten millimetres are about 28.35 pt, so the second line starts at 71.65 and the shared part
    // runs from there to 100.
    float ten = Mm_To_Pt(10);
    TObj_List list = List_Of(Segment({0, 0}, {100, 0}), Segment({100 - ten, 0}, {200, 0}));
    Run(list);
    const TPath_Op& a = Line_Of(list, 0);
    const TPath_Op& b = Line_Of(list, 1);
    // The second line starts on the first, so the first gets 5 from it.
    EXPECT_EQ(a.Line_Mark, 5);
    EXPECT_EQ(b.Line_Mark, 0);
    const TPath_Op& m = a;
    EXPECT_NEAR(Pt_Dist(m.Mark_A, m.Mark_B), ten, 1e-3);
    EXPECT_FLOAT_EQ(m.Mark_A.X, 100 - ten);
    EXPECT_FLOAT_EQ(m.Mark_B.X, 100);

    // The overlap here is 0.1 pt, about 0.035 mm and well below the tolerance of 0.2 mm.
    TObj_List tiny = List_Of(Segment({0, 0}, {100, 0}), Segment({99.9f, 0}, {200, 0}));
    Run(tiny);
    EXPECT_EQ(Line_Of(tiny, 0).Line_Mark + Line_Of(tiny, 1).Line_Mark, 0);
}

TEST_F(Line_Pass, NeighboursWithoutSharedLinesGetNoMark)
{
    // The upright line touches both horizontal ones, at y 0 and at 1 mm. These two pairs, each
    // counted from both sides, make the total of 4 even though no line is marked.
    TObj_List list = List_Of(Segment({0, 0}, {100, 0}), Segment({100, 0}, {100, 100}),
                             Segment({0, kMm}, {100, kMm}));
    std::string line = Run(list);
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(Line_Of(list, i).Line_Mark, 0) << i;
    EXPECT_TRUE(Ends_With(line, "Total #4")) << line;  // the parallels are not neighbours
}

TEST_F(Line_Pass, ObjectsApartReportNotFound)
{
    // The gap of 10 pt is far beyond the tolerance, so there is no pair to count and the report
    // ends without a total.
    TObj_List list = List_Of(Rect(0, 0, 10, 10), Rect(20, 0, 30, 10));
    std::string line = Run(list);
    EXPECT_EQ(line.rfind("  Optimize Line (", 0), 0u) << line;
    EXPECT_TRUE(Ends_With(line, " ms ) / Not Found")) << line;
}

TEST(Mark_Neighbors_Test, FlagsExactlyTheBoxesWithinTheGrownBox)
{
    const float g = Mm_To_Pt(1);
    TObj_List list = List_Of(Rect(0, 0, 10, 10),
                             Rect(10 + g, 0, 20, 10),          // touches the grown box
                             Rect(10 + 2 * g, 20, 30, 30),     // beyond it
                             Rect(-5, -5, 15, 15));            // encloses the pivot
    // Both flags are set beforehand: the search has to clear what an earlier one left, on the
    // pivot as well as on a box out of reach.
    list[2]->Nearby = true;
    list[0]->Nearby = true;
    EXPECT_EQ(Mark_Neighbors(list, 0, 1), 2);
    EXPECT_FALSE(list[0]->Nearby);
    EXPECT_TRUE(list[1]->Nearby);
    EXPECT_FALSE(list[2]->Nearby);
    EXPECT_TRUE(list[3]->Nearby);

    EXPECT_EQ(Mark_Neighbors(list, 4, 1), 0);  // invalid: flags stay
    EXPECT_EQ(Mark_Neighbors(list, -1, 1), 0);
    // Still the flag from the search around object 0. After an invalid index the flags therefore
    // say nothing about that call, and the returned 0 is what counts.
    EXPECT_TRUE(list[1]->Nearby);
}

TEST(Mark_Neighbors_Test, FinderAgreesCallByCall)
{
    TObj_List list = List_Of(Rect(0, 0, 10, 10), Rect(12, 0, 20, 10), Rect(0, 12, 10, 20), Rect(-100, -100, 100, 100),
                             Segment({5, 5}, {5, 5}), Obj_Of({}));
    // The finder gets a list of its own, so the flags it sets cannot be mistaken for those of
    // Mark_Neighbors.
    TObj_List copy = Copy_List(list);
    TNeighbor_Finder finder(copy);
    std::vector<int> near;
    // The pivots jump about and 0 comes twice, so flags left by one search would show in the next.
    // Object 4 is a single point and object 5 has no operations.
    for (int i : {0, 3, 1, 5, 4, 2, 0})
        for (float tol : {0.0f, 1.0f, 10.0f}) {
            int n = Mark_Neighbors(list, i, tol);
            EXPECT_EQ(finder.Find(i, tol, near), n);
            EXPECT_EQ(static_cast<int>(near.size()), n);
            for (size_t j = 0; j < list.size(); ++j) EXPECT_EQ(copy[j]->Nearby, list[j]->Nearby) << i << " " << j;
        }
}

TEST(Near_Op_Test, MeasuresToTheOperationWithTheNearestMiddle)
{
    // The first and the third line have equally near middles: the first
    // one counts, although the third comes closer.
    auto other = Poly({{0, 10}, {100, 10}, {100, -15}, {0, -5}}, false);
    TPath_Op op = Obj_Of({Op_Move({0, 0}), Op_Line({0, 0}, {100, 0})})->Ops[1];
    Near_Op(op, *other);
    // The middles of the first and third line are both 10 from (50, 0), that of the second about
    // 50. The third line comes within 5 at its end, yet the result is 10.
    EXPECT_FLOAT_EQ(op.Near_Dist, 10);
    Near_Op(op, *Segment({0, 50}, {100, 50}));  // farther: no change
    EXPECT_FLOAT_EQ(op.Near_Dist, 10);

    TPath_Op move = Op_Move({0, 0});
    Near_Op(move, *other);
    // A move draws nothing and so is not measured: it keeps the starting value.
    EXPECT_EQ(move.Near_Dist, kFar);
    Near_Op(op, *Obj_Of({Op_Move({0, 1})}));  // nothing to measure against
    EXPECT_FLOAT_EQ(op.Near_Dist, 10);
}

// A page of n objects: a pair of parallel lines 1 mm apart, the rest small
// squares far from everything.
TObj_List Near_Page(int n)
{
    TObj_List list = List_Of(Segment({0, 0}, {100, 0}), Segment({0, kMm}, {100, kMm}));
    for (int i = 2; i < n; ++i) {
        // Forty squares to a row at a pitch of 40 pt leave gaps of 35 pt, more than the 5 mm (14.2
        // pt) searched. Only the pair of lines can then give a distance.
        float x = 200 + 40.0f * float(i % 40), y = 200 + 40.0f * float(i / 40);
        list.push_back(Rect(x, y, x + 5, y + 5));
    }
    return list;
}

TEST(Near_Pass, ParallelPairMeasuresOnTheFirstObjectOnly)
{
    TPass_Core core;
    TObj_List list = Near_Page(2);
    Optimize_Near(*core, list, 5);
    EXPECT_NEAR(Line_Of(list, 0).Near_Dist, 2.8346f, 1e-3);
    // The pair is measured once, from the object that comes first; the second line stays
    // unmeasured although it is just as near.
    EXPECT_EQ(Line_Of(list, 1).Near_Dist, kFar);
    EXPECT_EQ(core.Lines().at(0).rfind("  Optimize Near ( ", 0), 0u);
    EXPECT_TRUE(Ends_With(core.Lines()[0], " ms )"));
}

TEST(Near_Pass, RunsUpToAThousandObjects)
{
    // The limit is inclusive: 1000 objects are measured, while 1001 leave the distances untouched
    // and say so in the report.
    for (int n : {1000, 1001}) {
        TPass_Core core;
        TObj_List list = Near_Page(n);
        Optimize_Near(*core, list, 5);
        bool skipped = n > 1000;
        EXPECT_EQ(Line_Of(list, 0).Near_Dist == kFar, skipped) << n;
        EXPECT_EQ(Ends_With(core.Lines().at(0), " ms ) / Skipped - Too Complex"), skipped) << n;
    }
}

}  // namespace
