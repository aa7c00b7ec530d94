// Sticker artwork comes without cut lines or marks: vantrel-cli cuts the
// art's contour as the half cut, weeds around the cut objects and adds
// marks that the layered PDF prints with the art; a job it cannot make
// right is refused whole, and pages with cut layers convert as before.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_options.h"
#include "app/cli/cli_run.h"
#include "convert/page_loader.h"
#include "core/path_core.h"

#include "json_schema_check.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string Read_All(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two filled stickers 60 x 40 pt, 80 pt apart, on a 400 x 300 pt page.
TFix_Content Two_Stickers()
{
    TFix_Content c;
    c.Fill_Cmyk(0, 1, 1, 0).Rect(100, 100, 60, 40).Fill();
    c.Fill_Cmyk(1, 0, 0, 0).Rect(240, 100, 60, 40).Fill();
    return c;
}

class Cli_Made : public ::testing::Test {
protected:
    TTemp_Dir dir;
    std::ostringstream out, err;

    std::string Doc(const std::string& name, const std::string& content, float w = 400, float h = 300)
    {
        TPDF_Fixture pdf;
        pdf.Add_Page(w, h).Contents.push_back(content);
        const std::string file = dir.File(name);
        EXPECT_TRUE(pdf.Save(file));
        return file;
    }
    // The stickers on "Art" and "Logo", a cut line of its own on
    // "KissCut" and a frame on "FlexCut": neither cut layer is art.
    std::string Layered_Doc()
    {
        TPDF_Fixture pdf;
        const int art = pdf.Add_Layer("Art"), logo = pdf.Add_Layer("Logo");
        const int kiss = pdf.Add_Layer("KissCut"), flex = pdf.Add_Layer("FlexCut");
        TFix_Content c;
        c.Layer(art).Fill_Gray(0).Rect(100, 100, 60, 40).Fill().End();
        c.Layer(logo).Fill_Gray(0).Rect(240, 100, 60, 40).Fill().End();
        c.Layer(kiss).Stroke_Rgb(1, 0, 0).Rect(170, 200, 40, 40).Stroke().End();
        c.Layer(flex).Stroke_Rgb(0, 1, 0).Rect(20, 20, 360, 260).Stroke().End();
        pdf.Add_Page(400, 300).Contents.push_back(c.Str());
        const std::string file = dir.File("layered.pdf");
        EXPECT_TRUE(pdf.Save(file));
        return file;
    }
    int Run(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        return Run_Cli(args, out, err);
    }
    bool Said(const std::string& text) const { return out.str().find(text) != std::string::npos; }
    json Report(const std::string& path) const { return json::parse(Read_All(path), nullptr, false); }
};

TEST(Cli_Made_Options, ReadAsMeantAndOffByDefault)
{
    TCli_Options o;
    std::string error;
    ASSERT_TRUE(Parse_Cli_Args({"a.pdf"}, o, error)) << error;
    EXPECT_FALSE(o.Made.Any());
    ASSERT_TRUE(Parse_Cli_Args({"a.pdf", "--contour", "0", "--art-layer", "Art", "--art-layer", "Logo", "--not-art",
                                "Bg", "--contour-tolerance", "0.1", "--contour-dpi", "600", "--contour-white", "0.9",
                                "--contour-min-hole", "50", "--contour-min-size", "2", "--weed-lines", "--weed-gap",
                                "3", "--add-marks", "--mark-size", "4", "--mark-gap", "0"},
                               o, error))
        << error;
    const TMade_Cuts& m = o.Made;
    EXPECT_TRUE(m.Contour && m.Weed && m.Weed_Set.Lines && m.Add_Marks);
    EXPECT_EQ(m.Contour_Set.Offset_mm, 0);
    EXPECT_EQ(m.Art_Layers, (std::vector<std::string>{"Art", "Logo"}));
    EXPECT_EQ(m.Art_Skip, (std::vector<std::string>{"Bg"}));
    EXPECT_FLOAT_EQ(m.Contour_Set.Tolerance_mm, 0.1f);
    EXPECT_EQ(m.Contour_Set.Mask_Dpi, 600);
    EXPECT_FLOAT_EQ(m.Contour_Set.White_Level, 0.9f);
    EXPECT_EQ(m.Contour_Set.Min_Hole_mm2, 50);
    EXPECT_EQ(m.Contour_Set.Min_Size_mm, 2);
    EXPECT_EQ(m.Weed_Set.Margin_mm, 5);  // the box's default with --weed-lines alone
    EXPECT_EQ(m.Weed_Set.Min_Gap_mm, 3);
    EXPECT_EQ(m.Marks.Size_mm, 4);
    EXPECT_EQ(m.Marks.Inset_mm, 0);
    // A batch's workers are handed them all.
    EXPECT_NE(std::find(o.File_Args.begin(), o.File_Args.end(), "--contour=0"), o.File_Args.end());
    EXPECT_NE(std::find(o.File_Args.begin(), o.File_Args.end(), "--add-marks"), o.File_Args.end());
}

