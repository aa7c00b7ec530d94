// SPDX-License-Identifier: AGPL-3.0-or-later
// Writes the fuzz targets' seed corpora: small PDF files from the test
// fixture (layers, forms, Type 3 text, turned pages, damage), the canvas
// scripts our PDF reading makes of the example card, the writers' golden
// plot files, and number and language-table texts. Each seed carries the
// settings byte its target reads first (see the fuzz_<name>.cpp headers).
//
// Usage: fuzz_make_seeds CORPUS_DIR   (tests/fuzz/corpus)
#include "core/units.h"
#include "pdf/pdf_comp.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"
#include "support/pdf_fixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Three parent_path calls strip the file name, then fuzz, then tests, which leaves the root of the
// source tree. __FILE__ is the path as the compiler was given it, so a relative one is resolved
// against the folder the program is run from.
fs::path Source_Dir() { return fs::path(__FILE__).parent_path().parent_path().parent_path(); }

// A file that cannot be opened reads as an empty string and raises no error; a seed built from it
// then holds just its settings byte, if it has one.
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the missing folders on the way and replaces a file of the same name, so a second run
// refreshes the corpus in place.
void Write(const fs::path& dir, const std::string& name, const std::string& bytes)
{
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

std::string Str(const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); }

// ------------------------------------------------------------ pdf

void Pdf_Seeds(const fs::path& dir)
{
    Write(dir, "card.pdf", Read(Source_Dir() / "examples/card.pdf"));

    TPDF_Fixture layered;
    int mark = layered.Add_Layer("mySummaCutMark");
    int kiss = layered.Add_Layer("KissCut");
    int flex = layered.Add_Layer("FlexCut", false);
    // The form's matrix only shifts: its box from (0, 0) to (10, 10) lands at (50, 50) to (60, 60)
    // on the page.
    int form = layered.Add_Form({.Content = TFix_Content().Rect(0, 0, 10, 10).Stroke().Str(),
                                 .BBox = {0, 0, 10, 10}, .Matrix = {1, 0, 0, 1, 50, 50}});
    TFix_Page& p = layered.Add_Page(300, 200);
    // The mark layer fills squares in three corners of the 300 by 200 page and leaves the corner
    // at (280, 180) empty.
    p.Contents.push_back(TFix_Content()
                             .Layer(mark).Rect(10, 10, 8, 8).Fill_Gray(0).Fill().Rect(280, 10, 8, 8).Fill()
                             .Rect(10, 180, 8, 8).Fill().End()
                             .Layer(kiss).Move(40, 40).Line(120, 40).Curve(150, 40, 150, 90, 120, 90).Close()
                             .Stroke_Rgb(1, 0, 0).Stroke().Do_Form(form).End()
                             .Layer(flex).Rect(30, 30, 240, 140).Stroke_Cmyk(0, 1, 0, 0).Stroke().End()
                             .Text(60, 120, 24, "Cut", "F3")
                             .Str());
    // One fixture is serialised three times, so the two damaged files differ from the good one by
    // their damage alone.
    Write(dir, "layers.pdf", Str(layered.Bytes()));
    Write(dir, "truncated.pdf", Str(layered.Bytes({.Truncate_At = 900})));
    Write(dir, "bad_xref.pdf", Str(layered.Bytes({.Bad_Xref = true})));

    TPDF_Fixture turned;
    int cut = turned.Add_Layer("KissCut");
    TFix_Page& t = turned.Add_Page(200, 100);
    t.Rotate = 90;
    // The crop box takes 10 off each side of the 200 by 100 page, leaving 180 by 80; with the
    // quarter turn it shows as 80 by 180.
    t.Crop_Box = TFix_Box{10, 10, 190, 90};
    // The matrix halves and then shifts by 20, so the clip covers 20 to 45 in both directions and
    // the rectangle drawn under it 22.5 to 42.5: the clip is in force but cuts nothing off.
    t.Contents.push_back(TFix_Content()
                             .Layer(cut).Save().Cm(0.5f, 0, 0, 0.5f, 20, 20).Rect(0, 0, 50, 50).Clip()
                             .Rect(5, 5, 40, 40).Fill_Stroke().Restore().End()
                             .Text_Mode(1).Text(20, 60, 12, "Hello")
                             .Str());
    turned.Add_Page(100, 100).Contents.push_back(TFix_Content().Layer(cut).Image(0, 0, 10, 10).Shade().End().Str());
    Write(dir, "turned.pdf", Str(turned.Bytes()));
    Write(dir, "wrong_lengths.pdf", Str(turned.Bytes({.Wrong_Lengths = true})));
}

