// SPDX-License-Identifier: AGPL-3.0-or-later
// Several formats saved at once (Save_Plots) against the same requests
// saved one after the other with Save_Plot: the same files, messages,
// results and marks order, also when a file in the middle cannot be
// written.
#include "out_fixture.h"
#include "output/save_plot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

using namespace out_test;

namespace {

// What a run of saves left behind, with the folder's name and the
// rendering times taken out so that two runs compare.
struct TRun {
    TStrings Messages;  // the core's messages, then the caller's lines
    std::vector<std::pair<std::string, std::string>> Files;  // name, bytes
    std::vector<TfPt> Marks;                                  // centres, in list order
};

std::string Plain(std::string text, const std::string& dir)
{
    for (size_t at; (at = text.find(dir)) != std::string::npos;)
        text.replace(at, dir.size(), "DIR");
    static const std::regex time(R"(\( *[0-9]+\.[0-9]ms\))");
    static const std::regex date(R"(D:[0-9]{14}[-+Z][0-9']*)");
    return std::regex_replace(std::regex_replace(text, time, "(T)"), date, "D:DATE");
}

struct TReq {
    TOut_Format Format;
    const char* Name;  // "" for the folder itself, which cannot be written
    float Param;
    TPlot_Unit Unit;
};

void PrintTo(const TReq& r, std::ostream* os) { *os << '"' << r.Name << '"'; }

class Save_Plots_Test : public ::testing::TestWithParam<std::vector<TReq>> {
protected:
    // Saves the page with Save_Plots (together) or Save_Plot (one by one)
    // into a fresh folder; change may change the core first.
    TRun Save(bool together, void (*change)(TPDF_PathCore&) = nullptr)
    {
        TPDF_PathCore core;
        Golden_Page(core);
        if (change)
            change(core);
        TTemp_Dir dir;
        TRun run;
        const std::string d = dir.File("");
        core.OnDebug = [&](TMsg_Code, const std::string& m) { run.Messages.push_back(Plain(m, d)); };
        std::vector<TSave_Request> requests;
        for (const TReq& r : GetParam())
            requests.push_back({r.Format, dir.File(r.Name), 0, r.Param, r.Unit});
        auto Note = [&](size_t i, const TStrings& plan, const TSave_Result& result) {
            run.Messages.push_back("done " + std::to_string(i) + " plan " + std::to_string(plan.size()) +
                                   " written " + std::to_string(result.Written) + " empty " +
                                   std::to_string(result.Nothing_To_Cut) + " " + Plain(result.Note, d) + " " +
                                   Plain(result.Error.Message, d));
            return !result.Error;
        };
        if (together) {
            Save_Plots(core, requests, Note);
        } else {
            for (size_t i = 0; i < requests.size(); ++i) {
                const TSave_Request& r = requests[i];
                TStrings plan;
                TSave_Result result;
                Save_Plot(core, r.Format, r.File, r.Curve_Flag, r.Curve_Param, r.Unit, nullptr, &plan, &result);
                if (!Note(i, plan, result))
                    break;
            }
        }
        for (const std::string& name : dir.Entries())
            run.Files.push_back({name, Plain(Read_All(dir.File(name)), d)});
        for (const auto& m : core.Regs_)
            run.Marks.push_back(m->Center);
        return run;
    }
};

void Expect_Same(const TRun& together, const TRun& apart)
{
    EXPECT_EQ(together.Messages, apart.Messages);
    ASSERT_EQ(together.Files.size(), apart.Files.size());
    for (size_t i = 0; i < apart.Files.size(); ++i) {
        EXPECT_EQ(together.Files[i].first, apart.Files[i].first);
        EXPECT_TRUE(together.Files[i].second == apart.Files[i].second) << apart.Files[i].first;
    }
    ASSERT_EQ(together.Marks.size(), apart.Marks.size());
    for (size_t i = 0; i < apart.Marks.size(); ++i) {
        EXPECT_EQ(together.Marks[i].X, apart.Marks[i].X) << i;
        EXPECT_EQ(together.Marks[i].Y, apart.Marks[i].Y) << i;
    }
}

TEST_P(Save_Plots_Test, AsOneAfterTheOther)
{
    const TRun apart = Save(false), together = Save(true);
    Expect_Same(together, apart);
    // Something was written, and a stop left no temporary file behind.
    EXPECT_FALSE(apart.Files.empty());
    for (const auto& [name, bytes] : together.Files)
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_P(Save_Plots_Test, WithCutterPathsAsOneAfterTheOther)
{
    auto overcut = [](TPDF_PathCore& core) { core.Cutter.Overcut_Mm = 1; };
    Expect_Same(Save(true, overcut), Save(false, overcut));
}

// The blade carries its direction through the marks in the merged-run PLT's
// corner order: the jobs side by side must take them in the same order.
TEST_P(Save_Plots_Test, WithBladeOffsetAsOneAfterTheOther)
{
    auto blade = [](TPDF_PathCore& core) {
        core.Cutter.Blade_Offset_Mm = 0.3f;
        core.Cutter.Overcut_Mm = 0.5f;
    };
    Expect_Same(Save(true, blade), Save(false, blade));
}

// Every format as --format all lists them: the marks are written in their
// own order before the merged-run PLT and in corner order after it.
const std::vector<TReq> Every_Format{
    {ofPDF, "a.pdf", 0, puPt},           {ofGPGL, "a.gpgl", 0, pu254},
    {ofDMPL, "a.dmpl", 0.05f, pu1016},  {ofPLT_Pen, "a.plt", 0.05f, pu1016},
    {ofPLT_Tarvex, "m.plt", 0.05f, pu1016}, {ofTSF, "a.tsf", 0.05f, pu500},
    {ofDST, "a.dst", 2.5f, pu254},      {ofGPGL, "b.gpgl", 0, pu2032},
    {ofMPF, "a.mpf", 0, puMM}};
// The third file cannot be written: the two before it are, nothing after.
const std::vector<TReq> Fails_In_The_Middle{{ofGPGL, "a.gpgl", 0, pu254},
                                             {ofDST, "a.dst", 2.5f, pu254},
                                             {ofMPF, "", 0, puMM},
                                             {ofPLT_Tarvex, "m.plt", 0.05f, pu1016},
                                             {ofPDF, "a.pdf", 0, puPt}};
// A stitch length out of range fails before anything is written.
const std::vector<TReq> Fails_Before_Writing{{ofPLT_Tarvex, "m.plt", 0.05f, pu1016},
                                              {ofDST, "a.dst", 0.001f, pu254},
                                              {ofGPGL, "a.gpgl", 0, pu254}};
// Two requests for one file: the later one stays.
const std::vector<TReq> Same_File_Twice{{ofGPGL, "a.out", 0, pu254}, {ofTSF, "a.out", 0.05f, pu500}};

std::string Run_Name(const ::testing::TestParamInfo<std::vector<TReq>>& info)
{
    static const char* const names[] = {"every_format", "fails_in_the_middle", "fails_before_writing",
                                        "same_file_twice"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Runs, Save_Plots_Test,
                         ::testing::Values(Every_Format, Fails_In_The_Middle, Fails_Before_Writing,
                                           Same_File_Twice),
                         Run_Name);

}  // namespace
