// SPDX-License-Identifier: AGPL-3.0-or-later
// How the command line may be written: values apart or after "=", values
// that look like options, files anywhere, "--", options given twice, and
// the options a batch hands to its workers read back as they were given.
#include "app/cli/cli_options.h"
#include "cli_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fields the spellings below set, side by side for comparison.
struct TSeen {
    std::vector<std::string> Files;
    int Page;
    std::string Half_Cut, Out_Dir, Report_File;
    std::vector<int> Formats;
    float Line_Mm;
    bool Line;
    std::vector<std::string> File_Args;
};

TSeen Seen(const TCli_Options& o)
{
    return {o.Files, o.Page, o.Half_Cut.value_or("(none)"), o.Out_Dir.value_or("(none)"),
            o.Report_File.value_or("(none)"), o.Formats, o.Line_Mm, o.Line, o.File_Args};
}

struct TSpelling_Case {
    const char* Name;
    TArgs Args;
    TSeen Expect;
};

class Cli_Spelling : public ::testing::TestWithParam<TSpelling_Case> {};

TEST_P(Cli_Spelling, ReadsAsMeant)
{
    const TSpelling_Case& c = GetParam();
    const TSeen got = Seen(Parse_Ok(c.Args));
    const TSeen& want = c.Expect;
    EXPECT_EQ(got.Files, want.Files);
    EXPECT_EQ(got.Page, want.Page);
    EXPECT_EQ(got.Half_Cut, want.Half_Cut);
    EXPECT_EQ(got.Out_Dir, want.Out_Dir);
    EXPECT_EQ(got.Report_File, want.Report_File);
    EXPECT_EQ(got.Formats, want.Formats);
    EXPECT_FLOAT_EQ(got.Line_Mm, want.Line_Mm);
    EXPECT_EQ(got.Line, want.Line);
    EXPECT_EQ(got.File_Args, want.File_Args);
}

const std::string None = "(none)";