// ------------------------------------------------------------ script

// The first blocks of a layer's script, at most max bytes: the fuzzer's
// inputs stay small.
std::string Head(const std::vector<std::string>& lines, std::size_t max)
{
    std::string out;
    for (const std::string& l : lines) {
        // Stops at the first block that would pass the limit, even if a later one would fit, so
        // the text is an unbroken run of whole blocks. A first block longer than max gives an
        // empty string.
        if (out.size() + l.size() > max)
            break;
        out += l;
    }
    return out;
}

// The script cut into its path blocks, each beginning at a begin-path line.
std::vector<std::string> Blocks(const std::vector<std::string>& lines)
{
    std::vector<std::string> blocks;
    for (const std::string& l : lines) {
        // The first line opens a block whatever it holds, so back() below has an element to append
        // to. rfind with position 0 tests the prefix without searching the rest of the line.
        if (blocks.empty() || l.rfind("ctx.beginPath", 0) == 0)
            blocks.emplace_back();
        blocks.back() += l + "\n";
    }
    return blocks;
}

void Script_Seeds(const fs::path& dir)
{
    TPDF_Comp comp;
    auto doc = comp.New_Doc({595, 842});
    std::string pdf = Read(Source_Dir() / "examples/card.pdf");
    // On failure the script seeds alone are left out; main goes on to the plot and number seeds.
    if (!doc || !doc->Load_From_Stream(std::vector<unsigned char>(pdf.begin(), pdf.end()))) {
        std::fprintf(stderr, "examples/card.pdf could not be read\n");
        return;
    }
    TPDF_Layers& layers = *doc->Page()->Layers();
    std::vector<std::vector<std::string>> scripts;
    for (int i = 0; i < layers.Count(); ++i) {
        std::vector<std::string> lines;
        // Layers without a script are passed over, so an index into scripts, and the number in the
        // seed's file name, need not be the layer's own index.
        if (doc->Page()->Layer_Script(layers.Layer_At(i)->Layer_Name, lines, 72))
            scripts.push_back(Blocks(lines));
    }
    // Settings: half-cut list, TSP at high level; YMin; marks from objects;
    // TSPOpt with the near-object pass; filled objects kept; no route.
    const char settings[] = {char(0x8D), char(0x03), char(0xE1), char(0x9E), char(0x45), char(0x80)};
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        // What every layer's script holds is the artwork outside the layers.
        std::vector<std::string> own;
        for (const std::string& block : scripts[i]) {
            // With a single script each block would trivially be in all of them and nothing would
            // be left to write, so the test starts out false and keeps every block.
            bool everywhere = scripts.size() > 1;
            for (const auto& other : scripts)
                everywhere = everywhere && std::find(other.begin(), other.end(), block) != other.end();
            if (!everywhere)
                own.push_back(block);
        }
        // Both the settings byte and the file name follow i, also past scripts that had nothing of
        // their own: script 1 gets 0x03, and a seventh would start again at 0x8D.
        if (!own.empty())
            Write(dir, "card_layer" + std::to_string(i) + ".txt", settings[i % 6] + Head(own, 3000));
    }
    // 0x91 sets bits 7, 4 and 0: half-cut list, near-object pass, route style 1 and route level 0.
    // The text mixes valid blocks with a move before any path, a move with three numbers, a colour
    // with a non-hex digit and a closed path of zero length.
    Write(dir, "edges.txt",
          std::string(1, char(0x91)) +
              "ctx.moveTo(1,1);\n"  // before any path
              "ctx.beginPath();\nctx.moveTo(10, 10);\nctx.lineTo(20, 10);\nctx.lineTo(20, 20);\n"
              "ctx.closePath();\nctx.moveTo(30, 30);\nctx.lineTo(40, 30);\n"
              "ctx.strokeStyle = \"#FF00aa\";\nctx.stroke(); <!-- NoClipping -->\n"
              "ctx.beginPath();\nctx.moveTo(1e3, -2.5e1);\nctx.bezierCurveTo(1,2,3,4,5,6);\n"
              "ctx.moveTo(1, 2, 3);\nctx.fillStyle = \"#0G0000\";\nctx.fill(); <!-- ClippingPath -->\n"
              "ctx.beginPath();\nctx.moveTo(0,0);\nctx.lineTo(0,0);\nctx.closePath();\n"
              "ctx.fillStyle = \"#000000\";\nctx.fill(); <!-- NoClipping -->\n");
}

