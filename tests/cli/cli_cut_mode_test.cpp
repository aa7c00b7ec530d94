// SPDX-License-Identifier: AGPL-3.0-or-later
// The cut-mode options of vantrel-cli: their values, a perforated and a
// multi-pass run, and what the log and the JSON report say of them.
#include "app/cli/cli_run.h"
#include "cli_parse.h"
#include "json_schema_check.h"

#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

TEST(Cli_Cut_Modes, DefaultsAreThoseOfTheSettings)
{
    EXPECT_EQ(Parse_Ok({"a.pdf"}).Modes, TCut_Modes{});
}

TEST(Cli_Cut_Modes, EveryValue)
{
    const TCut_Modes m = Parse_Ok({"a.pdf", "--half-mode", "crease", "--full-mode=perforate", "--passes", "3",
                                   "--speed", "12", "--force", "80", "--perforation", "4.5,0.5", "--crease-tool", "4",
                                   "--draw-pen", "5", "--knife-tool", "2"})
                             .Modes;
    EXPECT_EQ(m.Half.Mode, mkCrease);
    EXPECT_EQ(m.Full.Mode, mkPerforate);
    for (const TCut_Mode& c : {m.Half, m.Full}) {
        EXPECT_EQ(c.Passes, 3);
        EXPECT_EQ(c.Speed, 12);
        EXPECT_EQ(c.Force, 80);
    }
    EXPECT_FLOAT_EQ(m.Perf_Cut_Mm, 4.5f);
    EXPECT_FLOAT_EQ(m.Perf_Tie_Mm, 0.5f);
    EXPECT_EQ(m.Crease_Tool, 4);
    EXPECT_EQ(m.Draw_Pen, 5);
    EXPECT_EQ(m.Cut_Tool, 2);
}

TEST(Cli_Cut_Modes, ReachABatchsWorkers)
{
    const TCli_Options o = Parse_Ok({"a.pdf", "b.pdf", "--half-mode", "perforate", "--perforation=3,1"});
    EXPECT_NE(std::find(o.File_Args.begin(), o.File_Args.end(), "--half-mode=perforate"), o.File_Args.end());
    EXPECT_NE(std::find(o.File_Args.begin(), o.File_Args.end(), "--perforation=3,1"), o.File_Args.end());
}

class Cli_Cut_Mode_Run : public ::testing::Test {
protected:
    TTemp_Dir dir;
    std::ostringstream out, err;

    // One page with a closed red box on "KissCut".
    std::string Make_Doc()
    {
        const std::string file = dir.File("doc.pdf");
        EXPECT_TRUE(Save_One_Box_Doc(file));
        return file;
    }
    int Run(TArgs args)
    {
        out.str("");
        err.str("");
        return Run_Cli(args, out, err);
    }
    static std::string Read(const std::string& f)
    {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static size_t Lines_Starting(const std::string& text, char c)
    {
        size_t n = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            n += !line.empty() && line[0] == c;
        return n;
    }
};

TEST_F(Cli_Cut_Mode_Run, PerforatedBoxIsCutInRuns)
{
    const std::string doc = Make_Doc(), plain = dir.File("plain.gpgl"), perf = dir.File("perf.gpgl");
    ASSERT_EQ(Run({doc, "--format", "gpgl", "--out", plain}), Cli_Ok) << err.str();
    EXPECT_EQ(out.str().find("Knife Down"), std::string::npos);
    ASSERT_EQ(Run({doc, "--format", "gpgl", "--out", perf, "--half-mode", "perforate", "--speed", "4"}), Cli_Ok)
        << err.str();
    EXPECT_NE(out.str().find("  Half Cut : perforate 5.000/1.000mm, Speed 4, Knife Down"), std::string::npos)
        << out.str();
    const std::string a = Read(plain), b = Read(perf);
    EXPECT_EQ(Lines_Starting(a, 'M'), 1u);
    EXPECT_GT(Lines_Starting(b, 'M'), 5u);
    EXPECT_NE(b.find("!4\r\n"), std::string::npos);
}

TEST_F(Cli_Cut_Mode_Run, TsfWarnsOnceOfWhatItCannotCarry)
{
    const std::string doc = Make_Doc();
    ASSERT_EQ(Run({doc, "--format", "tsf", "--out", dir.File("a.tsf"), "--speed", "4", "--force", "9"}), Cli_Ok)
        << err.str();
    const std::string warning = "warning: tsf has no command for speed or force: written without them\n";
    const std::string e = err.str();
    ASSERT_NE(e.find(warning), std::string::npos) << e;
    EXPECT_EQ(e.find(warning, e.find(warning) + 1), std::string::npos) << "once";
}

TEST_F(Cli_Cut_Mode_Run, ReportCountsPassesAndFitsTheSchema)
{
    const std::string doc = Make_Doc();
    ASSERT_EQ(Run({doc, "--format", "gpgl", "--out", dir.File("p.gpgl"), "--report", "json", "--quiet"}), Cli_Ok);
    const auto plain = nlohmann::json::parse(out.str());
    EXPECT_FALSE(plain["files"][0]["settings"].contains("cut_modes"));
    EXPECT_FALSE(plain["files"][0]["page"]["half_cut"].contains("cut_mode"));

    ASSERT_EQ(Run({doc, "--format", "gpgl", "--out", dir.File("r.gpgl"), "--passes", "2", "--report", "json",
                   "--quiet"}),
              Cli_Ok)
        << err.str();
    const auto report = nlohmann::json::parse(out.str());
    const auto& half = report["files"][0]["page"]["half_cut"];
    ASSERT_TRUE(half.contains("cut_mode")) << half.dump();
    const double once = half["passes"]["optimized"]["cut_length_mm"].get<double>();
    EXPECT_NEAR(half["cut_mode"]["knife_down_mm"].get<double>(), 2 * once, 0.01);
    EXPECT_EQ(half["cut_mode"]["passes"], 2);
    EXPECT_TRUE(half["cut_mode"]["speed"].is_null());
    EXPECT_EQ(report["files"][0]["settings"]["cut_modes"]["full_cut"]["passes"], 2);

    std::ifstream in(std::string(VANTREL_SOURCE_DIR) + "/docs/report.schema.json");
    const auto schema = nlohmann::json::parse(in);
    EXPECT_EQ(Schema_Problems(schema, report), std::vector<std::string>{});
}

}  // namespace
