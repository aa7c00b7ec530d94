// SPDX-License-Identifier: AGPL-3.0-or-later
// Lines lying beside each other: the same pairs of lines drawn horizontal,
// vertical and slanted, laid on each other or moved across by 0.1, 0.2 and
// 1 mm, compared at the default tolerance of 0.2 mm.
#include "core/units.h"
#include "optimize/line_marks.h"
#include "optimize/passes.h"
#include "pass_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr float kTol_Mm = 0.2f;

enum TTurn { tuHorizontal, tuVertical, tuSlanted };
const char* const Turn_Names[] = {"Horizontal", "Vertical", "Slanted"};

// A point u along the line and v across it, in points.
TfPt At(TTurn turn, float u, float v)
{
    switch (turn) {
    case tuHorizontal:
        return {100 + u, 100 + v};
    case tuVertical:
        return {100 + v, 100 + u};
    case tuSlanted:  // along (0.8, 0.6), across (-0.6, 0.8)
        break;
    }
    return {100 + 0.8f * u - 0.6f * v, 100 + 0.6f * u + 0.8f * v};
}

// Two lines along the same direction, each from its first to its second
// value; b lies across from a by the offset of the case.
struct TPair {
    const char* Name;
    float A0, A1, B0, B1;
    int Mark[3];  // today's mark of a compared with b, laid on each other, per turn
    // An end of one lies across from an end of the other: the point-on-
    // segment test counts that whole offset, so right at the tolerance the
    // pair is no longer marked.
    bool Ends_Across = false;
};

const TPair Pairs[] = {
    {"Same", 0, 100, 0, 100, {1, 1, 1}},
    {"SameReversed", 0, 100, 100, 0, {1, 1, 1}},
    {"AInsideB", 20, 60, 0, 100, {2, 2, 2}},
    {"BInsideAFromItsStart", 0, 100, 0, 60, {3, 3, 3}, true},
    // a starts beyond b: only the vertical pair goes on to the overlap tests.
    {"BInsideAAwayFromItsStart", 0, 100, 30, 70, {0, 3, 0}},
    {"OverlapAtGreaterEnd", 100, 0, 150, 60, {4, 4, 4}},
    {"OverlapAtLesserEnd", 50, 150, 0, 100, {5, 5, 5}},
    {"OverlapDrawnOnward", 0, 100, 60, 160, {0, 4, 0}},
    {"EndToEnd", 0, 100, 100, 200, {0, 0, 0}},
    {"Apart", 0, 100, 120, 200, {0, 0, 0}},
};

struct TCase {
    const TPair* Pair;
    TTurn Turn;
    float Offset_Mm;
};

void PrintTo(const TCase& c, std::ostream* os)
{
    *os << c.Pair->Name << "/" << Turn_Names[c.Turn] << "/" << c.Offset_Mm << "mm";
}

std::vector<TCase> All_Cases()
{
    std::vector<TCase> cases;
    for (const TPair& p : Pairs)
        for (TTurn t : {tuHorizontal, tuVertical, tuSlanted})
            for (float mm : {0.f, 0.1f, 0.2f, 1.f})
                cases.push_back({&p, t, mm});
    return cases;
}

// The offset in points; at the tolerance itself it is taken a hair inside,
// so that the case does not hang on the rounding of a slanted offset.
float Offset_Pt(float mm)
{
    const float pt = Mm_To_Pt(mm);
    return mm == kTol_Mm ? pt * 0.999f : pt;
}

class Line_Beside : public ::testing::TestWithParam<TCase> {
protected:
    TPath_Op Op_A() const
    {
        const TCase& c = GetParam();
        return Op_Line(At(c.Turn, c.Pair->A0, 0), At(c.Turn, c.Pair->A1, 0));
    }
    TPath_Op Op_B() const
    {
        const TCase& c = GetParam();
        const float v = Offset_Pt(c.Offset_Mm);
        return Op_Line(At(c.Turn, c.Pair->B0, v), At(c.Turn, c.Pair->B1, v));
    }
};

// Within the tolerance the marks are those of the lines laid on each other;
// farther apart than the tolerance no pair is ever marked, from either side.
TEST_P(Line_Beside, MarkedOnlyWithinTheTolerance)
{
    const TCase& c = GetParam();
    const bool within = c.Offset_Mm < kTol_Mm || (c.Offset_Mm == kTol_Mm && !c.Pair->Ends_Across);
    const int expected = within ? c.Pair->Mark[c.Turn] : 0;
    TfSeg seg;
    EXPECT_EQ(Compare_Ops(Op_A(), Op_B(), kTol_Mm, seg), expected);
    if (c.Offset_Mm > kTol_Mm) {
        EXPECT_EQ(Compare_Ops(Op_B(), Op_A(), kTol_Mm, seg), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, Line_Beside, ::testing::ValuesIn(All_Cases()), [](const auto& info) {
    const TCase& c = info.param;
    return std::string(c.Pair->Name) + "_" + Turn_Names[c.Turn] + "_" +
           std::to_string(static_cast<int>(c.Offset_Mm * 10 + 0.5f)) + "tenths";
});

std::vector<int> Line_Marks(const TPath_Obj& obj)
{
    std::vector<int> m;
    for (const TPath_Op& op : obj.Ops)
        if (op.Kind == okLine)
            m.push_back(op.Line_Mark);
    return m;
}

// Two rectangles whose left edges lie 1 mm apart, the second 20 mm shorter
// on each end: no edge of either is passed over, and turned by 90 degrees
// the same holds.
TEST(Line_Pass_Beside, RectanglesOneMmApartAreCutWhole)
{
    const float mm = Mm_To_Pt(1);
    for (bool turned : {false, true}) {
        auto Box = [turned](float l, float t, float r, float b) {
            return turned ? Rect(t, l, b, r) : Rect(l, t, r, b);
        };
        TObj_List list = List_Of(Box(0, 0, 100, 200), Box(mm, 20 * mm, 150, 200 - 20 * mm));
        TPass_Core core;
        Optimize_Line(*core, list, kTol_Mm);
        for (const auto& obj : list)
            EXPECT_EQ(Line_Marks(*obj), (std::vector<int>{0, 0, 0, 0})) << (turned ? "turned" : "upright");
    }
}

}  // namespace
