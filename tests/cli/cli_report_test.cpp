// SPDX-License-Identifier: AGPL-3.0-or-later
// The JSON report: valid against docs/report.schema.json for every value
// the options can take, every figure of every cut list, settings as the
// user wrote them, and paths that can be opened again whatever their bytes.
#include "app/cli/cli_options.h"
#include "app/cli/cli_report.h"
#include "app/cli/cli_run.h"

#include "json_schema_check.h"
#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <unistd.h>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string Read_All(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Percent_Decoded(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

class Cli_Report_Test : public ::testing::Test {
protected:
    std::string dir;
    json schema = json::parse(Read_All(std::string(VANTREL_SOURCE_DIR) + "/docs/report.schema.json"));

    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "vantrel_report_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Marks, two squares on "Labels" and a frame on "FlexCut"; the layers
    // named in first are listed before them, each with a square of its own.
    std::string Make_Doc(const std::string& name, const std::vector<std::string>& first = {})
    {
        TPDF_Fixture pdf;
        std::vector<int> extra;
        for (const std::string& n : first)
            extra.push_back(pdf.Add_Layer(n));
        const int marks = pdf.Add_Layer("blackmark");
        const int labels = pdf.Add_Layer("Labels");
        const int flex = pdf.Add_Layer("FlexCut");
        TFix_Content c;
        for (int e : extra)
            c.Layer(e).Rect(150, 60, 10, 10).Stroke().End();
        c.Layer(marks).Fill_Rgb(0, 0, 0);
        for (auto [x, y] : {std::pair{5, 5}, {180, 5}, {5, 80}, {180, 80}})
            c.Rect(x, y, 15, 15).Fill();
        c.End().Layer(labels).Rect(40, 30, 20, 20).Stroke().Rect(90, 30, 20, 20).Stroke().End();
        c.Layer(flex).Rect(25, 25, 150, 50).Stroke().End();
        pdf.Add_Page(200, 100).Contents.push_back(c.Str());
        const std::string file = dir + "/" + name;
        EXPECT_TRUE(pdf.Save(file));
        return file;
    }

    json Report(std::vector<std::string> args, std::string* text = nullptr)
    {
        args.push_back("--report");
        args.push_back("json");
        std::ostringstream out, err;
        Run_Cli(args, out, err);
        if (text)
            *text = err.str();
        const json doc = json::parse(out.str(), nullptr, false);
        EXPECT_FALSE(doc.is_discarded()) << out.str() << err.str();
        EXPECT_EQ(Schema_Problems(schema, doc), std::vector<std::string>{}) << doc.dump(2);
        return doc;
    }
};

// Every value an option can give lands in a report the schema accepts.
TEST_F(Cli_Report_Test, EveryOptionValueFitsTheSchema)
{
    const std::string file = Make_Doc("card.pdf");
    std::vector<std::vector<std::string>> runs;
    for (const auto& r : Route_Styles)
        runs.push_back({"--route", r.Name, "--route-time", "0.1"});
    for (const char* deg : {"90", "180", "270"})
        runs.push_back({"--rotate", deg});
    for (const char* flip : {"h", "v", "hv"})
        runs.push_back({"--flip", flip});
    runs.push_back({"--no-same-obj", "--no-small-obj", "--no-adjust-start", "--no-line", "--no-curve", "--no-near",
                    "--include-fill", "--half-cut", "Labels", "--full-cut", "None"});
    runs.push_back({"--small-obj", "0.01", "--line", "0.3", "--curve", "2", "--near", "7.5", "--overcut", "0.5",
                    "--blade-offset", "0.25", "--blade-angle", "45", "--pen", "2=#FF0000", "--nearest-pen"});
    runs.push_back({"--format", "all", "--out-dir", dir + "/out", "--curve-res", "0.05", "--stitch", "3"});
    for (auto args : runs) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        args.insert(args.begin(), file);
        Report(args);
    }
}

