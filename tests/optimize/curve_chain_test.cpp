// SPDX-License-Identifier: AGPL-3.0-or-later
// Adjacent curve chains.
#include "core/units.h"
#include "optimize/curve_chain.h"
#include "optimize/passes.h"
#include "pass_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr float kR = 100;  // radius in points; a half circle as one cubic strays 1.8 pt

std::vector<int> Curve_Marks(const TPath_Obj& obj)
{
    std::vector<int> m;
    for (const TPath_Op& op : obj.Ops)
        if (op.Kind == okCurve) m.push_back(op.Curve_Mark);
    return m;
}

// The same circle drawn the other way round.
std::unique_ptr<TPath_Obj> Reversed(const TPath_Obj& obj)
{
    std::vector<TPath_Op> ops{Op_Move(Obj_End_Pt(obj))};
    for (size_t i = obj.Ops.size(); i-- > 1;) {
        const auto& p = obj.Ops[i].Pt;
        ops.push_back(Op_Curve(p[3], p[2], p[1], p[0]));
    }
    return Obj_Of(std::move(ops));
}

class Curve_Pass : public ::testing::Test {
protected:
    void Run(TObj_List& list, float tol = 1)
    {
        core_.Clear();
        Optimize_Curve(*core_, list, tol);
    }
    TPass_Core core_;
};