TEST_F(Cli_Made, TheContourIsTheHalfCut)
{
    const std::string doc = Doc("stickers.pdf", Two_Stickers().Str());
    ASSERT_EQ(Run({doc, "--contour", "2", "--format", "gpgl", "--out-dir", dir.File("out")}), Cli_Ok) << err.str();
    EXPECT_TRUE(Said("Half Cut : contour 2.00 mm - 2 objects")) << out.str();
    EXPECT_FALSE(fs::is_empty(dir.File("out")));
    // Without the option the page has nothing to cut, as before.
    EXPECT_EQ(Run({doc}), Cli_Ok);
    EXPECT_FALSE(Said("contour")) << out.str();
}

TEST_F(Cli_Made, WhichLayersAreArt)
{
    const std::string doc = Layered_Doc();
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "Half Cut : contour 1.00 mm - 2 objects"},
        {{"--art-layer", "logo"}, "Half Cut : contour 1.00 mm - 1 object"},
        {{"--art-layer", "Logo", "--art-layer", "Art"}, "Half Cut : contour 1.00 mm - 2 objects"},
        {{"--not-art", "Art"}, "Half Cut : contour 1.00 mm - 1 object"},
        // A cut layer named as art is art: its stroked box is a band of
        // line width, cut around outside and inside (the hole is large).
        {{"--art-layer", "KissCut"}, "Half Cut : contour 1.00 mm - 2 objects"},
        {{"--art-layer", "KissCut", "--contour-min-hole", "1000"}, "Half Cut : contour 1.00 mm - 1 object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = {doc, "--contour", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), Cli_Ok) << err.str();
        EXPECT_TRUE(Said(c.says)) << out.str();
        EXPECT_TRUE(Said("Full Cut : FlexCut - 1 object")) << out.str();
    }
}

// A job that cannot be made right is not made at all: the status of an
// empty job, one clear line, and no file written.
TEST_F(Cli_Made, WhatCannotBeMadeSavesNothing)
{
    TFix_Content edge;
    edge.Fill_Gray(0.5f).Rect(0, 0, 400, 300).Fill();
    TFix_Content near_edge;
    near_edge.Fill_Gray(0).Rect(10, 10, 60, 40).Fill();
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {"blank", "", {"--contour", "1"}, "nothing saved: no contour cut: nothing is printed on the page's art layers"},
        {"edge", edge.Str(), {"--contour", "1"}, "mm off the page (a smaller offset, or art that does not reach"},
        {"edge_at_0", edge.Str(), {"--contour", "0", "--add-marks"}, "do not fit on the page"},
        {"offset", Two_Stickers().Str(), {"--contour", "40"}, "no contour cut: the contour 40.00 mm around the art runs"},
        {"specks", Two_Stickers().Str(), {"--contour", "0", "--contour-min-size", "30"},
         "no contour cut: every shape of the art is smaller than 30.00 mm"},
        {"no_room", near_edge.Str(), {"--contour", "1", "--add-marks"},
         "nothing saved: no registration marks added: registration marks of 5 mm, 5 mm from the art, do not fit"},
        {"no_cuts", Two_Stickers().Str(), {"--weed-box", "3"},
         "nothing saved: no weeding cuts: there are no cut objects to weed around"},
        {"weed_off", "", {"--weed-box", "100"}, "no weeding cuts: the box 100.00 mm around the cut objects runs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string doc = dir.File("one_box.pdf");
        if (c.content.empty() && std::string(c.name) == "weed_off")
            ASSERT_TRUE(Save_One_Box_Doc(doc));
        else
            doc = Doc(std::string(c.name) + ".pdf", c.content);
        const std::string outs = dir.File(std::string("out_") + c.name);
        std::vector<std::string> args = {doc, "--format", "all", "--out-dir", outs};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), Cli_Nothing_To_Cut) << out.str() << err.str();
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(outs) && !fs::is_empty(outs));
    }
}