// A route the command line takes but the schema refuses makes every
// report of it invalid: the two lists are kept the same.
TEST_F(Cli_Report_Test, SchemaNamesEveryRoute)
{
    const json& routes = schema["$defs"]["settings"]["properties"]["route"]["enum"];
    std::vector<std::string> named;
    for (const auto& r : Route_Styles)
        named.push_back(r.Name);
    EXPECT_EQ(routes.get<std::vector<std::string>>(), named);
}

// The schema check itself finds what breaks the schema: a report that
// passes is not merely one the checker failed to look at.
TEST_F(Cli_Report_Test, SchemaCheckFindsWhatBreaksTheSchema)
{
    const json good = Report({Make_Doc("card.pdf")});
    struct TBreak {
        const char* What;
        const char* Where;  // start of the problem line
        std::function<void(json&)> Apply;
    };
    const TBreak breaks[] = {
        {"unknown route", "/files/0/settings", [](json& d) { d["files"][0]["settings"]["route"] = "fastest"; }},
        {"missing summary", "/:", [](json& d) { d.erase("summary"); }},
        {"count of the wrong type", "/files/0/page",
         [](json& d) { d["files"][0]["page"]["half_cut"]["objects"] = "two"; }},
        {"unknown top-level key", "/:", [](json& d) { d["extra"] = 1; }},
    };
    for (const TBreak& b : breaks) {
        SCOPED_TRACE(b.What);
        json bad = good;
        b.Apply(bad);
        const std::vector<std::string> problems = Schema_Problems(schema, bad);
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.rfind(b.Where, 0) == 0; }))
            << testing::PrintToString(problems);
    }
}

TEST_F(Cli_Report_Test, FiguresOfEachCutList)
{
    const json doc = Report({Make_Doc("card.pdf")});
    const json& page = doc["files"][0]["page"];
    EXPECT_EQ(page["half_cut"]["passes"]["source"]["objects"], 2);
    EXPECT_EQ(page["full_cut"]["passes"]["source"]["objects"], 1);
    EXPECT_GT(page["full_cut"]["passes"]["routed"]["cut_length_mm"].get<double>(), 0);
    EXPECT_NE(page["half_cut"]["passes"]["routed"]["cut_length_mm"], page["full_cut"]["passes"]["routed"]["cut_length_mm"]);
    EXPECT_EQ(page["passes"], page["half_cut"]["passes"]);
    EXPECT_TRUE(page["qr_text"].is_null()) << "no code on the page";
}

// Each list names where it came from; a page without a perforation or
// crease list has null for it.
TEST_F(Cli_Report_Test, SourceOfEachCutList)
{
    TPDF_Fixture pdf;
    pdf.Color_Spaces = "/CS2 [/Separation /Perf#20Cut#20Contour /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] "
                       "/C1 [0] /N 1 >>]";
    TFix_Content c;
    c.Stroke_Spot(1).Rect(10, 10, 50, 50).Stroke();
    c.Raw("/CS2 CS 1 SCN").Raw("10 70 m 190 70 l S");
    pdf.Add_Page(200, 100).Contents.push_back(c.Str());
    const std::string spot_doc = dir + "/spot.pdf";
    ASSERT_TRUE(pdf.Save(spot_doc));

    const json spot = Report({spot_doc})["files"][0]["page"];
    EXPECT_EQ(spot["half_cut"]["source"], json({{"kind", "spot"}, {"name", "CutContour"}}));
    EXPECT_EQ(spot["half_cut"]["layer"], "spot:CutContour");
    EXPECT_TRUE(spot["half_cut"]["found"].get<bool>());
    EXPECT_EQ(spot["perforation"]["source"], json({{"kind", "spot"}, {"name", "Perf Cut Contour"}}));
    EXPECT_EQ(spot["perforation"]["objects"], 1);
    EXPECT_TRUE(spot["crease"].is_null());

    const json layers = Report({Make_Doc("card.pdf")})["files"][0]["page"];
    EXPECT_EQ(layers["half_cut"]["source"], json({{"kind", "layer"}, {"name", "Labels"}}));
    EXPECT_EQ(layers["full_cut"]["source"]["kind"], "layer");
    EXPECT_TRUE(layers["perforation"].is_null());
}

