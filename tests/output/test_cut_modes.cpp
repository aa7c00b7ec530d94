// SPDX-License-Identifier: AGPL-3.0-or-later
// Cut modes in the writers: perforated lists as pen-up/pen-down runs in
// every plotter language, passes, each language's tool, speed and force
// commands, and the warning of a format that cannot carry them.
#include "out_fixture.h"
#include "output/cut_sequence.h"
#include "output/cutter_paths.h"
#include "output/save_plot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace out_test;
using ::testing::Contains;
using ::testing::IsSupersetOf;
using ::testing::Not;

namespace {

size_t Count_Ops(const TObj_List& list, TOp_Kind kind)
{
    size_t n = 0;
    for (const auto& o : list)
        n += static_cast<size_t>(std::count_if(o->Ops.begin(), o->Ops.end(),
                                               [kind](const TPath_Op& op) { return op.Kind == kind; }));
    return n;
}

size_t Count_Starting(const TStrings& lines, const std::string& head)
{
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; }));
}

// A 60 x 60 pt square: 240 pt round.
TObj_List Square()
{
    TObj_List list;
    list.push_back(Make_Polygon({{100, 100}, {160, 100}, {160, 160}, {100, 160}}));
    return list;
}

TObj_List Open_Corner()
{
    TObj_List list;
    list.push_back(Make_Obj({Op_Move({10, 10}), Op_Line({10, 10}, {70, 10}), Op_Line({70, 10}, {70, 40})}));
    return list;
}

TEST(ModeObjs, PerforatedSquareIsWholePeriodsOfRuns)
{
    const TPerforation perf{10, 2, 35};
    TCut_Mode mode;
    mode.Mode = mkPerforate;
    const TObj_List runs = Mode_Objs(Square(), mode, perf);
    ASSERT_EQ(runs.size(), 1u);
    // 240 / 12 = 20 periods; the last cut runs on into the first.
    EXPECT_EQ(Count_Ops(runs, okMove), 20u);
    EXPECT_NEAR(Cut_Length(runs), 200.0, 0.01);
    EXPECT_NEAR(Mode_Figures(Square(), mode, perf, {100, 100}).Knife_Mm, Pt_To_Mm(200), 0.01);
    // Every run starts with a move and the moves lead on from run to run.
    EXPECT_EQ(runs[0]->Ops.front().Kind, okMove);
}

TEST(ModeObjs, CoveredPartsStayUncut)
{
    // The end of the line, 140..150, is cut by a neighbour.
    TObj_List list;
    list.push_back(Make_Obj({Op_Move({100, 30}), Op_Line({100, 30}, {150, 30}, lmOverlap_End, {140, 30}, {150, 30})}));
    TCut_Mode mode;
    mode.Mode = mkPerforate;
    const TObj_List runs = Mode_Objs(list, mode, TPerforation{10, 2, 35});
    for (const TPath_Op& op : runs[0]->Ops)
        EXPECT_LE(Op_End_Pt(op).X, 140.001f);
    // 4 cuts and 3 ties, stretched from 46 to the 40 cut.
    EXPECT_NEAR(Cut_Length(runs), 40.0 * 40.0 / 46.0, 0.05);
}

TEST(ModeObjs, PassesGoRoundClosedAndRestartOpen)
{
    TCut_Mode mode;
    mode.Passes = 3;
    const TObj_List closed = Mode_Objs(Square(), mode, {});
    EXPECT_EQ(Count_Ops(closed, okMove), 1u) << "no pen-up between the passes of an outline";
    EXPECT_EQ(Count_Ops(closed, okLine), 12u);
    EXPECT_NEAR(Cut_Length(closed), 720.0, 0.01);

    mode.Passes = 2;
    const TObj_List open = Mode_Objs(Open_Corner(), mode, {});
    ASSERT_EQ(Count_Ops(open, okMove), 2u);
    EXPECT_EQ(open[0]->Ops[3].Kind, okMove);
    EXPECT_EQ(open[0]->Ops[3].Pt[1].X, 10);  // from its start again
    EXPECT_EQ(open[0]->Ops[3].Pt[1].Y, 10);
    const TMode_Figures f = Mode_Figures(Open_Corner(), mode, {}, {10, 10});
    EXPECT_NEAR(f.Knife_Mm, Pt_To_Mm(180), 0.01);
    EXPECT_NEAR(f.Travel_Mm, Pt_To_Mm(std::hypot(60.0f, 30.0f)), 0.01);  // back to the start once
}

