// SPDX-License-Identifier: AGPL-3.0-or-later
// The command line of vantrel-cli: defaults, every option, and the errors.
#include "app/cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TArgs = std::vector<std::string>;

TCli_Options Parse_Ok(const TArgs& args)
{
    TCli_Options o;
    std::string err;
    EXPECT_TRUE(Parse_Cli_Args(args, o, err)) << err;
    EXPECT_EQ(err, "");
    return o;
}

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
        {"none", rsRoute_None}, {"tsp", rsRoute_TSP}, {"tspopt", rsRoute_TSPOpt}, {"ymin", rsRoute_YMin}};
    for (auto [text, style] : routes)
        EXPECT_EQ(Parse_Ok({"f.pdf", "--route", text}).Route, style) << text;

    TCli_Options h = Parse_Ok({"f.pdf", "--flip", "h"});
    EXPECT_TRUE(h.Flip_H);
    EXPECT_FALSE(h.Flip_V);
    TCli_Options v = Parse_Ok({"f.pdf", "--flip", "v"});
    EXPECT_FALSE(v.Flip_H);
    EXPECT_TRUE(v.Flip_V);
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
                      TBad_Case{"two_files", {"a.pdf", "b.pdf"}, "only one file"},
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
                      TBad_Case{"rotate", {"a.pdf", "--rotate", "45"}, "bad value for --rotate"},
                      TBad_Case{"flip", {"a.pdf", "--flip", "x"}, "bad value for --flip"},
                      TBad_Case{"flag_with_value", {"a.pdf", "--no-line=1"}, "takes no value"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Cli_Options, UsageNamesEveryOption)
{
    const std::string usage = Cli_Usage();
    for (const char* name : {"--page", "--half-cut", "--full-cut", "--route", "--no-same-obj", "--no-small-obj",
                             "--small-obj", "--no-adjust-start", "--no-line", "--line", "--no-curve", "--curve",
                             "--no-near", "--near", "--include-fill", "--rotate", "--flip", "--print-source",
                             "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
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
    EXPECT_EQ(core.Layer_HalfCut, "HalfCut");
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
