// SPDX-License-Identifier: AGPL-3.0-or-later
// The indexed passes against plain transcriptions of their loops on random
// pages: the same lists, order, flags, marks, distances and report counters.
#include "optimize/passes.h"
#include "optimize/path_pair.h"
#include "pass_fixture.h"
#include "random_page.h"
#include "reference_passes.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <functional>

namespace {

// Bitwise, so that NaN equals NaN and 0 differs from -0.
bool Same_Bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Both coordinates have to agree bit for bit, so a point at -0 differs from one at 0.
bool Same_Bits(TfPt a, TfPt b) { return Same_Bits(a.X, b.X) && Same_Bits(a.Y, b.Y); }

::testing::AssertionResult Same_Lists(const TObj_List& got, const TObj_List& want)
{
    // The sizes come first because the loop below indexes both lists with the same i.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "count " << got.size() << " vs " << want.size();
    for (size_t i = 0; i < got.size(); ++i) {
        const TPath_Obj& g = *got[i];
        const TPath_Obj& w = *want[i];
        // Captures i and w by reference, so a message names the object being compared at that
        // moment.
        auto fail = [&](const char* what, size_t k = 0) {
            return ::testing::AssertionFailure() << what << " at object " << i << " (pen " << w.Pen << ") op " << k;
        };
        // Pen serves as the identity of an object. It is checked before the other fields, so that
        // a different order is reported as such and not as a wrong flag or mark.
        if (g.Pen != w.Pen) return fail("order");
        if (g.Closed != w.Closed || g.Nest != w.Nest) return fail("closed/nest");
        if (g.Nearby != w.Nearby) return fail("nearby");
        // Has to precede the loop, which reads the operations of both objects at the same k.
        if (g.Ops.size() != w.Ops.size()) return fail("op count");
        for (size_t k = 0; k < g.Ops.size(); ++k) {
            const TPath_Op& a = g.Ops[k];
            const TPath_Op& b = w.Ops[k];
            if (a.Line_Mark != b.Line_Mark || !Same_Bits(a.Mark_A, b.Mark_A) || !Same_Bits(a.Mark_B, b.Mark_B))
                return fail("line mark", k);
            if (a.Curve_Mark != b.Curve_Mark) return fail("curve mark", k);
            if (!Same_Bits(a.Near_Dist, b.Near_Dist)) return fail("near dist", k);
            if (!Same_Bits(a.Angle, b.Angle) || !Same_Bits(a.Angle_Len, b.Angle_Len)) return fail("angle", k);
        }
    }
    return ::testing::AssertionSuccess();
}

// One pass in two forms. Fast changes the list and writes its report to the core, while Plain
// changes its own list and returns the report as text.
struct TStep {
    const char* Name;
    std::function<void(TPDF_PathCore&, TObj_List&)> Fast;
    std::function<std::string(TObj_List&)> Plain;
};

// The passes in pipeline order, at the main window's default values.
std::vector<TStep> Pipeline(float small_mm, float line_mm, float curve_mm, float near_mm)
{
    // The tolerances are captured by value because the steps are run after this function has
    // returned. The order matters as well: each later pass works on the list, flags and marks that
    // the earlier ones left.
    return {
        {"Build_Layer", Build_Layer, Ref_Build_Layer},
        {"Optimize_Layer", Optimize_Layer, Ref_Layer},
        {"Optimize_SameObj", Optimize_SameObj, Ref_SameObj},
        {"Optimize_SmallObj", [=](TPDF_PathCore& c, TObj_List& l) { Optimize_SmallObj(c, l, small_mm); },
         [=](TObj_List& l) { return Ref_SmallObj(l, small_mm); }},
        {"Optimize_Line", [=](TPDF_PathCore& c, TObj_List& l) { Optimize_Line(c, l, line_mm); },
         [=](TObj_List& l) { return Ref_Line(l, line_mm); }},
        {"Optimize_Curve", [=](TPDF_PathCore& c, TObj_List& l) { Optimize_Curve(c, l, curve_mm); },
         [=](TObj_List& l) { return Ref_Curve(l, curve_mm); }},
        {"Optimize_Near", [=](TPDF_PathCore& c, TObj_List& l) { Optimize_Near(c, l, near_mm); },
         [=](TObj_List& l) { return Ref_Near(l, near_mm); }},
    };
}

// What the passes did to the pages, so that the comparisons are known to
// cover every kind of result.
struct TActivity {
    // Sums over all pages of a case, so a kind of result has to occur on one of them and not on
    // each.
    int Same_Removed = 0, Small_Removed = 0, Layer_Moves = 0, Nested = 0;
    int Line_Marks[6] = {}, Curve_Marks[3] = {}, Near_Set = 0;

