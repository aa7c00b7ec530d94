// SPDX-License-Identifier: AGPL-3.0-or-later
// The pipeline over one list: the steps' order and messages, the option
// gates, and what pre-processing keeps.
#include "convert/pipeline.h"

#include "core/units.h"
#include "script_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace script_lines;

namespace {

// rfind with position 0 can match at the start of the string alone, so it does not search the
// rest.
bool Starts(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class Pipeline_Test : public ::testing::Test {
protected:
    TPDF_PathCore core;
    std::vector<std::string> msgs;

    void SetUp() override
    {
        // Checks the code of each message in passing: a run in these tests must report nothing but
        // mcMsg.
        core.OnDebug = [this](TMsg_Code code, const std::string& m) {
            EXPECT_EQ(code, mcMsg);
            msgs.push_back(m);
        };
    }

    // Switches off the passes that change, drop or move objects, along with the keeping of filled
    // ones. coOpti_Route and coOpti_CutSort are not in the list and stay on as in a new core.
    void All_Options_Off()
    {
        for (TCoreOption o : {coOpti_SameObj, coOpti_SmallObj, coOpti_AdjStartPt, coOpti_RegFromObjs,
                              coOpti_Line, coOpti_Curve, coOpti_Angle, coOpti_Near, coLoad_Inc_FillObj})
            core.Options.Exclude(o);
    }

    // The pipeline's own lines, in order; the route step and the passes
    // report lines of their own in between.
    std::vector<std::string> Pipeline_Lines() const
    {
        // Prefixes of the lines to keep. "  Best : " is not among them, so a test with that route
        // style has to look at msgs itself.
        static const char* const own[] = {"Step #1.", "Step #2.", "  Build Objs [", "  Total Optimize : ",
                                          "-----", "  Source : ", "  None : ", "  TSP  : ",
                                          "  TSPOpt : ", "  Ymin : "};
        std::vector<std::string> out;
        for (const auto& m : msgs)
            for (const char* p : own)
                if (Starts(m, p)) {
                    out.push_back(m);
                    // One match is enough; a message is taken once at most.
                    break;
                }
        return out;
    }
};

TEST_F(Pipeline_Test, MessageOrderWithEveryOptionOff)
{
    All_Options_Off();
    core.Opti_Route_Style = rsRoute_TSP;
    TStrings s;
    Add_Stroked_Box(s, 10, 10, 20, 20);
    Add_Stroked_Box(s, 10, 10, 20, 20);  // a duplicate the pass would drop
    Add_Stroked_Box(s, 100, 100, 0.1f, 0.1f);  // a speck the pass would drop
    Run_Pipeline(core, core.ObjHs_, 0.2f, s);

    // The route step measures the list too, so more "Build Objs" lines may
    // come between the second step line and the last measurement.
    std::vector<std::string> lines = Pipeline_Lines();
    // Eight is the least possible: two step lines, one measurement after each of them, the total,
    // the dashes, the source and the route.
    ASSERT_GE(lines.size(), 8u) << ::testing::PrintToString(msgs);
    EXPECT_EQ(lines[0], "Step #1. Pre-Processing ");
    EXPECT_TRUE(Starts(lines[1], "  Build Objs [unit:0.20mm] ("));
    EXPECT_EQ(lines[2], "Step #2. Optimization ");
    const std::size_t n = lines.size();
    // Walks the lines between the second step and the last four, however many measurements the
    // route step added.
    for (std::size_t i = 3; i + 4 < n; ++i)
        EXPECT_TRUE(Starts(lines[i], "  Build Objs [unit:0.20mm] (")) << lines[i];
    EXPECT_TRUE(Starts(lines[n - 4], "  Total Optimize : "));
    EXPECT_EQ(lines[n - 4].substr(lines[n - 4].size() - 3), " ms");
    EXPECT_EQ(lines[n - 3], "----------------------------------------------");
    // The closing lines are built from the stored reports, so text and reports cannot drift apart
    // unnoticed.
    EXPECT_EQ(lines[n - 2], "  Source : " + core.Reports.Source.Summary);
    EXPECT_EQ(lines[n - 1], "  TSP  : " + core.Reports.Routed.Summary);
    EXPECT_EQ(msgs.back(), lines[n - 1]);

    // No pass ran: duplicates and specks are all still there.
    EXPECT_EQ(core.ObjHs_.size(), 3u);
    EXPECT_EQ(core.Reports.Source.Obj_Count, 3);
    EXPECT_EQ(core.Reports.Optimized.Obj_Count, 3);
}

// Without routing there is no new result, so the line ends in a dash. Routed is filled with
// recognisable values beforehand to show that the run does not reset it.
TEST_F(Pipeline_Test, RouteNoneEndsWithDashAndKeepsRoutedReport)
{
    core.Opti_Route_Style = rsRoute_None;
    core.Reports.Routed.Summary = "earlier routing";
    core.Reports.Routed.Obj_Count = 42;
    TStrings s;
    Add_Stroked_Box(s, 10, 10, 20, 20);
    Run_Pipeline(core, core.ObjHs_, 0.2f, s);
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back(), "  None : -");
    EXPECT_EQ(core.Reports.Routed.Summary, "earlier routing");
    EXPECT_EQ(core.Reports.Routed.Obj_Count, 42);
}

TEST_F(Pipeline_Test, RouteLabels)
{
    const std::pair<TRoute_Style, const char*> labels[] = {
        {rsRoute_TSP, "  TSP  : "}, {rsRoute_TSPOpt, "  TSPOpt : "}, {rsRoute_YMin, "  Ymin : "},
        {rsRoute_Best, "  Best : "}};
    for (auto [style, label] : labels) {
        // The core is used again for each style. Clearing the messages makes sure that the last
        // one comes from this run.
        msgs.clear();
        core.Opti_Route_Style = style;
        TStrings s;
        Add_Stroked_Box(s, 10, 10, 20, 20);
        Run_Pipeline(core, core.ObjFs_, 0.2f, s);
        ASSERT_FALSE(msgs.empty());
        EXPECT_TRUE(Starts(msgs.back(), label)) << msgs.back();
    }
}

// The best route's inside-first order is the cutting order: the layer pass
// does not move an enclosure after it, and the measured travel is the
// route's.
TEST_F(Pipeline_Test, BestRouteOrderIsTheCuttingOrder)
{
    core.Opti_Route_Style = rsRoute_Best;
    TStrings s;
    Add_Stroked_Box(s, 10, 10, 100, 100);  // holds the next two
    Add_Stroked_Box(s, 20, 20, 10, 10);
    Add_Stroked_Box(s, 70, 70, 10, 10);
    Add_Stroked_Box(s, 300, 300, 10, 10);
    Run_Pipeline(core, core.ObjFs_, 0.2f, s);
    // The message of the layer pass serves as the sign that it ran, so its absence means the order
    // was left to the route.
    EXPECT_TRUE(std::none_of(msgs.begin(), msgs.end(), [](const std::string& m) { return Starts(m, "  Optimize Layer ( "); }));
    ASSERT_EQ(core.ObjFs_.size(), 4u);
    // Looks for the enclosure by its width, since its place in the list depends on the route: it
    // is 100 wide and the others 10. If none is found, outer stays -1 and the comparison below
    // fails.
    int outer = -1;
    for (int i = 0; i < 4; ++i)
        if (core.ObjFs_[size_t(i)]->Box.Right - core.ObjFs_[size_t(i)]->Box.Left > 50) outer = i;
    for (int i = 0; i < 4; ++i) {
        const TfRect& b = core.ObjFs_[size_t(i)]->Box;
        // Picks the two inner boxes, at 20 and 70. The one at 300 lies outside the enclosure and
        // may come before or after it.
        if (b.Left < 100 && i != outer) {
            EXPECT_LT(i, outer);
        }
    }
    EXPECT_FLOAT_EQ(core.Reports.Optimized.Move_Len, core.Reports.Routed.Move_Len);
    EXPECT_EQ(msgs.back(), "  Best : " + core.Reports.Routed.Summary);
}

// No lines at all means an early return: no message is sent and the object already in the list
// survives.
TEST_F(Pipeline_Test, EmptyLinesDoNothing)
{
    core.ObjHs_.push_back(core.Obj_New());
    Run_Pipeline(core, core.ObjHs_, 0.2f, {});
    EXPECT_TRUE(msgs.empty());
    EXPECT_EQ(core.ObjHs_.size(), 1u);
}

// A single line is enough for a full run, even if it draws nothing. The old object is gone
// afterwards, as the list is filled anew from the script.
TEST_F(Pipeline_Test, ScriptWithoutPathsStillReports)
{
    core.ObjHs_.push_back(core.Obj_New());
    Run_Pipeline(core, core.ObjHs_, 0.2f, {"ctx.save();"});
    EXPECT_TRUE(core.ObjHs_.empty());
    std::vector<std::string> lines = Pipeline_Lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_TRUE(Starts(lines[lines.size() - 2], "  Source : Objs #0, "));
}

// The filled box leaves the cutting list and is kept as a region in Info_FillObjs instead.
TEST_F(Pipeline_Test, FilledRectangleBecomesFillRegion)
{
    TStrings s;
    Add_Filled_Box(s, 10, 20, 30, 40);
    Add_Stroked_Box(s, 100, 100, 10, 10);
    Run_Pipeline(core, core.ObjHs_, 0.2f, s);
    ASSERT_EQ(core.ObjHs_.size(), 1u);
    EXPECT_FALSE(core.ObjHs_[0]->Has_Fill);
    ASSERT_EQ(core.Info_FillObjs.size(), 1u);
    // The box is given as position and size but stored as edges: 10 + 30 = 40 on the right and 20
    // + 40 = 60 at the bottom.
    EXPECT_EQ(core.Info_FillObjs[0]->Box, (TfRect{10, 20, 40, 60}));
}

// With the option on, the same box stays in the cutting list with its fill, and no region is made
// of it.
TEST_F(Pipeline_Test, IncludeFillKeepsFilledRectangle)
{
    core.Options.Include(coLoad_Inc_FillObj);
    TStrings s;
    Add_Filled_Box(s, 10, 20, 30, 40);
    Run_Pipeline(core, core.ObjHs_, 0.2f, s);
    ASSERT_EQ(core.ObjHs_.size(), 1u);
    EXPECT_TRUE(core.ObjHs_[0]->Has_Fill);
    EXPECT_TRUE(core.Info_FillObjs.empty());
}

TEST_F(Pipeline_Test, ClipOnlyAndUnpaintedPathsAreDropped)
{
    // Two paths that must go, for different reasons: the first has a stroke colour but is used for
    // clipping, the second is stroked without any colour set. The box added next shows that a
    // proper path is still kept.
    TStrings s{Begin(), Move(0, 0), Line(50, 0), Line(50, 50), Close(), Stroke_Style("000000"), Clip_Stroke(),
               // painted, but with neither a stroke nor a fill colour
               Begin(), Move(5, 5), Line(6, 6), Stroke()};
    Add_Stroked_Box(s, 100, 100, 10, 10);
    Run_Pipeline(core, core.ObjHs_, 0.2f, s);
    ASSERT_EQ(core.ObjHs_.size(), 1u);
    EXPECT_EQ(core.ObjHs_[0]->Box.Left, 100);
    EXPECT_TRUE(core.Info_FillObjs.empty());
}

// An empty list makes Pre_Process return before it touches the regions of an earlier run. With one
// object in the list the old regions are cleared, and that object, having no paint, is dropped.
TEST_F(Pipeline_Test, PreProcessEmptiesFillRegionsOnlyForNonEmptyList)
{
    core.Info_FillObjs.push_back(std::make_unique<TRgn_Obj>());
    TObj_List empty;
    Pre_Process(core, empty);
    EXPECT_EQ(core.Info_FillObjs.size(), 1u);

    TObj_List one;
    one.push_back(core.Obj_New());
    Pre_Process(core, one);
    EXPECT_TRUE(core.Info_FillObjs.empty());
    EXPECT_TRUE(one.empty());
}

TEST_F(Pipeline_Test, AdjustedStartPointsReachSourceReport)
{
    // Routing is off, so the start point can change through the adjustment alone.
    core.Opti_Route_Style = rsRoute_None;
    // A closed square drawn from its far corner: adjusted, it starts at
    // the corner nearest the origin and the first travel is shorter.
    TStrings s{Begin(), Move(40, 40), Line(20, 40), Line(20, 20), Line(40, 20), Close(),
               Stroke_Style("000000"), Stroke()};
    core.Options.Exclude(coOpti_AdjStartPt);
    Run_Pipeline(core, core.ObjHs_, 0.2f, s);
    const float unadjusted = core.Reports.Source.Move_Len;
    // The way from the origin to {40, 40} is about 56.57 points; after the adjustment it is the
    // way to {20, 20}, about 28.28, half as long.
    EXPECT_NEAR(unadjusted, Pt_To_Mm(Pt_Dist({0, 0}, {40, 40})), 1e-3);

    core.Options.Include(coOpti_AdjStartPt);
    Run_Pipeline(core, core.ObjHs_, 0.2f, s);
    // The shorter travel appears in Source, so the start points are adjusted before the source is
    // measured.
    EXPECT_NEAR(core.Reports.Source.Move_Len, Pt_To_Mm(Pt_Dist({0, 0}, {20, 20})), 1e-3);
    EXPECT_EQ(Obj_Start_Pt(*core.ObjHs_[0]), (TfPt{20, 20}));
}

TEST_F(Pipeline_Test, RegsFromObjsOnlyInHalfCutRun)
{
    core.Options.Include(coOpti_RegFromObjs);
    // Needed for the marks: without it the filled boxes would turn into fill regions and never
    // reach the step that looks for them.
    core.Options.Include(coLoad_Inc_FillObj);
    // A mark from before, to tell a list left alone from one that was filled again.
    core.Regs_.push_back(core.Obj_New());
    TStrings s;
    Add_Stroked_Box(s, 100, 100, 10, 10);
    Add_Filled_Box(s, 0, 0, 5, 5);
    Add_Filled_Box(s, 200, 0, 5, 5);

    Run_Pipeline(core, core.ObjFs_, 0.2f, s);
    EXPECT_EQ(core.Regs_.size(), 1u) << "the full-cut run leaves the marks alone";
    // Both filled boxes stay among the objects here, because nothing took them out as marks.
    EXPECT_EQ(core.ObjFs_.size(), 3u);

    Run_Pipeline(core, core.ObjHs_, 0.2f, s);
    // The two filled boxes have replaced the earlier mark; had they been appended, there would be
    // three.
    ASSERT_EQ(core.Regs_.size(), 2u);
    EXPECT_EQ(core.Regs_[0]->Box.Left, 0);
    EXPECT_EQ(core.Regs_[1]->Box.Left, 200);
    ASSERT_EQ(core.ObjHs_.size(), 1u);
    EXPECT_FALSE(core.ObjHs_[0]->Has_Fill);
}

TEST(Regs_From_Objs, MovesFilledObjectsInOrder)
{
    TPDF_PathCore core;
    TObj_List objs, regs;
    regs.push_back(core.Obj_New());
    for (int i = 0; i < 5; ++i) {
        objs.push_back(core.Obj_New());
        objs.back()->Pen = i;
        // Objects 1 and 3 are filled. Pen holds the original index, so the order can be checked in
        // both lists afterwards.
        objs.back()->Has_Fill = (i % 2 == 1);
    }
    // Remembers the address, to show that the object itself changes lists and no copy is made.
    TPath_Obj* moved = objs[1].get();
    Regs_From_Objs(core, objs, regs);
    // The object that was in regs before is gone: the marks are replaced and not added to.
    ASSERT_EQ(regs.size(), 2u);
    EXPECT_EQ(regs[0].get(), moved);
    EXPECT_EQ(regs[1]->Pen, 3);
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_EQ(objs[0]->Pen, 0);
    EXPECT_EQ(objs[1]->Pen, 2);
    EXPECT_EQ(objs[2]->Pen, 4);

    TObj_List none;
    // An empty source still clears the marks, unlike Pre_Process, which leaves the old regions in
    // place when its list is empty.
    Regs_From_Objs(core, none, regs);
    EXPECT_TRUE(regs.empty());
}

}  // namespace