// The weeding cuts come after every object, in the half cut, and keep
// clear of all of them.
TEST_F(Cli_Made, WeedingCutsAfterTheObjectsAndClearOfThem)
{
    const std::string doc = Doc("stickers.pdf", Two_Stickers().Str());
    TCli_Options opts;
    std::string error;
    ASSERT_TRUE(Parse_Cli_Args({doc, "--contour", "2", "--weed-box", "3", "--weed-lines"}, opts, error)) << error;
    TPDF_PathCore core;
    Apply_Cli_Settings(opts, core);
    ASSERT_TRUE(Load_Doc(core, doc, nullptr, true));
    ASSERT_EQ(core.Made_Result.Error, "");
    // The gap between the stickers is 80 pt wide across x, none across y.
    EXPECT_TRUE(core.Made_Result.Weed_Box);
    ASSERT_EQ(core.Made_Result.Weed_Lines, 1);
    ASSERT_EQ(core.ObjHs_.size(), 4u);
    // The two weeding cuts are routed among themselves only.
    auto area = [](const TfRect& r) { return (r.Right - r.Left) * (r.Bottom - r.Top); };
    const bool box_last = area(core.ObjHs_[3]->Box) > area(core.ObjHs_[2]->Box);
    const TfRect box = core.ObjHs_[box_last ? 3 : 2]->Box, line = core.ObjHs_[box_last ? 2 : 3]->Box;
    for (std::size_t i = 0; i < 2; ++i) {
        const TfRect s = core.ObjHs_[i]->Box;
        SCOPED_TRACE(i);
        EXPECT_TRUE(Rect_Encloses(box, s));
        EXPECT_TRUE(line.Right < s.Left || line.Left > s.Right) << "the line touches a sticker";
    }
    // The box is 3 mm outside the contours' extent.
    EXPECT_NEAR(core.ObjHs_[0]->Box.Left - box.Left, 3 * 72 / 25.4, 0.05);

    ASSERT_EQ(Run({doc, "--contour", "2", "--weed-lines", "--weed-gap", "30"}), Cli_Ok) << err.str();
    EXPECT_TRUE(Said("Weeding : box 5.00 mm, 0 lines (in the half cut, after its objects)")) << out.str();
    EXPECT_TRUE(Said("Half Cut : contour 2.00 mm - 3 objects")) << out.str();
}

// The marks added go into the layered PDF with the art; that file read
// back has the same marks and origin, and the art under them.
TEST_F(Cli_Made, AddedMarksPrintWithTheArtAndReadBackTheSame)
{
    const std::string doc = Doc("stickers.pdf", Two_Stickers().Str());
    const std::string pdf = dir.File("print.pdf");
    ASSERT_EQ(Run({doc, "--contour", "1", "--add-marks", "--format", "pdf", "--out", pdf, "--report-file",
                   dir.File("made.json")}),
              Cli_Ok)
        << err.str();
    EXPECT_TRUE(Said("Registration : added, 4 marks (the page has none of its own)")) << out.str();
    ASSERT_EQ(Run({pdf, "--report-file", dir.File("read.json")}), Cli_Ok) << err.str();
    const json made = Report(dir.File("made.json"))["files"][0]["page"];
    const json read = Report(dir.File("read.json"))["files"][0]["page"];
    EXPECT_TRUE(made["registration"]["added"]);
    EXPECT_FALSE(read["registration"].contains("added"));
    EXPECT_TRUE(read["registration"]["found"]);
    EXPECT_EQ(read["registration"]["objects"], 4);
    for (const char* key : {"origin_mm", "mark_size_mm", "extent_mm"})
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(read["registration"][key][i].get<double>(), made["registration"][key][i].get<double>(), 0.01)
                << key;
    // The marks: 5 mm squares 5 mm outside the contours, 1 mm outside the art.
    EXPECT_NEAR(made["registration"]["origin_mm"][0].get<double>(), 100 / (72 / 25.4) - 1 - 5 - 5, 0.05);
    EXPECT_EQ(read["layers"], json::array({"Artwork", "myKissCutMark", "KissCut"}));
    EXPECT_EQ(read["half_cut"]["objects"], 2);
    // The art printed is the art cut around.
    ASSERT_EQ(Run({pdf, "--contour", "1", "--art-layer", "Artwork"}), Cli_Ok) << err.str();
    EXPECT_TRUE(Said("Half Cut : contour 1.00 mm - 2 objects")) << out.str();

    // A page with marks of its own keeps them.
    out.str("");
    ASSERT_EQ(Run({pdf, "--add-marks", "--half-cut", "KissCut"}), Cli_Ok) << err.str();
    EXPECT_TRUE(Said("Registration : layer myKissCutMark, 4 objects")) << out.str();
}

TEST_F(Cli_Made, TheReportSaysWhereTheHalfCutCameFrom)
{
    const std::string doc = Doc("stickers.pdf", Two_Stickers().Str());
    ASSERT_EQ(Run({doc, "--contour", "2.5", "--weed-lines", "--add-marks", "--report-file", dir.File("r.json")}),
              Cli_Ok)
        << err.str();
    const json report = Report(dir.File("r.json"));
    const json schema = json::parse(Read_All(std::string(VANTREL_SOURCE_DIR) + "/docs/report.schema.json"));
    EXPECT_EQ(Schema_Problems(schema, report), std::vector<std::string>{}) << report.dump(2);
    const json half = report["files"][0]["page"]["half_cut"];
    EXPECT_EQ(half["source"], (json{{"kind", "contour"}, {"name", "contour 2.50 mm"}}));
    EXPECT_EQ(half["layer"], "contour 2.50 mm");
    EXPECT_EQ(half["contour"]["offset_mm"], 2.5);
    EXPECT_EQ(half["contour"]["outlines"], 2);
    EXPECT_EQ(half["weeding"]["lines"], 1);
    EXPECT_EQ(half["objects"], 4);
}

}  // namespace