// ------------------------------------------------------------ plot

void Plot_Seeds(const fs::path& dir)
{
    const fs::path golden = Source_Dir() / "tests/data/output";
    // Settings byte: unit | mode << 3 | reader << 6 (0 by content).
    auto s = [](int unit, int mode, int reader) { return std::string(1, char(unit | mode << 3 | reader << 6)); };
    Write(dir, "golden.gpgl", s(pu254, 1, 0) + Read(golden / "golden.gpgl"));
    Write(dir, "golden.mpf", s(pu254, 1, 1) + Read(golden / "golden.mpf"));
    Write(dir, "golden.dmpl", s(pu1016, 5, 0) + Read(golden / "golden.dmpl"));
    Write(dir, "golden_ud.plt", s(pu1016, 2, 0) + Read(golden / "golden_ud.plt"));
    // Reader 3 skips the choice by content: the target runs the PLT reader and then the TSF reader
    // on these lines.
    Write(dir, "golden_pen.plt", s(pu1016, 2, 3) + Read(golden / "golden_pen.plt"));
    Write(dir, "golden_merged.plt", s(pu1016, 4, 0) + Read(golden / "golden_merged.plt"));
    Write(dir, "golden.tsf", s(pu500, 0, 0) + Read(golden / "golden.tsf"));
    // Mode 5 gives 40 and reader 2 gives 128, so the byte is 168 plus the unit, and the lines go
    // straight to the DMPL reader.
    Write(dir, "compact.dmpl", s(pu1016, 5, 2) + ";:ECN U,10,20,D,30,40,D,50,60,U,0,0,ER,");
}

// ------------------------------------------------------------ numtext

void Numtext_Seeds(const fs::path& dir)
{
    // Settings byte: separator index | (decimals + 4) << 3.
    auto s = [](int sep, int decimals) { return std::string(1, char(sep | (decimals + 4) << 3)); };
    // Two decimals are stored as (2 + 4) << 3 = 48; the target gets them back as (48 >> 3) - 4 =
    // 2, with separator index 0, the point.
    Write(dir, "plain.txt", s(0, 2) + "12.5");
    Write(dir, "comma.txt", s(1, 3) + " -0,25 ");
    Write(dir, "exponent.txt", s(0, 0) + "+1.5e3");
    Write(dir, "not_number.txt", s(0, 1) + "1.2.3");
    // The target hands the same text to the number conversions and to the language table parser,
    // so the table needs no settings of its own.
    Write(dir, "multilang.txt", s(0, 1) + Read(Source_Dir() / "app/resources/multilang.txt"));
}

}  // namespace

int main(int argc, char** argv)
{
    // The subfolders below carry the targets' names, one corpus for each.
    const fs::path out = argc > 1 ? fs::path(argv[1]) : Source_Dir() / "tests/fuzz/corpus";
    Pdf_Seeds(out / "pdf");
    Script_Seeds(out / "script");
    Plot_Seeds(out / "plot");
    Numtext_Seeds(out / "numtext");
    std::printf("seeds written to %s\n", out.c_str());
    return 0;
}
