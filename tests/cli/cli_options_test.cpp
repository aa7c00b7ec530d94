// SPDX-License-Identifier: AGPL-3.0-or-later
// The command line of vantrel-cli: defaults, every option, and the errors.
#include "app/cli/cli_options.h"
#include "cli_parse.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(Cli_Options, DefaultsAreTheWindowsAtStartUp)
{
    TCli_Options o = Parse_Ok({"card.pdf"});
    EXPECT_EQ(o.File, "card.pdf");
    EXPECT_EQ(o.Page, 1);
    EXPECT_FALSE(o.Half_Cut);
    EXPECT_FALSE(o.Full_Cut);
    EXPECT_EQ(o.Route, rsRoute_TSPOpt);
    EXPECT_TRUE(o.Same_Obj && o.Small_Obj && o.Adjust_Start && o.Line && o.Curve && o.Near);
    EXPECT_FLOAT_EQ(o.Small_Obj_Mm, 0.1f);
    EXPECT_FLOAT_EQ(o.Line_Mm, 0.2f);
    EXPECT_FLOAT_EQ(o.Curve_Mm, 1.0f);
    EXPECT_FLOAT_EQ(o.Near_Mm, 5.0f);
    EXPECT_FALSE(o.Include_Fill || o.Flip_H || o.Flip_V || o.Print_Source || o.Help);
    EXPECT_EQ(o.Rotate, 0);
}

TEST(Cli_Options, EveryOption)
{
    TCli_Options o = Parse_Ok({"--page", "3", "--half-cut", "Kiss Cut", "--full-cut=Outline", "--route", "ymin",
                               "--no-same-obj", "--no-small-obj", "--small-obj", "2", "--no-adjust-start",
                               "--no-line", "--line", "0.35", "--no-curve", "--curve=1.5", "--no-near", "--near",
                               "7", "--include-fill", "--rotate", "270", "--flip", "hv", "--print-source",
                               "x.ai"});
    EXPECT_EQ(o.File, "x.ai");
    EXPECT_EQ(o.Page, 3);
    EXPECT_EQ(o.Half_Cut.value_or(""), "Kiss Cut");
    EXPECT_EQ(o.Full_Cut.value_or(""), "Outline");
    EXPECT_EQ(o.Route, rsRoute_YMin);
    EXPECT_FALSE(o.Same_Obj || o.Small_Obj || o.Adjust_Start || o.Line || o.Curve || o.Near);
    EXPECT_FLOAT_EQ(o.Small_Obj_Mm, 2);
    EXPECT_FLOAT_EQ(o.Line_Mm, 0.35f);
    EXPECT_FLOAT_EQ(o.Curve_Mm, 1.5f);
    EXPECT_FLOAT_EQ(o.Near_Mm, 7);
    EXPECT_TRUE(o.Include_Fill && o.Flip_H && o.Flip_V && o.Print_Source);
    EXPECT_EQ(o.Rotate, 270);
}

TEST(Cli_Options, RouteAndFlipValues)
{
    const std::pair<const char*, TRoute_Style> routes[] = {
        {"none", rsRoute_None}, {"tsp", rsRoute_TSP}, {"tspopt", rsRoute_TSPOpt}, {"ymin", rsRoute_YMin}, {"best", rsRoute_Best}};
    for (auto [text, style] : routes)
        EXPECT_EQ(Parse_Ok({"f.pdf", "--route", text}).Route, style) << text;
    EXPECT_FLOAT_EQ(Parse_Ok({"f.pdf"}).Route_Time_S, 2);
    EXPECT_FLOAT_EQ(Parse_Ok({"f.pdf", "--route-time", "0.5"}).Route_Time_S, 0.5f);

    TCli_Options h = Parse_Ok({"f.pdf", "--flip", "h"});
    EXPECT_TRUE(h.Flip_H);
    EXPECT_FALSE(h.Flip_V);
    TCli_Options v = Parse_Ok({"f.pdf", "--flip", "v"});
    EXPECT_FALSE(v.Flip_H);
    EXPECT_TRUE(v.Flip_V);
}

