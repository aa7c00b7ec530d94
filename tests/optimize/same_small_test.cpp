// SPDX-License-Identifier: AGPL-3.0-or-later
// Duplicate and small object removal.
#include "optimize/passes.h"
#include "optimize/same_obj.h"
#include "pass_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Tests the removal of duplicate and of too short objects by running the passes on small lists and
// checking both the survivors and the report line. Run clears the recorded messages, runs the
// duplicate pass and returns its last line. The parameterized tests take one tolerance case each,
// while the others cover empty lists, counts and order. Pointers saved before a pass identify
// which objects survived.
class Same_Obj_Pass : public ::testing::Test {
protected:
    // Runs the pass and returns its report line.
    std::string Run(TObj_List& list)
    {
        // Without this, a pass that sends nothing would appear to have sent the line of an earlier
        // run.
        core_.Clear();
        Optimize_SameObj(*core_, list);
        // back() must not be called on an empty vector, so an empty string stands for no message.
        return core_.Lines().empty() ? "" : core_.Lines().back();
    }
    TPass_Core core_;
};

bool Ends_With(const std::string& s, const std::string& tail)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a tail
    // longer than s.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(Same_Obj_Pass, EmptyListSendsNoLine)
{
    TObj_List list;
    EXPECT_EQ(Run(list), "");
}

TEST_F(Same_Obj_Pass, OneObjectIsKeptAndNotFound)
{
    TObj_List list = List_Of(Rect(0, 0, 10, 10));
    std::string line = Run(list);
    EXPECT_EQ(list.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The measured time varies, so only the text on either side of it is checked.
    EXPECT_EQ(line.rfind("  Optimize SameObj ( ", 0), 0u) << line;
    EXPECT_TRUE(Ends_With(line, " ms ) / Not Found")) << line;
}

TEST_F(Same_Obj_Pass, FirstOfTwoIdenticalContoursStays)
{
    TObj_List list = List_Of(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10));
    // Both rectangles are equal in content, so only the address can tell which one stayed.
    const TPath_Obj* first = list[0].get();
    std::string line = Run(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].get(), first);
    EXPECT_TRUE(Ends_With(line, " ms ) / Removed #1 Objs")) << line;
}

TEST_F(Same_Obj_Pass, ThreeCopiesGoInOneRound)
{
    // The rectangle between the circles shows that duplicates need not be adjacent. Four objects
    // less two copies leave two.
    TObj_List list = List_Of(Circle(50, 50, 20, 4), Rect(0, 0, 5, 5), Circle(50, 50, 20, 4),
                             Circle(50, 50, 20, 4));
    std::string line = Run(list);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(Ends_With(line, "Removed #2 Objs")) << line;
}

TEST_F(Same_Obj_Pass, CounterAddsDuplicatesStandingBeforeThePivot)
{
    // B repeats A and C repeats B but not A: the pivot A deletes B and C
    // stays (the test is not transitive).
    auto shifted = [](float dx) {
        auto o = Rect(0, 0, 10, 10);
        for (TPath_Op& op : o->Ops)
            for (TfPt& p : op.Pt) p.X += dx;
        // Moving the points leaves the measurements of the old position in place, so the object
        // must be built again before it is compared.
        Obj_Build(*o, kTest_Res);
        return o;
    };
    // Neighbours lie 0.006 point apart, but the first and last 0.012. The last would vanish too if
    // the removed middle object still served as a pivot.
    TObj_List list = List_Of(shifted(0), shifted(0.006f), shifted(0.012f));
    const TPath_Obj* a = list[0].get();
    const TPath_Obj* c = list[2].get();
    std::string line = Run(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get(), a);
    EXPECT_EQ(list[1].get(), c);
    EXPECT_TRUE(Ends_With(line, "Removed #1 Objs")) << line;
}

// P and Q each need at least one point, since Poly reads the first.
struct TSame_Case {
    const char* Name;
    std::vector<TfPt> P, Q;  // two open polylines
    bool Same;
};
// Parameters print by name (their padding bytes would be read otherwise).
void PrintTo(const TSame_Case& c, std::ostream* os) { *os << c.Name; }


class Same_Obj_Test : public ::testing::TestWithParam<TSame_Case> {};

TEST_P(Same_Obj_Test, DecidesAsTheTolerancesSay)
{
    const TSame_Case& c = GetParam();
    auto p = Poly(c.P, false), q = Poly(c.Q, false);
    // The comparison has to come before List_Of, which moves both objects away. The pass is then
    // run on the same pair to check that it reaches the same decision.
    EXPECT_EQ(Same_Obj(*p, *q), c.Same);
    TPass_Core core;
    TObj_List list = List_Of(std::move(p), std::move(q));
    Optimize_SameObj(*core, list);
    EXPECT_EQ(list.size(), c.Same ? 1u : 2u);
}

