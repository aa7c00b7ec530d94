// Customers' files mark their cut lines with spot colours rather than
// layers: vantrel-cli finds them by the table of names, says where each
// list came from, takes "spot:NAME" for a list, and leaves pages whose
// layers name the lists as they were.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_run.h"

#include "pdf/pdf_comp.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"
#include "support/mupdf_fixture.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

class Cli_Spot : public ::testing::Test {
protected:
    TTemp_Dir dir;
    std::ostringstream out, err;

    // A page as artwork comes: no layers, art in process colours, two
    // kiss-cut outlines in CutContour (one spelled "Cut Contour" in a
    // DeviceN), one through cut in "Thru-cut" and a magenta box that only
    // looks like a cut line. With kiss_layer, the art and its spot colours
    // are on a layer "Art" and a layer "KissCut" holds a cut line of its own.
    std::string Customer_Doc(const std::string& name, int kiss_layer = 0)
    {
        TPDF_Fixture pdf;
        const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 1] /N 1 >>";
        pdf.Color_Spaces = "/CS2 [/DeviceN [/Cut#20Contour] /DeviceRGB " + tint + "] /CS3 [/Separation /Thru-cut /DeviceRGB " + tint + "]";
        const int kiss = kiss_layer ? pdf.Add_Layer("KissCut") : 0;
        const int art = kiss_layer ? pdf.Add_Layer("Art") : 0;
        TFix_Content c;
        if (art)
            c.Layer(art);
        c.Fill_Cmyk(0, 1, 1, 0).Rect(30, 30, 40, 40).Fill();
        c.Stroke_Spot(1).Rect(25, 25, 50, 50).Stroke();
        c.Raw("/CS2 CS 1 SCN").Rect(100, 25, 50, 50).Stroke();
        c.Raw("/CS3 CS 1 SCN").Rect(10, 10, 180, 80).Stroke();
        c.Stroke_Rgb(1, 0, 1).Rect(160, 30, 20, 20).Stroke();
        if (art)
            c.End();
        if (kiss)
            c.Layer(kiss).Stroke_Rgb(1, 0, 0).Rect(60, 40, 10, 10).Stroke().End();
        pdf.Add_Page(200, 100).Contents.push_back(c.Str());
        const std::string file = dir.File(name);
        EXPECT_TRUE(pdf.Save(file));
        return file;
    }
    // A sheet of cards: CutContour outlines, a PerfCutContour tear-off line
    // and a Crease fold, the fold drawn twice in the same place (once in a
    // form) as exporters do; the kiss cut spelled in a second way too.
    std::string Card_Sheet(const std::string& name)
    {
        TPDF_Fixture pdf;
        const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 1 0] /N 1 >>";
        pdf.Color_Spaces = "/CS2 [/Separation /PerfCutContour /DeviceRGB " + tint + "] /CS3 [/Separation /Crease /DeviceRGB " +
                           tint + "]";
        TFix_Content c;
        c.Stroke_Spot(1).Rect(10, 10, 80, 50).Stroke().Rect(110, 10, 80, 50).Stroke();
        c.Raw("/CS2 CS 1 SCN").Raw("10 70 m 190 70 l S");
        c.Raw("/CS3 CS 0.5 SCN").Raw("100 5 m 100 65 l S");
        pdf.Add_Page(200, 100).Contents.push_back(c.Str());
        const std::string file = dir.File(name);
        EXPECT_TRUE(pdf.Save(file));
        return file;
    }
    int Run(std::vector<std::string> args) { return Run_Cli(args, out, err); }
    bool Said(const std::string& text) const { return out.str().find(text) != std::string::npos; }
};

TEST_F(Cli_Spot, CutLinesFoundByTheirSpotColour)
{
    const std::string doc = Customer_Doc("art.pdf");
    ASSERT_EQ(Run({doc, "--format", "gpgl", "--out-dir", dir.File("out")}), Cli_Ok) << err.str() << out.str();
    EXPECT_TRUE(Said("Layers : none")) << out.str();
    EXPECT_TRUE(Said("Half Cut : spot colour CutContour - 2 objects")) << out.str();
    EXPECT_TRUE(Said("Half Cut chosen automatically: a spot colour named as a kiss cut")) << out.str();
    EXPECT_TRUE(Said("Full Cut : spot colour Thru-cut - 1 object")) << out.str();
}