// The command line reads its route names from the route table: each row's
// name selects its style, and the error line and the help text list them
// in table order with the default marked, as they always read.
TEST(Cli_Options, RouteNamesComeFromTheRouteTable)
{
    std::set<std::string> names, texts;
    for (const auto& r : Route_Styles) {
        EXPECT_EQ(Parse_Ok({"f.pdf", "--route", r.Name}).Route, r.Style) << r.Name;
        EXPECT_TRUE(names.insert(r.Name).second) << r.Name;
        EXPECT_TRUE(texts.insert(r.List_Text).second) << r.List_Text;
    }
    TCli_Options o;
    std::string err;
    EXPECT_FALSE(Parse_Cli_Args({"f.pdf", "--route", "fastest"}, o, err));
    EXPECT_EQ(err, "bad value for --route: \"fastest\" (expected none, tsp, tspopt, ymin or best)");
    EXPECT_NE(Cli_Usage().find("  --route STYLE        cutting order: none, tsp, tspopt (default), ymin or best\n"),
              std::string::npos);
}

TEST(Cli_Options, SaveAndOverlayDefaults)
{
    TCli_Options o = Parse_Ok({"card.pdf"});
    EXPECT_TRUE(o.Formats.empty());
    EXPECT_FALSE(o.Out || o.Out_Dir || o.Overlay);
    EXPECT_FLOAT_EQ(o.Curve_Res_Mm, 0.01f);  // the resolution field at start-up
    EXPECT_FLOAT_EQ(o.Stitch_Mm, 2.5f);      // what the DST entry puts there
    EXPECT_EQ(o.Overlay_Preset, Overlay_Scale_Default);
}

// Every entry of the list by number and by its short name, and "all".
struct TFormat_Case {
    TArgs Args;
    std::vector<int> Entries;
};

