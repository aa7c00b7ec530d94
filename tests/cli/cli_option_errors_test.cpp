// SPDX-License-Identifier: AGPL-3.0-or-later
// The command line's error lines word for word, and the exit status a bad
// command line ends with: scripts match these lines and statuses.
#include "app/cli/cli_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using TArgs = std::vector<std::string>;

struct TError_Case {
    const char* Name;
    TArgs Args;
    const char* Error;  // the whole line, without the program's name
};

class Cli_Error_Line : public ::testing::TestWithParam<TError_Case> {};

TEST_P(Cli_Error_Line, WordForWord)
{
    const TError_Case& c = GetParam();
    TCli_Options o;
    std::string err;
    EXPECT_FALSE(Parse_Cli_Args(c.Args, o, err));
    EXPECT_EQ(err, c.Error);
}

// What a missing value is said to need, option by option.
INSTANTIATE_TEST_SUITE_P(
    Missing_Value, Cli_Error_Line,
    ::testing::Values(
        TError_Case{"page", {"a.pdf", "--page"}, "option --page needs a page number from 1"},
        TError_Case{"half_cut", {"a.pdf", "--half-cut"}, "option --half-cut needs a layer name"},
        TError_Case{"full_cut", {"a.pdf", "--full-cut"}, "option --full-cut needs a layer name"},
        TError_Case{"route", {"a.pdf", "--route"}, "option --route needs none, tsp, tspopt, ymin or best"},
        TError_Case{"route_time", {"a.pdf", "--route-time"},
                    "option --route-time needs a number of seconds above 0, at most 3600"},
        TError_Case{"small_obj", {"a.pdf", "--small-obj"}, "option --small-obj needs a length in mm"},
        TError_Case{"line", {"a.pdf", "--line"}, "option --line needs a length in mm"},
        TError_Case{"curve", {"a.pdf", "--curve"}, "option --curve needs a length in mm"},
        TError_Case{"near", {"a.pdf", "--near"}, "option --near needs a length in mm"},
        TError_Case{"rotate", {"a.pdf", "--rotate"}, "option --rotate needs 90, 180 or 270"},
        TError_Case{"contour", {"a.pdf", "--contour"}, "option --contour needs a length in mm, 0 to 50"},
        TError_Case{"art_layer", {"a.pdf", "--art-layer"}, "option --art-layer needs a layer name"},
        TError_Case{"contour_dpi", {"a.pdf", "--contour-dpi"},
                    "option --contour-dpi needs a resolution from 50 to 1200 dpi"},
        TError_Case{"weed_box", {"a.pdf", "--weed-box"}, "option --weed-box needs a length in mm above 0, at most 100"},
        TError_Case{"mark_size", {"a.pdf", "--mark-size"}, "option --mark-size needs a length in mm above 2, at most 50"},
        TError_Case{"flip", {"a.pdf", "--flip"}, "option --flip needs h, v or hv"},
        TError_Case{"format", {"a.pdf", "--format"},
                    "option --format needs an entry 0 to 8, pdf, gpgl, dmpl, plt-pen, plt-merged, tsf, dst, "
                    "gpgl-2032, mpf or all"},
        TError_Case{"out", {"a.pdf", "--out"}, "option --out needs a file name"},
        TError_Case{"out_dir", {"a.pdf", "--out-dir"}, "option --out-dir needs a folder name"},
        TError_Case{"curve_res", {"a.pdf", "--curve-res"}, "option --curve-res needs a length in mm above 0"},
        TError_Case{"stitch", {"a.pdf", "--stitch"}, "option --stitch needs a length in mm above 0"},
        TError_Case{"overlay", {"a.pdf", "--overlay"}, "option --overlay needs a plot file name"},
        TError_Case{"overlay_preset", {"a.pdf", "--overlay-preset"}, "option --overlay-preset needs an entry 0 to 5"},
        TError_Case{"overcut", {"a.pdf", "--overcut"}, "option --overcut needs a length in mm, 0 to 100"},
        TError_Case{"blade_offset", {"a.pdf", "--blade-offset"}, "option --blade-offset needs a length in mm, 0 to 10"},
        TError_Case{"blade_angle", {"a.pdf", "--blade-angle"},
                    "option --blade-angle needs an angle in degrees, 0 to 180"},
        TError_Case{"pen", {"a.pdf", "--pen"}, "option --pen needs N=#RRGGBB with N from 1 to 8"},
        TError_Case{"send", {"a.pdf", "--send"}, "option --send needs a device or tcp:HOST:PORT"},
        TError_Case{"baud", {"a.pdf", "--baud"}, "option --baud needs a baud rate from 50 to 4000000"},
        TError_Case{"serial", {"a.pdf", "--serial"}, "option --serial needs data bits, parity and stop bits like 8N1"},
        TError_Case{"flow", {"a.pdf", "--flow"}, "option --flow needs none, rtscts or xonxoff"},
        TError_Case{"send_timeout", {"a.pdf", "--send-timeout"}, "option --send-timeout needs seconds from 1 to 3600"},
        TError_Case{"half_mode", {"a.pdf", "--half-mode"}, "option --half-mode needs cut, perforate, crease or draw"},
        TError_Case{"full_mode", {"a.pdf", "--full-mode"}, "option --full-mode needs cut, perforate, crease or draw"},
        TError_Case{"passes", {"a.pdf", "--passes"}, "option --passes needs a number of passes from 1 to 9"},
        TError_Case{"speed", {"a.pdf", "--speed"}, "option --speed needs a speed from 1 to 999"},
        TError_Case{"force", {"a.pdf", "--force"}, "option --force needs a force from 1 to 999"},
        TError_Case{"perforation", {"a.pdf", "--perforation"},
                    "option --perforation needs two lengths in mm like 5,1, both above 0: a tie of 0 would cut "
                    "through"},
        TError_Case{"crease_tool", {"a.pdf", "--crease-tool"}, "option --crease-tool needs a tool number from 1 to 8"},
        TError_Case{"jobs", {"a.pdf", "--jobs"}, "option --jobs needs a number of workers from 1 to 256"},
        TError_Case{"watch", {"--watch"}, "option --watch needs a folder name"},
        TError_Case{"done", {"a.pdf", "--done"}, "option --done needs a folder name"},
        TError_Case{"failed", {"a.pdf", "--failed"}, "option --failed needs a folder name"},
        TError_Case{"settle", {"a.pdf", "--settle"}, "option --settle needs seconds above 0"},
        TError_Case{"claim_timeout", {"a.pdf", "--claim-timeout"},
                    "option --claim-timeout needs seconds, at least 10 (claims are refreshed every 2 s)"},
        TError_Case{"incomplete_timeout", {"a.pdf", "--incomplete-timeout"},
                    "option --incomplete-timeout needs seconds above 0"},
        TError_Case{"file_timeout", {"a.pdf", "--file-timeout"}, "option --file-timeout needs seconds, 0 for no limit"},
        TError_Case{"report", {"a.pdf", "--report"}, "option --report needs json"},
        TError_Case{"report_file", {"a.pdf", "--report-file"}, "option --report-file needs a file name"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A value out of range or misspelt, option by option.
INSTANTIATE_TEST_SUITE_P(
    Bad_Value, Cli_Error_Line,
    ::testing::Values(
        TError_Case{"page", {"a.pdf", "--page", "0"}, "bad value for --page: \"0\" (expected a page number from 1)"},
        TError_Case{"page_plus", {"a.pdf", "--page=+2"}, "bad value for --page: \"+2\" (expected a page number from 1)"},
        TError_Case{"route", {"a.pdf", "--route=Best"},
                    "bad value for --route: \"Best\" (expected none, tsp, tspopt, ymin or best)"},
        TError_Case{"route_time", {"a.pdf", "--route-time", "3600.5"},
                    "bad value for --route-time: \"3600.5\" (expected a number of seconds above 0, at most 3600)"},
        TError_Case{"small_obj_blank", {"a.pdf", "--small-obj", " 1"},
                    "bad value for --small-obj: \" 1\" (expected a length in mm)"},
        TError_Case{"near_negative", {"a.pdf", "--near", "-1"}, "bad value for --near: \"-1\" (expected a length in mm)"},
        TError_Case{"line_empty", {"a.pdf", "--line="}, "bad value for --line: \"\" (expected a length in mm)"},
        TError_Case{"line_empty_apart", {"a.pdf", "--line", ""}, "bad value for --line: \"\" (expected a length in mm)"},
        TError_Case{"rotate", {"a.pdf", "--rotate", "-90"}, "bad value for --rotate: \"-90\" (expected 90, 180 or 270)"},
        TError_Case{"contour_negative", {"a.pdf", "--contour", "-1"},
                    "bad value for --contour: \"-1\" (expected a length in mm, 0 to 50)"},
        TError_Case{"contour_huge", {"a.pdf", "--contour=1e9"},
                    "bad value for --contour: \"1e9\" (expected a length in mm, 0 to 50)"},
        TError_Case{"not_art_empty", {"a.pdf", "--not-art="}, "bad value for --not-art: \"\" (expected a layer name)"},
        TError_Case{"contour_tolerance", {"a.pdf", "--contour-tolerance", "0"},
                    "bad value for --contour-tolerance: \"0\" (expected a length in mm above 0, at most 1)"},
        TError_Case{"contour_white", {"a.pdf", "--contour-white", "1.5"},
                    "bad value for --contour-white: \"1.5\" (expected a level above 0, at most 1)"},
        TError_Case{"contour_min_hole", {"a.pdf", "--contour-min-hole", "-5"},
                    "bad value for --contour-min-hole: \"-5\" (expected an area in square mm, 0 to 1000000)"},
        TError_Case{"weed_box", {"a.pdf", "--weed-box", "0"},
                    "bad value for --weed-box: \"0\" (expected a length in mm above 0, at most 100)"},
        TError_Case{"weed_lines_value", {"a.pdf", "--weed-lines=5"}, "option --weed-lines takes no value"},
        TError_Case{"mark_size", {"a.pdf", "--mark-size", "2"},
                    "bad value for --mark-size: \"2\" (expected a length in mm above 2, at most 50)"},
        TError_Case{"mark_gap", {"a.pdf", "--mark-gap", "101"},
                    "bad value for --mark-gap: \"101\" (expected a length in mm, 0 to 100)"},
        TError_Case{"rotate_zero", {"a.pdf", "--rotate", "0"}, "bad value for --rotate: \"0\" (expected 90, 180 or 270)"},
        TError_Case{"flip", {"a.pdf", "--flip", "hh"}, "bad value for --flip: \"hh\" (expected h, v or hv)"},
        TError_Case{"format", {"a.pdf", "--format", "8.0"},
                    "bad value for --format: \"8.0\" (expected an entry 0 to 8, pdf, gpgl, dmpl, plt-pen, plt-merged, "
                    "tsf, dst, gpgl-2032, mpf or all)"},
        TError_Case{"out_empty", {"a.pdf", "--format", "pdf", "--out="},
                    "bad value for --out: \"\" (expected a file name)"},
        TError_Case{"out_dir_empty", {"a.pdf", "--format", "pdf", "--out-dir", ""},
                    "bad value for --out-dir: \"\" (expected a folder name)"},
        TError_Case{"curve_res", {"a.pdf", "--curve-res", "0"},
                    "bad value for --curve-res: \"0\" (expected a length in mm above 0)"},
        TError_Case{"stitch", {"a.pdf", "--stitch", "1,5"},
                    "bad value for --stitch: \"1,5\" (expected a length in mm above 0)"},
        TError_Case{"overlay_empty", {"a.pdf", "--overlay="},
                    "bad value for --overlay: \"\" (expected a plot file name)"},
        TError_Case{"overlay_preset", {"a.pdf", "--overlay-preset", "6"},
                    "bad value for --overlay-preset: \"6\" (expected an entry 0 to 5)"},
        TError_Case{"overcut", {"a.pdf", "--overcut", "101"},
                    "bad value for --overcut: \"101\" (expected a length in mm, 0 to 100)"},
        TError_Case{"blade_offset", {"a.pdf", "--blade-offset=11"},
                    "bad value for --blade-offset: \"11\" (expected a length in mm, 0 to 10)"},
        TError_Case{"blade_angle", {"a.pdf", "--blade-angle", "181"},
                    "bad value for --blade-angle: \"181\" (expected an angle in degrees, 0 to 180)"},
        TError_Case{"pen", {"a.pdf", "--pen", "9=#FF0000"},
                    "bad value for --pen: \"9=#FF0000\" (expected N=#RRGGBB with N from 1 to 8)"},
        TError_Case{"send_empty", {"a.pdf", "--send="}, "bad value for --send: \"\" (expected a device or tcp:HOST:PORT)"},
        TError_Case{"baud", {"a.pdf", "--baud", "49"}, "bad value for --baud: \"49\" (expected a baud rate from 50 to 4000000)"},
        TError_Case{"serial", {"a.pdf", "--serial", "9N1"},
                    "bad value for --serial: \"9N1\" (expected data bits, parity and stop bits like 8N1)"},
        TError_Case{"flow", {"a.pdf", "--flow", "hardware"},
                    "bad value for --flow: \"hardware\" (expected none, rtscts or xonxoff)"},
        TError_Case{"send_timeout", {"a.pdf", "--send-timeout", "0"},
                    "bad value for --send-timeout: \"0\" (expected seconds from 1 to 3600)"},
        TError_Case{"half_mode", {"a.pdf", "--half-mode", "Perforate"},
                    "bad value for --half-mode: \"Perforate\" (expected cut, perforate, crease or draw)"},
        TError_Case{"full_mode", {"a.pdf", "--full-mode=kiss"},
                    "bad value for --full-mode: \"kiss\" (expected cut, perforate, crease or draw)"},
        TError_Case{"passes_zero", {"a.pdf", "--passes", "0"},
                    "bad value for --passes: \"0\" (expected a number of passes from 1 to 9)"},
        TError_Case{"passes_ten", {"a.pdf", "--passes", "10"},
                    "bad value for --passes: \"10\" (expected a number of passes from 1 to 9)"},
        TError_Case{"speed_zero", {"a.pdf", "--speed", "0"},
                    "bad value for --speed: \"0\" (expected a speed from 1 to 999)"},
        TError_Case{"force_decimal", {"a.pdf", "--force", "2.5"},
                    "bad value for --force: \"2.5\" (expected a force from 1 to 999)"},
        TError_Case{"perforation_zero_tie", {"a.pdf", "--perforation", "5,0"},
                    "bad value for --perforation: \"5,0\" (expected two lengths in mm like 5,1, both above 0: a "
                    "tie of 0 would cut through)"},
        TError_Case{"perforation_one_length", {"a.pdf", "--perforation=5"},
                    "bad value for --perforation: \"5\" (expected two lengths in mm like 5,1, both above 0: a tie "
                    "of 0 would cut through)"},
        TError_Case{"draw_pen", {"a.pdf", "--draw-pen", "9"},
                    "bad value for --draw-pen: \"9\" (expected a tool number from 1 to 8)"},
        TError_Case{"jobs", {"a.pdf", "--jobs", "257"},
                    "bad value for --jobs: \"257\" (expected a number of workers from 1 to 256)"},
        TError_Case{"watch_empty", {"--watch="}, "bad value for --watch: \"\" (expected a folder name)"},
        TError_Case{"done_empty", {"a.pdf", "--done="}, "bad value for --done: \"\" (expected a folder name)"},
        TError_Case{"failed_empty", {"a.pdf", "--failed="}, "bad value for --failed: \"\" (expected a folder name)"},
        TError_Case{"settle", {"a.pdf", "--settle", "0"}, "bad value for --settle: \"0\" (expected seconds above 0)"},
        TError_Case{"claim_timeout", {"a.pdf", "--claim-timeout", "9.5"},
                    "bad value for --claim-timeout: \"9.5\" (expected seconds, at least 10 (claims are refreshed "
                    "every 2 s))"},
        TError_Case{"incomplete_timeout", {"a.pdf", "--incomplete-timeout", "0"},
                    "bad value for --incomplete-timeout: \"0\" (expected seconds above 0)"},
        TError_Case{"file_timeout", {"a.pdf", "--file-timeout", "0.0"},
                    "bad value for --file-timeout: \"0.0\" (expected seconds, 0 for no limit)"},
        TError_Case{"report", {"a.pdf", "--report=JSON"}, "bad value for --report: \"JSON\" (expected json)"},
        TError_Case{"report_file_empty", {"a.pdf", "--report-file="},
                    "bad value for --report-file: \"\" (expected a file name)"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Option names the command line does not know, flags given a value, and
// how an argument is told to be an option at all.
INSTANTIATE_TEST_SUITE_P(
    Names, Cli_Error_Line,
    ::testing::Values(
        TError_Case{"unknown", {"a.pdf", "--fast"}, "unknown option: --fast (see --help)"},
        TError_Case{"unknown_with_value", {"a.pdf", "--fast=1"}, "unknown option: --fast (see --help)"},
        TError_Case{"version", {"--version"}, "unknown option: --version (see --help)"},
        TError_Case{"short", {"a.pdf", "-p", "2"}, "unknown option: -p (see --help)"},
        TError_Case{"short_joined", {"a.pdf", "-p2"}, "unknown option: -p2 (see --help)"},
        TError_Case{"help_joined", {"a.pdf", "-hv"}, "unknown option: -hv (see --help)"},
        TError_Case{"dash_digit", {"-1.pdf"}, "unknown option: -1.pdf (see --help)"},
        TError_Case{"three_dashes", {"---page", "2", "a.pdf"}, "unknown option: ---page (see --help)"},
        TError_Case{"dash_blank", {"- a.pdf"}, "unknown option: - a.pdf (see --help)"},
        TError_Case{"no_name", {"a.pdf", "--=2"}, "unknown option: -- (see --help)"},
        TError_Case{"case", {"a.pdf", "--Page", "2"}, "unknown option: --Page (see --help)"},
        TError_Case{"underscore", {"a.pdf", "--out_dir", "o"}, "unknown option: --out_dir (see --help)"},
        TError_Case{"prefix", {"a.pdf", "--pag", "2"}, "unknown option: --pag (see --help)"},
        TError_Case{"first_of_two", {"a.pdf", "--fast", "--slow"}, "unknown option: --fast (see --help)"},
        TError_Case{"flag_value", {"a.pdf", "--no-line=1"}, "option --no-line takes no value"},
        TError_Case{"flag_true", {"a.pdf", "--include-fill=true"}, "option --include-fill takes no value"},
        TError_Case{"flag_empty", {"a.pdf", "--quiet="}, "option --quiet takes no value"},
        TError_Case{"flag_braces", {"a.pdf", "--verbose={}"}, "option --verbose takes no value"},
        TError_Case{"cutter_flag_value", {"a.pdf", "--nearest-pen=yes"}, "option --nearest-pen takes no value"},
        TError_Case{"help_value", {"--help=all"}, "option --help takes no value"},
        TError_Case{"short_help_value", {"-h=1"}, "option -h takes no value"},
        TError_Case{"no_file", {}, "no file given (usage: vantrel-cli FILE... [--page N] [options], see --help)"},
        TError_Case{"only_options", {"--no-line", "--page", "2"},
                    "no file given (usage: vantrel-cli FILE... [--page N] [options], see --help)"},
        TError_Case{"only_double_dash", {"--"},
                    "no file given (usage: vantrel-cli FILE... [--page N] [options], see --help)"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Options that mean nothing, or too much, together.
INSTANTIATE_TEST_SUITE_P(
    Combinations, Cli_Error_Line,
    ::testing::Values(
        TError_Case{"out_and_out_dir", {"a.pdf", "--format", "pdf", "--out", "x", "--out-dir", "o"},
                    "--out and --out-dir cannot be given together"},
        TError_Case{"out_no_format", {"a.pdf", "--out", "x"}, "--out needs --format"},
        TError_Case{"out_dir_no_format", {"a.pdf", "--out-dir", "o"}, "--out-dir needs --format"},
        TError_Case{"out_two_formats", {"a.pdf", "--format", "pdf", "--format", "dst", "--out", "x"},
                    "--out names one file; use --out-dir to save several formats"},
        TError_Case{"send_no_format", {"a.pdf", "--send", "tcp:localhost:9100"}, "--send needs exactly one --format"},
        TError_Case{"send_two_formats", {"a.pdf", "--format", "all", "--send", "tcp:localhost:9100"},
                    "--send needs exactly one --format"},
        TError_Case{"send_batch", {"a.pdf", "b.pdf", "--format", "gpgl", "--send", "tcp:localhost:9100"},
                    "--send takes one file, not a batch or --watch"},
        TError_Case{"send_watch", {"--watch", "in", "--out-dir", "o", "--format", "gpgl", "--send", "tcp:h:9100"},
                    "--send takes one file, not a batch or --watch"},
        TError_Case{"one_name", {"a/c.pdf", "b/c.ai", "--format", "pdf", "--out-dir", "o"},
                    "\"a/c.pdf\" and \"b/c.ai\" would be saved under one name"},
        TError_Case{"same_file_twice", {"c.pdf", "x.pdf", "c.pdf", "--format", "gpgl"},
                    "\"c.pdf\" and \"c.pdf\" would be saved under one name"},
        TError_Case{"watch_with_file", {"--watch", "in", "a.pdf", "--out-dir", "o", "--format", "pdf"},
                    "--watch takes its files from the folder; no file can be given with it"},
        TError_Case{"watch_no_out_dir", {"--watch", "in", "--format", "pdf"}, "--watch needs --out-dir and --format"},
        TError_Case{"watch_no_format", {"--watch", "in", "--out-dir", "o"}, "--out-dir needs --format"},
        TError_Case{"done_no_watch", {"a.pdf", "--done", "d"}, "--done needs --watch"},
        TError_Case{"failed_no_watch", {"a.pdf", "--failed", "f"}, "--failed needs --watch"},
        TError_Case{"done_and_failed_no_watch", {"a.pdf", "--failed", "f", "--done", "d"}, "--done needs --watch"},
        TError_Case{"settle_no_watch", {"a.pdf", "--settle", "3"}, "--settle needs --watch"},
        TError_Case{"out_batch", {"a.pdf", "b.pdf", "--format", "pdf", "--out", "x.pdf"},
                    "--out names one file; use --out-dir with several files"},
        TError_Case{"out_watch", {"--watch", "in", "--format", "pdf", "--out", "x.pdf", "--out-dir", "o"},
                    "--out and --out-dir cannot be given together"},
        TError_Case{"report_twice", {"a.pdf", "--report", "json", "--report-file", "r.json"},
                    "--report json and --report-file cannot be given together"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The first fault on the line is the one reported.
INSTANTIATE_TEST_SUITE_P(
    First_Fault, Cli_Error_Line,
    ::testing::Values(
        TError_Case{"value_before_name", {"a.pdf", "--page", "0", "--fast"},
                    "bad value for --page: \"0\" (expected a page number from 1)"},
        TError_Case{"name_before_value", {"a.pdf", "--fast", "--page", "0"}, "unknown option: --fast (see --help)"},
        TError_Case{"flag_value_before_value", {"a.pdf", "--no-line=1", "--page", "0"}, "option --no-line takes no value"},
        TError_Case{"value_before_flag_value", {"a.pdf", "--page", "0", "--no-line=1"},
                    "bad value for --page: \"0\" (expected a page number from 1)"},
        TError_Case{"name_before_missing_value", {"a.pdf", "--fast", "--page"}, "unknown option: --fast (see --help)"},
        TError_Case{"value_before_combination", {"a.pdf", "--out", "x", "--page", "0"},
                    "bad value for --page: \"0\" (expected a page number from 1)"},
        TError_Case{"name_after_help", {"--help", "--fast"}, "unknown option: --fast (see --help)"},
        TError_Case{"value_after_help", {"-h", "--page", "0"},
                    "bad value for --page: \"0\" (expected a page number from 1)"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The exit status and the one line on standard error of a bad command line.
TEST(Cli_Error_Status, BadCommandLineIsStatusTwoWithOneLine)
{
    const TArgs cases[] = {{}, {"a.pdf", "--fast"}, {"a.pdf", "--page"}, {"a.pdf", "--page", "x"},
                           {"a.pdf", "--no-line=1"}, {"a.pdf", "--out", "x"}, {"--version"}};
    for (const TArgs& args : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(Run_Cli(args, out, err), Cli_Bad_Usage) << (args.empty() ? "" : args.back());
        EXPECT_EQ(out.str(), "");
        const std::string line = err.str();
        EXPECT_EQ(line.rfind("vantrel-cli: ", 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    }
}

TEST(Cli_Error_Status, HelpIsStatusZeroOnStandardOutput)
{
    for (const TArgs& args : {TArgs{"--help"}, TArgs{"-h"}, TArgs{"a.pdf", "--help"}, TArgs{"--help", "--out", "x"},
                              TArgs{"--page", "2", "-h", "b.pdf", "c.pdf"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(Run_Cli(args, out, err), Cli_Ok) << args.front();
        EXPECT_EQ(out.str(), Cli_Usage());
        EXPECT_EQ(err.str(), "");
    }
}

}  // namespace