// The first two pairs agree in length and middle, so their end points have to tell them apart. The
// last pair draws the same outline, but the split at (5, 0) makes four operations instead of
// three. Names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Same_Obj_Test,
    ::testing::Values(
        TSame_Case{"CrossingSegmentsKept", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, false},
        TSame_Case{"ReversedSegmentKept", {{0, 0}, {10, 0}}, {{10, 0}, {0, 0}}, false},
        TSame_Case{"SegmentWithinEndWindow", {{0, 0}, {10, 0}}, {{0.004f, 0}, {10.004f, 0}}, true},
        // Same centre and count, length 0.02 point longer: not the same.
        TSame_Case{"LengthOff002", {{0, 0}, {10, 0}, {10, 10}}, {{-0.01f, 0}, {10, 0}, {10, 10.01f}}, false},
        // 0.005 point longer (0.0025 at each end): the same.
        TSame_Case{"LengthOff0005", {{0, 0}, {10, 0}, {10, 10}}, {{-0.0025f, 0}, {10, 0}, {10, 10.0025f}}, true},
        TSame_Case{"CentreOff002", {{0, 0}, {10, 0}, {10, 10}}, {{0.02f, 0}, {10.02f, 0}, {10.02f, 10}}, false},
        TSame_Case{"OtherOpCount", {{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {5, 0}, {10, 0}, {10, 10}}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TSmall_Case {
    const char* Name;
    float Len_Pt;
    bool Kept;
};
// Parameters print by name (their padding bytes would be read otherwise).
void PrintTo(const TSmall_Case& c, std::ostream* os) { *os << c.Name; }


class Small_Obj_Test : public ::testing::TestWithParam<TSmall_Case> {};

TEST_P(Small_Obj_Test, RemovesUpToTheThreshold)
{
    const TSmall_Case& c = GetParam();
    TPass_Core core;
    auto obj = Segment({100, 100}, {100, 100});
    // Set after Segment has measured the object, otherwise the build would overwrite it.
    obj->Cut_Len = c.Len_Pt;  // the pass reads the measured length only
    TObj_List list = List_Of(std::move(obj));
    Optimize_SmallObj(*core, list, 0.1f);
    EXPECT_EQ(list.size(), c.Kept ? 1u : 0u);
    // Asserted, because the next line reads element 0 and must not run without it.
    ASSERT_EQ(core.Lines().size(), 1u);
    const std::string& line = core.Lines()[0];
    EXPECT_EQ(line.rfind("  Optimize SmallObj (", 0), 0u) << line;
    EXPECT_TRUE(Ends_With(line, c.Kept ? " ms ) / Not Found" : " ms ) / Total:#1")) << line;
}

// The limit of 0.1 mm is 0.1 * 72 / 25.4, about 0.28346 point. The first case sits on it and is
// removed; 0.2835 is just longer and stays.
INSTANTIATE_TEST_SUITE_P(Cases, Small_Obj_Test,
                         ::testing::Values(TSmall_Case{"ExactlyThreshold", 0.28346457f, false},
                                           TSmall_Case{"JustAbove", 0.2835f, true},
                                           TSmall_Case{"ZeroLength", 0, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Small_Obj_Pass, EmptyListReportsNotFound)
{
    TPass_Core core;
    TObj_List list;
    Optimize_SmallObj(*core, list, 0.1f);
    // Unlike the duplicate pass, this one reports even when the list is empty.
    ASSERT_EQ(core.Lines().size(), 1u);
    EXPECT_TRUE(Ends_With(core.Lines()[0], " ms ) / Not Found"));
}

// A pass needs no core: its report line goes to any sink.
TEST(Small_Obj_Pass, ReportsToAnySink)
{
    std::vector<std::string> lines;
    TObj_List list = List_Of(Segment({0, 0}, {0.01f, 0}), Rect(20, 0, 30, 10));
    // The sink is a temporary that lives until the call ends, and it writes to lines by reference.
    // The segment of 0.01 point is below the limit, while the rectangle with its outline of 40
    // points stays.
    Optimize_SmallObj(TLog_Sink([&lines](const std::string& l) { lines.push_back(l); }), list, 0.1f);
    EXPECT_EQ(list.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Ends_With(lines[0], "Total:#1")) << lines[0];
}

TEST(Small_Obj_Pass, KeepsTheOrderOfSurvivorsAndCounts)
{
    TPass_Core core;
    // Positions 1 and 3 are to go: a segment of 0.01 point and an object without operations.
    TObj_List list = List_Of(Rect(0, 0, 10, 10), Segment({0, 0}, {0.01f, 0}), Rect(20, 0, 30, 10),
                             Obj_Of({}), Segment({0, 0}, {5, 0}));
    auto ids = Ids_Of(list);
    Optimize_SmallObj(*core, list, 0.1f);
    // The rising positions show that the survivors kept their order, which the size of the list
    // alone would not reveal.
    EXPECT_EQ(Order_Of(list, ids), (std::vector<int>{0, 2, 4}));
    EXPECT_TRUE(Ends_With(core.Lines()[0], "Total:#2"));
}

}  // namespace