TEST_F(Curve_Pass, HalvesAlongQuartersOfTheSameCircle)
{
    TObj_List list = List_Of(Circle(200, 200, kR, 2), Circle(200, 200, kR, 4));
    Run(list);
    // The first half runs along quarters 1-2 (same ends). For the second
    // half the chains starting at quarter 1 come first, since quarter 1
    // touches it at the circle's start; of them 1-4 is the first to hold all
    // its points, and its ends differ. The quarters are never marked: only
    // the earlier object of a pair is.
    EXPECT_EQ(Curve_Marks(*list[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(Curve_Marks(*list[1]), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(core_.Lines().size(), 1u);
    EXPECT_EQ(core_.Lines()[0].rfind("  Optimize Curve ( ", 0), 0u);
    EXPECT_EQ(core_.Lines()[0].substr(core_.Lines()[0].size() - 5), " ms )");
}

TEST_F(Curve_Pass, QuartersAlongHalvesAreMarkedTwo)
{
    TObj_List list = List_Of(Circle(200, 200, kR, 4), Circle(200, 200, kR, 2));
    Run(list);
    EXPECT_EQ(Curve_Marks(*list[0]), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(Curve_Marks(*list[1]), (std::vector<int>{0, 0}));
}

TEST_F(Curve_Pass, ChainInEitherDirectionMatchesItsEnds)
{
    // One half circle against the two quarters under it, drawn either way.
    auto halves = Circle(200, 200, kR, 2);
    auto quarters = Circle(200, 200, kR, 4);
    auto arc = Obj_Of({quarters->Ops[0], quarters->Ops[1], quarters->Ops[2]});
    for (bool reversed : {false, true}) {
        TObj_List list = List_Of(Obj_Of({halves->Ops[0], halves->Ops[1]}), reversed ? Reversed(*arc) : Copy_Obj(*arc));
        Run(list);
        EXPECT_EQ(Curve_Marks(*list[0]), (std::vector<int>{1})) << reversed;
    }
}

TEST_F(Curve_Pass, CurvesStrayingBeyondTheToleranceAreNotMarked)
{
    TObj_List list = List_Of(Circle(200, 200, kR, 2), Circle(200, 200, kR + Mm_To_Pt(2), 4));
    Run(list);
    EXPECT_EQ(Curve_Marks(*list[0]), (std::vector<int>{0, 0}));
}

TEST_F(Curve_Pass, SingleCurvesBetweenLinesMakeNoChain)
{
    // The quarters of the circle, each followed by a zero-length line.
    auto quarters = Circle(200, 200, kR, 4);
    std::vector<TPath_Op> ops{quarters->Ops[0]};
    for (size_t i = 1; i < quarters->Ops.size(); ++i) {
        ops.push_back(quarters->Ops[i]);
        TfPt e = quarters->Ops[i].Pt[3];
        ops.push_back(Op_Line(e, e));
    }
    TObj_List list = List_Of(Circle(200, 200, kR, 2), Obj_Of(std::move(ops)));
    Run(list);
    EXPECT_EQ(Curve_Marks(*list[0]), (std::vector<int>{0, 0}));
}

TEST_F(Curve_Pass, ZeroToleranceDoesNothing)
{
    TObj_List list = List_Of(Circle(200, 200, kR, 2), Circle(200, 200, kR, 4));
    Run(list, 0);
    EXPECT_EQ(Curve_Marks(*list[0]), (std::vector<int>{0, 0}));
    EXPECT_TRUE(core_.Lines().empty());
}

TEST_F(Curve_Pass, RunsUpToAThousandObjects)
{
    for (int n : {1000, 1001}) {
        TObj_List list = List_Of(Circle(200, 200, kR, 2), Circle(200, 200, kR, 4));
        for (int i = 2; i < n; ++i) {
            float x = 500 + 20.0f * float(i % 40), y = 20.0f * float(i / 40);
            list.push_back(Rect(x, y, x + 5, y + 5));
        }
        Run(list);
        bool runs = n <= 1000;
        EXPECT_EQ(Curve_Marks(*list[0]), (std::vector<int>{runs ? 1 : 0, runs ? 2 : 0})) << n;
        EXPECT_EQ(core_.Lines().size(), runs ? 1u : 0u) << n;
    }
}

struct TRun_Case {
    const char* Kinds;  // M move, L line, C curve
    int Pos;
    bool Found;
    int First, Last, Pos_After;
};
// Parameters print by name (their padding bytes would be read otherwise).
void PrintTo(const TRun_Case& c, std::ostream* os) { *os << c.Kinds; }


class Find_Run_Test : public ::testing::TestWithParam<TRun_Case> {};

TEST_P(Find_Run_Test, FindsRunsOfConsecutiveCurves)
{
    const TRun_Case& c = GetParam();
    TPath_Obj q;
    for (const char* k = c.Kinds; *k; ++k) q.Ops.emplace_back(*k == 'M' ? okMove : *k == 'L' ? okLine : okCurve);
    int pos = c.Pos, first = -1, last = -1;
    EXPECT_EQ(TCurve().Find_Run(q, pos, first, last), c.Found);
    if (c.Found) {
        EXPECT_EQ(first, c.First);
        EXPECT_EQ(last, c.Last);
        EXPECT_EQ(pos, c.Pos_After);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Find_Run_Test,
                         ::testing::Values(TRun_Case{"MCC", 0, true, 1, 2, 2},
                                           TRun_Case{"MCCL", 0, true, 1, 2, 2},
                                           TRun_Case{"MCL", 0, true, 1, 0, 1},
                                           TRun_Case{"MLC", 0, false, 0, 0, 0},
                                           TRun_Case{"MLL", 0, false, 0, 0, 0},
                                           TRun_Case{"MCCLCCC", 3, true, 4, 6, 6},
                                           TRun_Case{"MCCC", 2, true, 2, 3, 3}));

class Chain_Test : public ::testing::Test {
protected:
    // Quarters 1..4 of a circle; r is the first half of another one.
    std::unique_ptr<TPath_Obj> q_ = Circle(200, 200, kR, 4);
    std::unique_ptr<TPath_Obj> halves_ = Circle(200, 200, kR, 2);
    const TPath_Op& r_ = halves_->Ops[1];
    TCurve_Tols tols_ = Curve_Tols(1);
    TCurve curve_;
};

TEST_F(Chain_Test, CandidatesAreNumberedByStartThenEnd)
{
    // The first half (top of the page down to y = 200 + R) touches quarters
    // 1 and 2 and, at its ends, 3 and 4.
    int n = curve_.Count_Chains(1, 4, tols_.Touch, *q_, r_);
    EXPECT_EQ(n, 4 + 3 + 2 + 1);
    TPath_List chain;
    std::vector<std::pair<int, int>> seen;
    for (int k = 0; k < n; ++k) {
        curve_.Get_Chain(1, 4, chain, tols_.Touch, *q_, r_, k);
        ASSERT_GT(chain.Count, 0);
        seen.emplace_back(int(chain.Items[0] - &q_->Ops[0]), int(chain.Items[size_t(chain.Count - 1)] - &q_->Ops[0]));
    }
    std::vector<std::pair<int, int>> want{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}, {3, 3}, {3, 4}, {4, 4}};
    EXPECT_EQ(seen, want);
}

TEST_F(Chain_Test, TestsPointsBoxesAndEnds)
{
    TPath_List chain;
    EXPECT_EQ(curve_.Test_Chain(r_, chain, nullptr, 1), 0);  // empty chain
    chain.List_Add(&q_->Ops[1]);
    EXPECT_EQ(curve_.Test_Chain(r_, chain, nullptr, 1), 0);  // one quarter's box cannot hold the half
    chain.List_Add(&q_->Ops[2]);
    EXPECT_EQ(curve_.Test_Chain(r_, chain, nullptr, 1), 1);
    chain.List_Add(&q_->Ops[3]);
    EXPECT_EQ(curve_.Test_Chain(r_, chain, nullptr, 1), 2);  // same points, other end

    TStrings texts;
    EXPECT_EQ(curve_.Test_Chain(r_, chain, &texts, 1), 2);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].rfind(Pt_To_Str(r_.Res_Pts()[0]) + " ", 0), 0u) << texts[0];
}

TEST(Path_List_Test, GrowsInStepsOfAThousand)
{
    TPath_List list;
    EXPECT_EQ(list.Capacity, 1000);
    EXPECT_EQ(list.Items.size(), 1000u);
    TPath_Op op;
    for (int i = 0; i < 999; ++i) list.List_Add(&op);
    EXPECT_EQ(list.Capacity, 1000);
    list.List_Add(&op);
    EXPECT_EQ(list.Count, 1000);
    EXPECT_EQ(list.Capacity, 2000);
    EXPECT_EQ(list.Items.size(), 2000u);
    list.List_Clear();
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.Items.size(), 2000u);
}

}  // namespace