INSTANTIATE_TEST_SUITE_P(
    Cases, Cli_Spelling,
    ::testing::Values(
        TSpelling_Case{"value_apart", {"a.pdf", "--page", "2"}, {{"a.pdf"}, 2, None, None, None, {}, 0.2f, true, {"--page=2"}}},
        TSpelling_Case{"value_after_equals", {"--page=2", "a.pdf"}, {{"a.pdf"}, 2, None, None, None, {}, 0.2f, true, {"--page=2"}}},
        TSpelling_Case{"value_holds_equals", {"a.pdf", "--half-cut=a=b"},
                       {{"a.pdf"}, 1, "a=b", None, None, {}, 0.2f, true, {"--half-cut=a=b"}}},
        TSpelling_Case{"value_looks_like_option", {"a.pdf", "--half-cut", "--no-line"},
                       {{"a.pdf"}, 1, "--no-line", None, None, {}, 0.2f, true, {"--half-cut=--no-line"}}},
        TSpelling_Case{"value_is_double_dash", {"--half-cut", "--", "a.pdf"},
                       {{"a.pdf"}, 1, "--", None, None, {}, 0.2f, true, {"--half-cut=--"}}},
        TSpelling_Case{"value_is_short", {"a.pdf", "--half-cut", "-h"},
                       {{"a.pdf"}, 1, "-h", None, None, {}, 0.2f, true, {"--half-cut=-h"}}},
        TSpelling_Case{"value_is_blank", {"a.pdf", "--half-cut", ""},
                       {{"a.pdf"}, 1, "", None, None, {}, 0.2f, true, {"--half-cut="}}},
        TSpelling_Case{"value_empty_after_equals", {"a.pdf", "--half-cut="},
                       {{"a.pdf"}, 1, "", None, None, {}, 0.2f, true, {"--half-cut="}}},
        TSpelling_Case{"value_has_blanks", {"a.pdf", "--half-cut", " Kiss Cut "},
                       {{"a.pdf"}, 1, " Kiss Cut ", None, None, {}, 0.2f, true, {"--half-cut= Kiss Cut "}}},
        TSpelling_Case{"value_in_brackets", {"[a,b]", "--half-cut", "[c,d]"},
                       {{"[a,b]"}, 1, "[c,d]", None, None, {}, 0.2f, true, {"--half-cut=[c,d]"}}},
        TSpelling_Case{"value_in_braces", {"a.pdf", "--half-cut={}"},
                       {{"a.pdf"}, 1, "{}", None, None, {}, 0.2f, true, {"--half-cut={}"}}},
        TSpelling_Case{"value_control_characters", {"\x1f.pdf", "--half-cut=\x1f=", "--report-file", "\x1f"},
                       {{"\x1f.pdf"}, 1, "\x1f=", None, "\x1f", {}, 0.2f, true, {"--half-cut=\x1f="}}},
        TSpelling_Case{"files_anywhere", {"a.pdf", "--no-line", "b.pdf", "--line", "0.5", "c.pdf"},
                       {{"a.pdf", "b.pdf", "c.pdf"}, 1, None, None, None, {}, 0.5f, false, {"--no-line", "--line=0.5"}}},
        TSpelling_Case{"lone_dash_is_a_file", {"-", "--page", "3"}, {{"-"}, 3, None, None, None, {}, 0.2f, true, {"--page=3"}}},
        TSpelling_Case{"after_double_dash_all_files", {"--page", "2", "--", "--page", "-x", "--", "-"},
                       {{"--page", "-x", "--", "-"}, 2, None, None, None, {}, 0.2f, true, {"--page=2"}}},
        TSpelling_Case{"last_value_wins", {"a.pdf", "--page", "2", "--page=5", "--half-cut", "A", "--half-cut", "B"},
                       {{"a.pdf"}, 5, "B", None, None, {}, 0.2f, true,
                        {"--page=2", "--page=5", "--half-cut=A", "--half-cut=B"}}},
        TSpelling_Case{"flag_twice", {"a.pdf", "--no-line", "--no-line"},
                       {{"a.pdf"}, 1, None, None, None, {}, 0.2f, false, {"--no-line", "--no-line"}}},
        TSpelling_Case{"formats_gather", {"a.pdf", "--format", "dst", "--format=pdf", "--format", "6"},
                       {{"a.pdf"}, 1, None, None, None, {0, 6}, 0.2f, true, {"--format=dst", "--format=pdf", "--format=6"}}},
        TSpelling_Case{"run_options_kept_back",
                       {"a.pdf", "b.pdf", "--jobs=2", "--quiet", "--report-file", "r.json", "--file-timeout", "0",
                        "--format", "gpgl", "--out-dir", "o", "--verbose", "--whole-only"},
                       {{"a.pdf", "b.pdf"}, 1, None, "o", "r.json", {1}, 0.2f, true,
                        {"--format=gpgl", "--out-dir=o", "--verbose", "--whole-only"}}},
        TSpelling_Case{"cutter_options_handed_on",
                       {"a.pdf", "--overcut", "1", "--pen=2=#00FF00", "--nearest-pen", "--blade-offset", "0.25"},
                       {{"a.pdf"}, 1, None, None, None, {}, 0.2f, true,
                        {"--overcut=1", "--pen=2=#00FF00", "--nearest-pen", "--blade-offset=0.25"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Cli_Spelling, RepeatedPensEachTakeTheirColour)
{
    TCli_Options o = Parse_Ok({"a.pdf", "--pen", "1=#FF0000", "--pen=8=#0000ff", "--pen", "1=#00FF00"});
    EXPECT_EQ(o.Cutter.Pen_Color[0], TColor(0x00FF00));
    EXPECT_EQ(o.Cutter.Pen_Color[7], TColor(0xFF0000));
}

TEST(Cli_Spelling, RepeatedFlipAndReportKeepTheLast)
{
    TCli_Options o = Parse_Ok({"a.pdf", "--flip", "h", "--flip", "v", "--report", "json", "--report=json"});
    EXPECT_FALSE(o.Flip_H);
    EXPECT_TRUE(o.Flip_V);
    EXPECT_TRUE(o.Report_Json);
}

// A worker of a batch is started with the batch's File_Args, "--" and its
// file: it must read them as the batch read the whole line.
TEST(Cli_Spelling, WorkersReadTheirOptionsBack)
{
    const TArgs lines[] = {
        {"a.pdf", "b.pdf", "--page", "2", "--half-cut", "-odd layer", "--full-cut=x=y", "--route", "best",
         "--route-time", "0.5", "--no-same-obj", "--no-small-obj", "--small-obj", "0.3", "--no-adjust-start", "--line",
         "0.25", "--no-curve", "--curve", "2", "--no-near", "--near", "4", "--include-fill", "--rotate", "90",
         "--flip", "vh", "--print-source", "--format", "plt-pen", "--format", "dst", "--out-dir", "--out",
         "--curve-res", "0.05", "--stitch", "3", "--overlay", "p.plt", "--overlay-preset", "2", "--overcut", "0.5",
         "--blade-offset", "0.3", "--blade-angle", "45", "--pen", "3=#123456", "--nearest-pen", "--jobs", "4",
         "--verbose", "--whole-only", "--file-timeout", "60", "--quiet"},
        {"c.pdf", "d.pdf", "--format", "gpgl", "--baud", "19200", "--serial", "7E2", "--flow", "rtscts",
         "--send-timeout", "5"},
    };
    for (const TArgs& line : lines) {
        const TCli_Options batch = Parse_Ok(line);
        TArgs worker_line = batch.File_Args;
        worker_line.insert(worker_line.end(), {"--", "-a.pdf"});
        const TCli_Options worker = Parse_Ok(worker_line);
        EXPECT_EQ(worker.Files, TArgs{"-a.pdf"});
        EXPECT_EQ(worker.File_Args, batch.File_Args);
        EXPECT_EQ(worker.Page, batch.Page);
        EXPECT_EQ(worker.Half_Cut, batch.Half_Cut);
        EXPECT_EQ(worker.Full_Cut, batch.Full_Cut);
        EXPECT_EQ(worker.Route, batch.Route);
        EXPECT_EQ(worker.Route_Time_S, batch.Route_Time_S);
        EXPECT_EQ(std::vector<bool>({worker.Same_Obj, worker.Small_Obj, worker.Adjust_Start, worker.Line,
                                     worker.Curve, worker.Near, worker.Include_Fill, worker.Flip_H, worker.Flip_V,
                                     worker.Print_Source, worker.Verbose, worker.Whole_Only}),
                  std::vector<bool>({batch.Same_Obj, batch.Small_Obj, batch.Adjust_Start, batch.Line, batch.Curve,
                                     batch.Near, batch.Include_Fill, batch.Flip_H, batch.Flip_V, batch.Print_Source,
                                     batch.Verbose, batch.Whole_Only}));
        EXPECT_EQ(std::vector<float>({worker.Small_Obj_Mm, worker.Line_Mm, worker.Curve_Mm, worker.Near_Mm,
                                      worker.Curve_Res_Mm, worker.Stitch_Mm}),
                  std::vector<float>({batch.Small_Obj_Mm, batch.Line_Mm, batch.Curve_Mm, batch.Near_Mm,
                                      batch.Curve_Res_Mm, batch.Stitch_Mm}));
        EXPECT_EQ(worker.Rotate, batch.Rotate);
        EXPECT_EQ(worker.Formats, batch.Formats);
        EXPECT_EQ(worker.Out_Dir, batch.Out_Dir);
        EXPECT_EQ(worker.Overlay, batch.Overlay);
        EXPECT_EQ(worker.Overlay_Preset, batch.Overlay_Preset);
        const TCutter_Options &wc = worker.Cutter, &bc = batch.Cutter;
        EXPECT_EQ(std::vector<float>({wc.Overcut_Mm, wc.Blade_Offset_Mm, wc.Blade_Angle}),
                  std::vector<float>({bc.Overcut_Mm, bc.Blade_Offset_Mm, bc.Blade_Angle}));
        EXPECT_EQ(wc.Pen_Color, bc.Pen_Color);
        EXPECT_EQ(wc.Nearest_Pen, bc.Nearest_Pen);
        EXPECT_EQ(std::vector<int>({wc.Serial.Baud, wc.Serial.Data_Bits, wc.Serial.Parity, wc.Serial.Stop_Bits,
                                    wc.Serial.Flow, wc.Send_Timeout_S}),
                  std::vector<int>({bc.Serial.Baud, bc.Serial.Data_Bits, bc.Serial.Parity, bc.Serial.Stop_Bits,
                                    bc.Serial.Flow, bc.Send_Timeout_S}));
        // What belongs to the batch as a whole stays with it.
        EXPECT_EQ(worker.Jobs, 0);
        EXPECT_FALSE(worker.Quiet);
        EXPECT_EQ(worker.File_Timeout_Sec, TCli_Options{}.File_Timeout_Sec);
    }
}

}  // namespace