TEST_F(Cli_Report_Test, SettingsAsTheUserWroteThem)
{
    const json doc = Report({Make_Doc("card.pdf"), "--small-obj", "0.01", "--line", "0.2", "--curve-res", "0.01",
                             "--overcut", "0.3", "--stitch", "2.5"});
    const json& s = doc["files"][0]["settings"];
    EXPECT_EQ(s["small_obj_mm"].get<double>(), 0.01);
    EXPECT_EQ(s["line_mm"].get<double>(), 0.2);
    EXPECT_EQ(s["curve_res_mm"].get<double>(), 0.01);
    EXPECT_EQ(s["near_mm"].get<double>(), 5.0);
    EXPECT_EQ(s["cutter"]["overcut_mm"].get<double>(), 0.3);
    EXPECT_EQ(s["stitch_mm"].get<double>(), 2.5);
}

// A file name that is not UTF-8 can be opened again from the report.
TEST_F(Cli_Report_Test, PathsThatAreNotUtf8AreRecoverable)
{
    const std::string name = "caf\xE9 100%.pdf";
    const std::string file = Make_Doc(name);
    const json doc = Report({file, "--format", "gpgl", "--out-dir", dir});
    const json& entry = doc["files"][0];
    ASSERT_TRUE(entry.contains("input_escaped")) << entry.dump(2);
    EXPECT_EQ(Percent_Decoded(entry["input_escaped"]), file);
    ASSERT_EQ(entry["outputs"].size(), 1u);
    const json& out = entry["outputs"][0];
    ASSERT_TRUE(out.contains("path_escaped"));
    EXPECT_TRUE(fs::exists(Percent_Decoded(out["path_escaped"])));
    // A UTF-8 name has no escaped form.
    const json plain = Report({Make_Doc("café.pdf")});
    EXPECT_FALSE(plain["files"][0].contains("input_escaped"));
}

// The automatic half-cut choice never takes the marks, a QR code or the
// full cut, prefers the layer named as the setting, and says so.
TEST_F(Cli_Report_Test, AutomaticHalfCutIsToldAndSkipsCodesAndMarks)
{
    struct {
        const char* name;
        std::vector<std::string> first;
        const char* chosen;
        const char* line;
    } cases[] = {
        {"QR layers before KissCut", {"My QRCode layer", "QR-Code", "KissCut"}, "KissCut", "named as the half-cut"},
        {"QR layer and unused mark layer first", {"My QRCode layer", "mySummaCutMark"}, "Labels", "the first layer"},
        {"nothing before the labels", {}, "Labels", "the first layer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        const json doc = Report({Make_Doc("auto.pdf", c.first)}, &text);
        const json& half = doc["files"][0]["page"]["half_cut"];
        EXPECT_EQ(half["layer"], c.chosen);
        EXPECT_EQ(half["automatic"], true);
        EXPECT_NE(text.find(std::string("Half Cut chosen automatically: ") ), std::string::npos) << text;
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
    std::string text;
    const json named = Report({Make_Doc("named.pdf"), "--half-cut", "Labels"}, &text);
    EXPECT_EQ(named["files"][0]["page"]["half_cut"]["automatic"], false);
    EXPECT_EQ(text.find("chosen automatically"), std::string::npos) << text;
}

// A stopped batch counts every file asked for, the unstarted ones too.
TEST(Cli_Report_Summary, CountsFilesNotStarted)
{
    TCli_Report report;
    report.Add({{"input", "a.pdf"}, {"converted", true}}, 0);
    report.Add({{"input", "b.pdf"}, {"converted", false}}, 1);
    report.Add_Not_Started("c.pdf");
    report.Add_Not_Started("d.pdf");
    const json doc = report.Document();
    EXPECT_EQ(doc["summary"], (json{{"files", 4}, {"converted", 1}, {"failed", 1}, {"not_started", 2}}));
    EXPECT_EQ(doc["not_started"], (json{{{"input", "c.pdf"}}, {{"input", "d.pdf"}}}));
}

}  // namespace