// A core whose half cut is the square, in the writers.
class Cut_Modes_Page : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TStrings messages;

    void SetUp() override
    {
        core.OnDebug = [this](TMsg_Code code, const std::string& m) {
            messages.push_back((code == mcWarn ? "W:" : "") + m);
        };
        core.Page_Size = {300, 300};
        core.Doc()->Page()->Set_Size(core.Page_Size);
        core.Reg = {{0, 0}, {8, 8}, {300, 300}};
        core.ObjHs_ = Square();
    }
    TStrings Lines(TOut_Format format, TPlot_Unit unit = pu1016)
    {
        TStrings lines;
        Render_Plot(core, format, lines, 0, 0.05f, unit);
        return lines;
    }
    size_t Runs()
    {
        return Count_Ops(Mode_Objs(core.ObjHs_, core.Cut_Modes.Half, Perforation_Of(core.Cut_Modes, core.Warn_Angle)),
                         okMove);
    }
};

struct TPen_Up_Case {
    TOut_Format Format;
    const char* Pen_Up;  // how a line of the format lifts the tool
    size_t Fixed;        // pen-up lines the format writes besides
};

class Perforated_Runs : public Cut_Modes_Page, public ::testing::WithParamInterface<TPen_Up_Case> {};

TEST_P(Perforated_Runs, OnePenUpPerRun)
{
    const TPen_Up_Case c = GetParam();
    EXPECT_EQ(Count_Starting(Lines(c.Format), c.Pen_Up), 1 + c.Fixed);
    core.Cut_Modes.Half.Mode = mkPerforate;
    const size_t runs = Runs();
    ASSERT_GT(runs, 10u);
    EXPECT_EQ(Count_Starting(Lines(c.Format), c.Pen_Up), runs + c.Fixed);
}

INSTANTIATE_TEST_SUITE_P(Writers, Perforated_Runs,
                         ::testing::Values(TPen_Up_Case{ofGPGL, "M", 0}, TPen_Up_Case{ofDMPL, "U ", 0},
                                           TPen_Up_Case{ofPLT, "U ", 0}, TPen_Up_Case{ofPLT_Pen, "PU", 1},
                                           TPen_Up_Case{ofPLT_Tarvex, "PU", 0}, TPen_Up_Case{ofMPF, "M", 0}),
                         [](const auto& info) { return std::to_string(int(info.param.Format)); });

TEST_F(Cut_Modes_Page, TsfDrawsOnlyTheCuts)
{
    core.ObjHs_[0]->Stroke_Color = 0x0000FF;  // the laser's first pass
    const size_t whole = Count_Starting(Lines(ofTSF, pu500), "<DrawPolygon");
    core.Cut_Modes.Half.Mode = mkPerforate;
    EXPECT_EQ(whole, 4u);
    EXPECT_EQ(Count_Starting(Lines(ofTSF, pu500), "<DrawPolygon"), Count_Ops(Mode_Objs(core.ObjHs_, core.Cut_Modes.Half,
                                                                                         Perforation_Of(core.Cut_Modes, core.Warn_Angle)),
                                                                               okLine));
}

TEST_F(Cut_Modes_Page, PassesInGpgl)
{
    core.Cut_Modes.Half.Passes = 3;
    const TStrings lines = Lines(ofGPGL, pu254);
    EXPECT_EQ(Count_Starting(lines, "M"), 1u);
    EXPECT_EQ(Count_Starting(lines, "D"), 12u);
}

TEST_F(Cut_Modes_Page, BladeOffsetActsOnEveryRun)
{
    core.Cut_Modes.Half.Mode = mkPerforate;
    core.Cutter.Blade_Offset_Mm = 0.5f;
    const size_t runs = Runs();
    // Each run gets its own lead-in: one pen-up per run still.
    EXPECT_EQ(Count_Starting(Lines(ofGPGL, pu254), "M"), runs);
}