TEST_F(Cli_Spot, AListNamedAsASpotColour)
{
    const std::string doc = Customer_Doc("art.pdf");
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--half-cut", "spot:cut_contour"}, "Half Cut : spot colour cut_contour - 2 objects"},
        {{"--half-cut", "spot:Thru-cut", "--full-cut", "spot:none"}, "Full Cut : spot colour none - no such spot colour on this page"},
        {{"--half-cut", "spot:Crease"}, "Half Cut : spot colour Crease - no such spot colour on this page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        out.str("");
        std::vector<std::string> args = {doc};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const int rc = Run(args);
        EXPECT_TRUE(rc == Cli_Ok || rc == Cli_Nothing_To_Cut) << rc << err.str();
        EXPECT_TRUE(Said(c.says)) << out.str();
    }
}

TEST_F(Cli_Spot, ALayerNamedForTheSettingStillWins)
{
    const std::string doc = Customer_Doc("layered.pdf", 1);
    ASSERT_EQ(Run({doc}), Cli_Ok) << err.str();
    EXPECT_TRUE(Said("Half Cut : KissCut - 1 object")) << out.str();
    EXPECT_TRUE(Said("Half Cut chosen automatically: the layer named as the half-cut setting")) << out.str();
}

TEST_F(Cli_Spot, PerforationAndCreaseAreListsOfTheirOwn)
{
    const std::string doc = Card_Sheet("cards.pdf");
    const struct {
        std::vector<std::string> args;
        std::vector<const char*> says, not_said;
    } cases[] = {
        {{},
         {"Half Cut : spot colour CutContour - 2 objects", "Perforation : spot colour PerfCutContour - 1 object",
          "Crease : spot colour Crease - 1 object"},
         {}},
        // A kind left without names is never chosen by itself.
        {{"--spot-names", "crease="}, {"Perforation : spot colour PerfCutContour - 1 object"}, {"Crease :"}},
        // The table's names replaced: the fold is read as the perforation.
        {{"--spot-names", "perforation=Score, crease", "--spot-names", "crease=none"},
         {"Perforation : spot colour Crease - 1 object"},
         {"PerfCutContour"}},
        // A list's source the half cut reads already is not read twice.
        {{"--perf-cut", "spot:Cut Contour"}, {"Half Cut : spot colour CutContour - 2 objects"}, {"Perforation :"}},
        {{"--crease-cut", "Folds"}, {"Crease : Folds - no such layer on this page"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("defaults") : c.args[1]);
        out.str("");
        std::vector<std::string> args = {doc};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const int rc = Run(args);
        EXPECT_EQ(rc, Cli_Ok) << err.str();
        for (const char* text : c.says)
            EXPECT_TRUE(Said(text)) << text << "\n" << out.str();
        for (const char* text : c.not_said)
            EXPECT_FALSE(Said(text)) << text << "\n" << out.str();
    }
}

// The perforation and crease lists are cut: between the half cut and the
// full cut, the tear-off line perforated, the fold with the creasing tool.
TEST_F(Cli_Spot, PerforationAndCreaseListsAreWritten)
{
    const std::string doc = Card_Sheet("cards.pdf");
    const std::string gpgl = dir.File("cards.gpgl");
    ASSERT_EQ(Run({doc, "--format", "gpgl", "--out", gpgl}), Cli_Ok) << err.str();
    std::ifstream in(gpgl, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> moves;  // the pen-up moves, in order
    std::size_t crease_tool = std::string::npos;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        if (line.rfind("M", 0) == 0)
            moves.push_back(line);
        if (line.rfind("J3", 0) == 0 && crease_tool == std::string::npos)
            crease_tool = moves.size();
        at = end + 1;
    }
    // Two outlines, a line of 63.5 mm perforated 5/1 (about ten cuts), the fold.
    EXPECT_GE(moves.size(), 2u + 10u + 1u) << text;
    ASSERT_NE(crease_tool, std::string::npos) << "the crease tool is picked\n" << text;
    EXPECT_EQ(crease_tool, moves.size() - 1) << "the fold is cut last, with the creasing tool\n" << text;
    EXPECT_TRUE(Said("Perforation : perforate")) << out.str();
}

TEST_F(Cli_Spot, SpotNamesOptionRefusesWhatIsNotATable)
{
    const std::string doc = Card_Sheet("cards.pdf");
    for (const char* bad : {"crease", "fold=Crease", "half=CutContour,,Cut", "=Cut"}) {
        SCOPED_TRACE(bad);
        err.str("");
        EXPECT_EQ(Run({doc, "--spot-names", bad}), Cli_Bad_Usage);
        EXPECT_NE(err.str().find("--spot-names"), std::string::npos) << err.str();
    }
}

// The layered PDF of a spot-colour page can go back to a print RIP: each
// list on a layer of its colour's name, stroked in a Separation of that
// name at tint 1 over the page's own alternate colour.
TEST_F(Cli_Spot, LayeredPdfKeepsTheSpotColours)
{
    const std::string doc = Customer_Doc("art.pdf");
    const std::string pdf = dir.File("out.pdf");
    ASSERT_EQ(Run({doc, "--format", "pdf", "--out", pdf}), Cli_Ok) << err.str();
    TPDF_Comp comp;
    const auto out_doc = comp.New_Doc({595, 842});
    ASSERT_TRUE(out_doc->Load_From_File(pdf));
    TPDF_Page& page = *out_doc->Page();
    EXPECT_EQ(page.Layers()->Names, (std::vector<std::string>{"CutContour", "Thru-cut"}));
    EXPECT_EQ(page.Spot_Colorants(), (std::vector<std::string>{"CutContour", "Thru-cut"}));
    // The alternates as the page defines them: CutContour's is the fixture's
    // RGB magenta, Thru-cut's the tint function's end colour.
    const struct {
        const char* colorant;
        std::size_t objects;
        TSpot_Ink ink;
    } lists[] = {
        {"CutContour", 2, {"CutContour", 3, {1, 0, 1, 0}}},
        {"Thru-cut", 1, {"Thru-cut", 3, {1, 0, 1, 0}}},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.colorant);
        std::vector<std::string> lines;
        TSpot_Ink ink;
        ASSERT_TRUE(page.Spot_Script(l.colorant, lines, 72, &ink));
        EXPECT_EQ(ink, l.ink);
        EXPECT_EQ(Painted_Block_Xs(lines).size(), l.objects) << testing::PrintToString(lines);
    }

    // Read again, the file gives the same lists.
    out.str("");
    ASSERT_EQ(Run({pdf}), Cli_Ok) << err.str();
    EXPECT_TRUE(Said("Half Cut : spot colour CutContour - 2 objects")) << out.str();
    EXPECT_TRUE(Said("Full Cut : spot colour Thru-cut - 1 object")) << out.str();
}