    // Called once a page has gone through all passes, so objects removed on the way are not
    // counted.
    void Add_Marks(const TObj_List& list)
    {
        for (const auto& obj : list) {
            Nested += obj->Nest > 0;
            for (const TPath_Op& op : obj->Ops) {
                // Marks 0 to 5 index the array unchanged; the remainder keeps a greater one from
                // reaching past its end.
                ++Line_Marks[op.Line_Mark % 6];
                ++Curve_Marks[op.Curve_Mark % 3];
                // The value compared with is the one an unmeasured operation keeps, so anything
                // below it was set by the near pass.
                Near_Set += op.Near_Dist < 2147483648.0f;
            }
        }
    }
};

void Note(TActivity& act, const std::string& step, const TObj_List& before, const TObj_List& after)
{
    int removed = static_cast<int>(before.size() - after.size());
    if (step == "Optimize_SameObj") act.Same_Removed += removed;
    if (step == "Optimize_SmallObj") act.Small_Removed += removed;
    // Counts places whose object changed, not moves: taking the first of four objects to the end
    // changes all four places. The comparison by index relies on the layer pass reordering without
    // adding objects.
    if (step == "Optimize_Layer")
        for (size_t i = 0; i < after.size(); ++i) act.Layer_Moves += after[i]->Pen != before[i]->Pen;
}

// Runs the pipeline on a page and its copy, fast and plain, comparing the
// two after every pass.
void Check_Page(std::uint32_t seed, const TPage_Plan& plan, const std::vector<TStep>& steps, TActivity& act)
{
    // Both lists start out equal and are never brought back in line, so each pass of one form gets
    // the output of its own earlier passes.
    TObj_List fast = Random_Page(seed, plan);
    TObj_List plain = Copy_List(fast);
    TPass_Core core;
    for (const TStep& step : steps) {
        // Copied before the pass runs, because Note needs the old size and order and the pass
        // changes fast in place.
        TObj_List before = Copy_List(fast);
        core.Clear();
        step.Fast(*core, fast);
        Note(act, step.Name, before, fast);
        std::string want = step.Plain(plain);
        // The core was cleared before the step, so the last line belongs to this pass. A pass that
        // writes nothing gives an empty string, which the plain form has to return too.
        std::string got = core.Lines().empty() ? "" : core.Lines().back();
        // The elapsed time differs between the two forms and is cut out; the counters remain. A
        // failed ASSERT leaves Check_Page alone, so the remaining steps of this page are skipped
        // but the next seed still runs.
        ASSERT_EQ(Without_Time(got), Without_Time(want)) << step.Name << " seed " << seed;
        ASSERT_TRUE(Same_Lists(fast, plain)) << step.Name << " seed " << seed;
    }
    act.Add_Marks(fast);
}

struct TEquiv_Case {
    const char* Name;
    TPage_Plan Plan;
    // Tolerances in millimetres, handed to Pipeline in this order.
    float Small, Line, Curve, Near;
    bool All_Kinds;  // every kind of result must occur on these pages
};
// Parameters print by name (their padding bytes would be read otherwise).
void PrintTo(const TEquiv_Case& c, std::ostream* os) { *os << c.Name; }


class Pass_Equivalence : public ::testing::TestWithParam<TEquiv_Case> {};

TEST_P(Pass_Equivalence, IndexedPassesMatchThePlainLoops)
{
    const TEquiv_Case& c = GetParam();
    TActivity act;
    for (std::uint32_t seed = 1; seed <= 6; ++seed)
        Check_Page(seed, c.Plan, Pipeline(c.Small, c.Line, c.Curve, c.Near), act);
    // Without this return the case with zero tolerances, for one, would have to show every kind of
    // mark and removal.
    if (!c.All_Kinds) return;
    EXPECT_GT(act.Same_Removed, 0);
    EXPECT_GT(act.Small_Removed, 0);
    EXPECT_GT(act.Layer_Moves, 0);
    EXPECT_GT(act.Nested, 0);
    // Starts at 1, since 0 stands for a line without a mark.
    for (int m = 1; m <= 5; ++m) EXPECT_GT(act.Line_Marks[m], 0) << "line mark " << m;
    EXPECT_GT(act.Curve_Marks[1], 0);
    EXPECT_GT(act.Curve_Marks[2], 0);
    EXPECT_GT(act.Near_Set, 0);
}

// Dense and Sparse differ mainly in the second number of the plan, 120 against 2000. Sparse,
// ZeroTolerances and OddBoxes are compared like the others but need not produce every kind of
// result.
INSTANTIATE_TEST_SUITE_P(
    Pages, Pass_Equivalence,
    ::testing::Values(TEquiv_Case{"Defaults", {300, 300, false}, 0.1f, 0.2f, 1, 5, true},
                      TEquiv_Case{"Dense", {250, 120, false}, 0.1f, 0.2f, 1, 5, true},
                      TEquiv_Case{"Sparse", {200, 2000, false}, 0.1f, 0.2f, 1, 5, false},
                      TEquiv_Case{"WideTolerances", {250, 300, false}, 0.5f, 2, 3, 20, true},
                      TEquiv_Case{"ZeroTolerances", {250, 200, false}, 0, 0, 0, 0, false},
                      TEquiv_Case{"OddBoxes", {300, 200, true}, 0.1f, 0.2f, 1, 5, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Pass_Equivalence_Big, AboveTheLimitOfTheNearAndCurvePasses)
{
    // Still above a thousand after the removals.
    TPage_Plan plan{1400, 700, false};
    // Filled because Check_Page asks for it; this test makes no demand on the counts.
    TActivity act;
    Check_Page(21, plan, Pipeline(0.1f, 0.2f, 1, 5), act);
}

TEST(Path_Pair_Test, AnswersAsTheTextKeyedRegistry)
{
    // Below 10000 the text keys never collide, so both must agree.
    TPath_Pair fast;
    TRef_Pair plain;
    // A fixed start value gives the same pairs on every run, and unsigned arithmetic wraps around
    // by definition.
    std::uint32_t x = 12345;
    for (int i = 0; i < 3000; ++i) {
        x = x * 1103515245u + 12345u;
        // Higher bits are taken because the low bits of such a generator repeat after few steps.
        // Two numbers from 0 to 39 make 1600 ordered pairs, so 3000 draws are bound to repeat some
        // and both registries are asked about known pairs too.
        int a = int((x >> 8) % 40), b = int((x >> 20) % 40);
        ASSERT_EQ(fast.Pair_New(a, b), plain.Pair_New(a, b)) << a << " " << b;
    }
}

}  // namespace