TEST(Cli_Options, FormatNamesAndNumbers)
{
    const TFormat_Case cases[] = {
        {{"--format", "pdf"}, {0}},
        {{"--format", "gpgl"}, {1}},
        {{"--format", "dmpl"}, {2}},
        {{"--format", "plt-pen"}, {3}},
        {{"--format", "plt-merged"}, {4}},
        {{"--format", "tsf"}, {5}},
        {{"--format", "dst"}, {6}},
        {{"--format", "gpgl-2032"}, {7}},
        {{"--format", "mpf"}, {8}},
        {{"--format", "0"}, {0}},
        {{"--format=8"}, {8}},
        // Given more than once: list order, each entry once.
        {{"--format", "mpf", "--format", "2", "--format", "dmpl"}, {2, 8}},
        {{"--format", "all"}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {{"--format", "dst", "--format", "all"}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        TArgs args = c.Args;
        args.push_back("f.pdf");
        EXPECT_EQ(Parse_Ok(args).Formats, c.Entries) << args[0] << " " << (args.size() > 2 ? args[1] : "");
    }
}

TEST(Cli_Options, SaveAndOverlayValues)
{
    TCli_Options o = Parse_Ok({"f.pdf", "--format", "dst", "--out", "o/x.dst", "--curve-res", "0.25", "--stitch=3.5",
                               "--overlay", "p.gpgl", "--overlay-preset", "1"});
    EXPECT_EQ(o.Out.value_or(""), "o/x.dst");
    EXPECT_FLOAT_EQ(o.Curve_Res_Mm, 0.25f);
    EXPECT_FLOAT_EQ(o.Stitch_Mm, 3.5f);
    EXPECT_EQ(o.Overlay.value_or(""), "p.gpgl");
    EXPECT_EQ(o.Overlay_Preset, 1);
    EXPECT_EQ(Parse_Ok({"f.pdf", "--format", "all", "--out-dir", "out"}).Out_Dir.value_or(""), "out");
    EXPECT_EQ(Parse_Ok({"f.pdf", "--overlay-preset", "0"}).Overlay_Preset, 0);
}

TEST(Cli_Options, DashedFileAfterDoubleDash)
{
    EXPECT_EQ(Parse_Ok({"--", "-odd.pdf"}).File, "-odd.pdf");
}

TEST(Cli_Options, HelpNeedsNoFile)
{
    EXPECT_TRUE(Parse_Ok({"--help"}).Help);
    EXPECT_TRUE(Parse_Ok({"-h"}).Help);
}

struct TBad_Case {
    const char* Name;
    TArgs Args;
    const char* Error_Part;
};

class Cli_Options_Error : public ::testing::TestWithParam<TBad_Case> {};

TEST_P(Cli_Options_Error, OneClearLine)
{
    const TBad_Case& c = GetParam();
    TCli_Options o;
    std::string err;
    EXPECT_FALSE(Parse_Cli_Args(c.Args, o, err));
    EXPECT_NE(err.find(c.Error_Part), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cli_Options_Error,
    ::testing::Values(TBad_Case{"no_file", {}, "no file given"},
                      TBad_Case{"options_but_no_file", {"--no-line"}, "no file given"},
                      TBad_Case{"out_with_two_files", {"a.pdf", "b.pdf", "--format", "pdf", "--out", "x.pdf"},
                                "use --out-dir with several files"},
                      TBad_Case{"one_name_in_out_dir", {"a/card.pdf", "b/card.ai", "--format", "pdf", "--out-dir", "o"},
                                "\"a/card.pdf\" and \"b/card.ai\" would be saved under one name"},
                      TBad_Case{"same_file_twice", {"card.pdf", "card.pdf", "--format", "pdf"}, "under one name"},
                      TBad_Case{"watch_with_file", {"a.pdf", "--watch", "in", "--format", "pdf", "--out-dir", "o"},
                                "no file can be given with it"},
                      TBad_Case{"watch_without_out_dir", {"--watch", "in"}, "--watch needs --out-dir"},
                      TBad_Case{"done_without_watch", {"a.pdf", "--done", "d"}, "--done needs --watch"},
                      TBad_Case{"settle_without_watch", {"a.pdf", "--settle", "3"}, "--settle needs --watch"},
                      TBad_Case{"claim_timeout_below_refreshes",
                                {"--watch", "in", "--out-dir", "o", "--format", "pdf", "--claim-timeout", "5"},
                                "bad value for --claim-timeout"},
                      TBad_Case{"file_timeout_negative", {"a.pdf", "b.pdf", "--file-timeout", "-1"},
                                "bad value for --file-timeout"},
                      TBad_Case{"jobs_zero", {"a.pdf", "b.pdf", "--jobs", "0"}, "bad value for --jobs"},
                      TBad_Case{"report_not_json", {"a.pdf", "--report", "xml"}, "bad value for --report"},
                      TBad_Case{"unknown", {"a.pdf", "--fast"}, "unknown option: --fast"},
                      TBad_Case{"missing_value", {"a.pdf", "--page"}, "--page needs"},
                      TBad_Case{"page_zero", {"a.pdf", "--page", "0"}, "bad value for --page"},
                      TBad_Case{"page_text", {"a.pdf", "--page", "two"}, "bad value for --page"},
                      TBad_Case{"page_fraction", {"a.pdf", "--page", "1.5"}, "bad value for --page"},
                      TBad_Case{"page_overflow", {"a.pdf", "--page", "99999999999"}, "bad value for --page"},
                      TBad_Case{"mm_comma", {"a.pdf", "--line", "0,2"}, "bad value for --line"},
                      TBad_Case{"mm_negative", {"a.pdf", "--near", "-1"}, "bad value for --near"},
                      TBad_Case{"mm_nan", {"a.pdf", "--curve", "nan"}, "bad value for --curve"},
                      TBad_Case{"mm_inf", {"a.pdf", "--curve", "inf"}, "bad value for --curve"},
                      TBad_Case{"mm_exponent", {"a.pdf", "--small-obj", "1e3"}, "bad value for --small-obj"},
                      TBad_Case{"mm_huge", {"a.pdf", "--small-obj", "1000000"}, "bad value for --small-obj"},
                      TBad_Case{"mm_empty", {"a.pdf", "--small-obj="}, "bad value for --small-obj"},
                      TBad_Case{"route", {"a.pdf", "--route", "fast"}, "bad value for --route"},
                      TBad_Case{"route_time_zero", {"a.pdf", "--route-time", "0"}, "bad value for --route-time"},
                      TBad_Case{"route_time_huge", {"a.pdf", "--route-time", "7200"}, "bad value for --route-time"},
                      TBad_Case{"rotate", {"a.pdf", "--rotate", "45"}, "bad value for --rotate"},
                      TBad_Case{"flip", {"a.pdf", "--flip", "x"}, "bad value for --flip"},
                      TBad_Case{"flag_with_value", {"a.pdf", "--no-line=1"}, "takes no value"},
                      TBad_Case{"format_name", {"a.pdf", "--format", "hpgl"}, "bad value for --format"},
                      TBad_Case{"format_past_list", {"a.pdf", "--format", "9"}, "bad value for --format"},
                      TBad_Case{"format_negative", {"a.pdf", "--format", "-1"}, "bad value for --format"},
                      TBad_Case{"format_upper_case", {"a.pdf", "--format", "PDF"}, "bad value for --format"},
                      TBad_Case{"format_missing", {"a.pdf", "--format"}, "--format needs"},
                      TBad_Case{"curve_res_zero", {"a.pdf", "--curve-res", "0"}, "bad value for --curve-res"},
                      TBad_Case{"curve_res_comma", {"a.pdf", "--curve-res", "0,01"}, "bad value for --curve-res"},
                      TBad_Case{"stitch_zero", {"a.pdf", "--stitch=0.0"}, "bad value for --stitch"},
                      TBad_Case{"stitch_negative", {"a.pdf", "--stitch", "-2"}, "bad value for --stitch"},
                      TBad_Case{"out_empty", {"a.pdf", "--format", "pdf", "--out="}, "bad value for --out"},
                      TBad_Case{"out_without_format", {"a.pdf", "--out", "x.pdf"}, "--out needs --format"},
                      TBad_Case{"out_dir_without_format", {"a.pdf", "--out-dir", "o"}, "--out-dir needs --format"},
                      TBad_Case{"out_with_all", {"a.pdf", "--format", "all", "--out", "x"}, "use --out-dir"},
                      TBad_Case{"out_and_out_dir", {"a.pdf", "--format", "1", "--out", "x", "--out-dir", "o"},
                                "cannot be given together"},
                      TBad_Case{"overlay_preset_past_list", {"a.pdf", "--overlay", "p.plt", "--overlay-preset", "6"},
                                "bad value for --overlay-preset"},
                      TBad_Case{"overlay_preset_text", {"a.pdf", "--overlay-preset", "gpgl"},
                                "bad value for --overlay-preset"},
                      TBad_Case{"overlay_missing", {"a.pdf", "--overlay"}, "--overlay needs"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Cli_Options, UsageNamesEveryOption)
{
    const std::string usage = Cli_Usage();
    for (const char* name : {"--page", "--half-cut", "--full-cut", "--route", "--no-same-obj", "--no-small-obj",
                             "--small-obj", "--no-adjust-start", "--no-line", "--line", "--no-curve", "--curve",
                             "--no-near", "--near", "--include-fill", "--rotate", "--flip", "--print-source",
                             "--help", "--format", "--out", "--out-dir", "--curve-res", "--stitch", "--overlay",
                             "--overlay-preset", "plt-merged", "gpgl-2032", "--jobs", "--watch", "--done",
                             "--failed", "--settle", "--claim-timeout", "--quiet", "--report", "--report-file"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

// A batch hands each worker the options that shape a file's conversion, as
// given, and keeps those of the run as a whole to itself.
TEST(Cli_Options, SeveralFilesAndWhatTheWorkersGet)
{
    TCli_Options o;
    std::string err;
    ASSERT_TRUE(Parse_Cli_Args({"a.pdf", "--jobs", "3", "--no-line", "b.pdf", "--format=gpgl", "--out-dir", "o",
                                "--quiet", "--report", "json", "--", "-c.pdf"},
                               o, err))
        << err;
    EXPECT_EQ(o.Files, (std::vector<std::string>{"a.pdf", "b.pdf", "-c.pdf"}));
    EXPECT_EQ(o.File, "a.pdf");
    EXPECT_EQ(o.Jobs, 3);
    EXPECT_TRUE(o.Quiet && o.Report_Json);
    EXPECT_EQ(o.File_Args, (std::vector<std::string>{"--no-line", "--format=gpgl", "--out-dir=o"}));

    ASSERT_TRUE(Parse_Cli_Args({"--watch", "in", "--out-dir", "o", "--format", "pdf", "--settle", "0.5"}, o, err))
        << err;
    EXPECT_EQ(o.Watch, "in");
    EXPECT_TRUE(o.Files.empty());
    EXPECT_FLOAT_EQ(o.Settle_Sec, 0.5f);
    EXPECT_FLOAT_EQ(o.Claim_Timeout_Sec, 600.0f);
}

}  // namespace

#include "app/cli/cli_run.h"
#include "core/path_core.h"

namespace {

TEST(Cli_Settings, StartUpValuesOfTheWindow)
{
    TPDF_PathCore core;
    Apply_Cli_Settings(TCli_Options{}, core);
    const TCoreOptions window{coOpti_Route, coOpti_SameObj, coOpti_SmallObj, coOpti_AdjStartPt, coOpti_Line,
                              coOpti_Curve, coOpti_Angle,   coOpti_Near,     coRender_Show_iObj};
    EXPECT_EQ(core.Options, window);
    EXPECT_EQ(core.Opti_Route_Style, rsRoute_TSPOpt);
    EXPECT_EQ(core.Opti_Route_Level, rlHigh);
    EXPECT_FLOAT_EQ(core.Opti_SmallObj, 0.1f);
    EXPECT_FLOAT_EQ(core.Opti_Line, 0.2f);
    EXPECT_FLOAT_EQ(core.Opti_Curve, 1);
    EXPECT_FLOAT_EQ(core.Opti_Near, 5);
    EXPECT_FLOAT_EQ(core.Warn_Angle, 35);
    EXPECT_EQ(core.Layer_HalfCut, "KissCut");
    EXPECT_EQ(core.Layer_FlexCut, "FlexCut");
}

TEST(Cli_Settings, OptionsReachTheCore)
{
    TCli_Options o;
    std::string err;
    ASSERT_TRUE(Parse_Cli_Args({"f.pdf", "--no-near", "--no-curve", "--include-fill", "--print-source", "--rotate",
                                "180", "--flip", "v", "--route", "none", "--line", "0.5", "--half-cut", "Cut"},
                               o, err));
    TPDF_PathCore core;
    Apply_Cli_Settings(o, core);
    EXPECT_FALSE(core.Options.Has(coOpti_Near));
    EXPECT_FALSE(core.Options.Has(coOpti_Curve));
    EXPECT_TRUE(core.Options.Has(coOpti_Line));
    EXPECT_TRUE(core.Options.Has(coLoad_Inc_FillObj));
    EXPECT_TRUE(core.Options.Has(coLoad_Prn_Source));
    EXPECT_TRUE(core.Options.Has(coLoad_Doc_Rot180));
    EXPECT_FALSE(core.Options.Has(coLoad_Doc_Rot090) || core.Options.Has(coLoad_Doc_Rot270));
    EXPECT_TRUE(core.Options.Has(coLoad_Doc_FlipV));
    EXPECT_FALSE(core.Options.Has(coLoad_Doc_FlipH));
    EXPECT_EQ(core.Opti_Route_Style, rsRoute_None);
    EXPECT_FLOAT_EQ(core.Opti_Line, 0.5f);
    EXPECT_EQ(core.Layer_HalfCut, "Cut");
}

}  // namespace