struct TCommand_Case {
    const char* Name;
    TOut_Format Format;
    std::vector<std::string> Expected;  // in this order among the lines
    std::vector<std::string> Absent;
    const char* Warning;                // "" for none
};

class Mode_Commands_Of : public Cut_Modes_Page, public ::testing::WithParamInterface<TCommand_Case> {};

// The half cut creased at speed 5 and force 10, the full cut (the open
// corner) cut at the same speed and force after it.
TEST_P(Mode_Commands_Of, Language)
{
    const TCommand_Case& c = GetParam();
    core.ObjFs_ = Open_Corner();
    core.Cut_Modes.Half.Mode = mkCrease;
    for (TCut_Mode* m : {&core.Cut_Modes.Half, &core.Cut_Modes.Full}) {
        m->Speed = 5;
        m->Force = 10;
    }
    const TStrings lines = Lines(c.Format);
    std::vector<std::string> seen;
    size_t at = 0;
    for (const std::string& want : c.Expected) {
        auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(), want);
        ASSERT_NE(it, lines.end()) << want << " in order";
        at = static_cast<size_t>(it - lines.begin()) + 1;
    }
    for (const std::string& no : c.Absent)
        EXPECT_THAT(lines, Not(Contains(no)));
    const std::string warning = c.Warning;
    const size_t warnings = static_cast<size_t>(std::count_if(
        messages.begin(), messages.end(), [](const std::string& m) { return m.rfind("W:", 0) == 0; }));
    if (warning.empty()) {
        EXPECT_EQ(warnings, 0u);
    } else {
        EXPECT_EQ(warnings, 1u) << "once per file";
        EXPECT_THAT(messages, Contains("W:" + warning));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Mode_Commands_Of,
    ::testing::Values(
        TCommand_Case{"gpgl", ofGPGL, {"J3", "!5", "FX10", "J1", "!5", "FX10"}, {}, ""},
        TCommand_Case{"dmpl", ofDMPL, {"P3", "V5", "V5", "P6"}, {"P0"},
                      "dmpl has no command for force: written without it"},
        TCommand_Case{"plt_ud", ofPLT, {"P3", "V5", "P1", "V5"}, {}, "plt has no command for force: written without it"},
        TCommand_Case{"plt_pen", ofPLT_Pen, {"VS5;", "FS10;", "SP3;", "VS5;", "FS10;", "SP6;"}, {}, ""},
        TCommand_Case{"plt_merged", ofPLT_Tarvex, {"SP3;VS5;FS10;", "SP1;VS5;FS10;"}, {}, ""},
        TCommand_Case{"tsf", ofTSF, {}, {},
                      "tsf has no command for the crease or draw tool, speed or force: written without them"},
        TCommand_Case{"mpf", ofMPF, {}, {},
                      "mpf has no command for the crease or draw tool, speed or force: written without them"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Cut_Modes_Page, UnsetSettingsWriteNothing)
{
    const TStrings plain = Lines(ofGPGL, pu254);
    core.Cut_Modes.Perf_Cut_Mm = 3;  // no list perforated: no change
    core.Cut_Modes.Crease_Tool = 5;
    EXPECT_EQ(Lines(ofGPGL, pu254), plain);
    EXPECT_TRUE(std::none_of(messages.begin(), messages.end(),
                             [](const std::string& m) { return m.rfind("W:", 0) == 0 || m.find("Half Cut") != std::string::npos; }));
}

TEST_F(Cut_Modes_Page, LogLineCountsPassesAndPerforation)
{
    core.Cut_Modes.Half.Mode = mkPerforate;
    core.Cut_Modes.Half.Passes = 2;
    Lines(ofGPGL, pu254);
    const TMode_Figures f =
        Mode_Figures(core.ObjHs_, core.Cut_Modes.Half, Perforation_Of(core.Cut_Modes, core.Warn_Angle), {0, 0});
    EXPECT_NEAR(f.Knife_Mm, 2 * Pt_To_Mm(240) * 5 / 6, 0.5);
    EXPECT_THAT(messages, Contains(::testing::StartsWith("  Half Cut : perforate 5.000/1.000mm, 2 passes, Knife Down")));
}

}  // namespace