// Artwork as a designer's PostScript reaches the shop through Ghostscript's
// pdfwrite: spot colours as it writes them (Separation spaces named by
// the resources, content in a compressed stream), art in process colours,
// a CutContour fill beside the cut strokes and a magenta look-alike.
TEST_F(Cli_Spot, PostScriptThroughGhostscript)
{
    if (std::system("gs --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Ghostscript (gs) is not installed";
    const std::string ps = dir.File("art.ps"), pdf = dir.File("art.pdf");
    std::ofstream(ps) << R"(%!PS-Adobe-3.0
<< /PageSize [283 142] >> setpagedevice
/spot { /ink exch def [/Separation ink /DeviceCMYK {0 exch 0 0}] setcolorspace 1 setcolor } def
0 0.6 1 0 setcmykcolor 20 20 100 100 rectfill
(CutContour) spot 1 setlinewidth
15 15 110 110 rectstroke
150 20 moveto 250 20 lineto 200 120 lineto closepath stroke
130 60 10 10 rectfill
(Thru-cut) spot 5 5 273 132 rectstroke
(PerfCutContour) spot 140 5 moveto 140 137 lineto stroke
1 0 1 0 setcmykcolor 160 30 20 20 rectstroke
showpage
)";
    ASSERT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -o '" + pdf + "' '" + ps + "' >/dev/null 2>&1").c_str()), 0);
    ASSERT_EQ(Run({pdf}), Cli_Ok) << err.str();
    EXPECT_TRUE(Said("Half Cut : spot colour CutContour - 2 objects")) << out.str();
    EXPECT_TRUE(Said("Full Cut : spot colour Thru-cut - 1 object")) << out.str();
    EXPECT_TRUE(Said("Perforation : spot colour PerfCutContour - 1 object")) << out.str();
    // With filled shapes included, the CutContour fill is cut too.
    out.str("");
    ASSERT_EQ(Run({pdf, "--include-fill"}), Cli_Ok) << err.str();
    EXPECT_TRUE(Said("Half Cut : spot colour CutContour - 3 objects")) << out.str();
}

TEST_F(Cli_Spot, LayerPagesHaveNoExtraLists)
{
    const std::string doc = Customer_Doc("layered.pdf", 1);
    ASSERT_EQ(Run({doc}), Cli_Ok) << err.str();
    EXPECT_FALSE(Said("Perforation :")) << out.str();
    EXPECT_FALSE(Said("Crease :")) << out.str();
}

}  // namespace
