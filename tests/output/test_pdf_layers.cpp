// SPDX-License-Identifier: AGPL-3.0-or-later
// The layered PDF output: drawing operators, file structure, and the file
// read back by our PDF component and checked by qpdf.
#include "out_fixture.h"
#include "output/save_plot.h"
#include "output/writer_pdf_layers.h"
#include "pdf/pdf_comp.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"
#include "support/mupdf_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace out_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Runs one set of objects through the operator writer alone, without a document around it. The
// writer turns the vertical axis by the page height, so with the default of 100 an input y of 10
// is expected as 90 and 20.5 as 79.5.
std::string Ops_Of(std::vector<std::unique_ptr<TPath_Obj>> objs, float page_h = 100)
{
    return PDF_Layer_Ops(Make_List(std::move(objs)), page_h);
}

TEST(PdfLayerOps, ClosedSquareIsOnePathStrokedOnce)
{
    std::vector<std::unique_ptr<TPath_Obj>> objs;
    objs.push_back(Make_Polygon({{10, 10}, {20, 10}, {20, 20.5f}, {10, 20.5f}}));
    // The polygon is closed by a drawn line back to its first point, not by a close operator, and
    // the single S follows the whole path.
    EXPECT_EQ(Ops_Of(std::move(objs)), "10 90 m\n20 90 l\n20 79.5 l\n10 79.5 l\n10 90 l\nS\n");
}

TEST(PdfLayerOps, WhollyCoveredLineLeavesAGap)
{
    std::vector<std::unique_ptr<TPath_Obj>> objs;
    objs.push_back(Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {10, 0}), Op_Line({10, 0}, {20, 0}, 2),
                             Op_Line({20, 0}, {30, 0}, 3), Op_Line({30, 0}, {40, 0}, 1), Op_Line({40, 0}, {50, 0})}));
    // Marks 1, 2 and 3 all turn the line into a bare move to its end. The three moves are neither
    // merged nor preceded by a stroke, so x 10 to 40 stays uncut within one path.
    EXPECT_EQ(Ops_Of(std::move(objs)), "0 100 m\n10 100 l\n20 100 m\n30 100 m\n40 100 m\n50 100 l\nS\n");
}

TEST(PdfLayerOps, PartlyCoveredLineStrokesAndMovesOverTheCoveredEnd)
{
    // Mark 4 with cover up to the line's end draws to 60, strokes, then moves to 100. Mark 5 with
    // cover from the start strokes what came before and resumes at 30. Cover that touches neither
    // end leaves no gap: the line is drawn in two halves meeting at 50.
    std::vector<std::unique_ptr<TPath_Obj>> end, start, middle;
    end.push_back(Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {100, 0}, 4, {60, 0}, {100, 0})}));
    start.push_back(Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {100, 0}, 5, {0, 0}, {30, 0})}));
    middle.push_back(Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {100, 0}, 4, {40, 0}, {60, 0})}));
    EXPECT_EQ(Ops_Of(std::move(end)), "0 100 m\n60 100 l\nS\n100 100 m\nS\n");
    EXPECT_EQ(Ops_Of(std::move(start)), "0 100 m\nS\n30 100 m\n100 100 l\nS\n");
    EXPECT_EQ(Ops_Of(std::move(middle)), "0 100 m\n50 100 l\n100 100 l\nS\n");
}

TEST(PdfLayerOps, CurvesAndPathsWithoutAMove)
{
    std::vector<std::unique_ptr<TPath_Obj>> objs;
    // The curve comes first, so its start (0, 0) becomes the move "0 100 m". The empty object must
    // add no text, not even an S.
    objs.push_back(Make_Obj({Op_Curve({0, 0}, {0, 10}, {10, 10}, {10, 0.25f}), Op_Line({10, 0.25f}, {0, 0})}));
    objs.push_back(Make_Obj({}));  // nothing to stroke
    // A path must start with a move; the first drawing's start supplies it.
    EXPECT_EQ(Ops_Of(std::move(objs)), "0 100 m\n0 90 10 90 10 99.75 c\n0 100 l\nS\n");
}

TEST(PdfLayerDoc, FileStructure)
{
    TLayer_PDF doc({200, 100});
    EXPECT_EQ(doc.Add_Layer("myKissCutMark", "1 2 m\nS\n"), 1);
    EXPECT_EQ(doc.Add_Layer("Kiss (Cut)", ""), 2);
    EXPECT_EQ(doc.Add_Layer("\xEC\xB9\xBC", ""), 3);  // a Korean name
    const std::string pdf = doc.Bytes("D:20240102030405+09'00'");

    EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.5\n");
    EXPECT_THAT(pdf, HasSubstr("/OC /oc1 BDC\n% Fendrel Stream Name:myKissCutMark\n1 2 m\nS\nEMC\n"));
    EXPECT_THAT(pdf, HasSubstr("/Name (Kiss \\(Cut\\))"));
    // The three UTF-8 bytes encode U+CE7C. A name outside ASCII is written as a hex string in
    // big-endian UTF-16 with the FEFF byte order mark, while plain names stay literal strings with
    // their parentheses escaped.
    EXPECT_THAT(pdf, HasSubstr("/Name <FEFFCE7C>"));
    EXPECT_THAT(pdf, HasSubstr("/MediaBox [0 0 200 100]"));
    // These numbers depend on the order in which objects are written: the three layers take 5, 7
    // and 9 out of ten objects. Adding or reordering objects in the writer changes this line and
    // the table size below.
    EXPECT_THAT(pdf, HasSubstr("/ON [5 0 R 7 0 R 9 0 R]"));
    EXPECT_THAT(pdf, HasSubstr("/CreationDate (D:20240102030405+09'00')"));
    EXPECT_THAT(pdf, HasSubstr("/Producer (Fendrel Writer / 2017.07.29)"));

    // The cross-reference table points at every object.
    size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
    ASSERT_EQ(pdf.substr(xref, 10), "xref\n0 11\n");
    for (int n = 1; n <= 10; ++n) {
        // The table header is 10 bytes long and each entry 20, entry 0 being the free one. Object
        // 1 is therefore read at xref + 30, where the first ten digits are its byte offset.
        size_t off = std::stoul(pdf.substr(xref + 10 + 20 * static_cast<size_t>(n), 10));
        EXPECT_EQ(pdf.substr(off, std::to_string(n).size() + 6), std::to_string(n) + " 0 obj") << n;
    }
}

TEST(PdfLayerDoc, EmptyPageWithoutLayers)
{
    const std::string pdf = TLayer_PDF({300, 300}).Bytes("D:20240102030405+09'00'");
    EXPECT_THAT(pdf, ::testing::Not(HasSubstr("/OCProperties")));
    EXPECT_THAT(pdf, ::testing::Not(HasSubstr("/Contents")));
}

// The drawing lines of a canvas script.
std::vector<std::string> Path_Lines(const std::vector<std::string>& script)
{
    std::vector<std::string> out;
    // Searching backwards from position 0 can only match at the start, which makes it a prefix
    // test. Other script lines are dropped and the order is kept, so tests compare geometry alone.
    for (const auto& l : script)
        if (l.rfind("ctx.moveTo", 0) == 0 || l.rfind("ctx.lineTo", 0) == 0 || l.rfind("ctx.bezierCurveTo", 0) == 0)
            out.push_back(l);
    return out;
}

// Gives each test a 200 by 100 page with a small triangle near each corner, two half-cut objects
// and one full-cut triangle. Saving writes the three lists as three layers. The second half-cut
// object holds a wholly covered line from x 120 to 150, which the read-back tests expect as a
// move.
class PdfLayerFile : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TTemp_Dir dir;
    std::vector<std::string> messages;

    void SetUp() override
    {
        core.Page_Size = {200, 100};
        core.Doc()->Page()->Set_Size(core.Page_Size);
        core.OnDebug = [this](TMsg_Code, const std::string& m) { messages.push_back(m); };
        for (TfPt c : {TfPt{5, 5}, TfPt{195, 5}, TfPt{195, 95}, TfPt{5, 95}})
            core.Regs_.push_back(Make_Polygon({{c.X - 2, c.Y - 2}, {c.X + 2, c.Y - 2}, {c.X + 2, c.Y + 2}}));
        core.ObjHs_.push_back(Make_Polygon({{20, 20}, {60, 20}, {60, 50.5f}, {20, 50.5f}}));
        core.ObjHs_.push_back(Make_Obj({Op_Move({80, 20}), Op_Curve({80, 20}, {80, 40}, {120, 40}, {120, 20}),
                                        Op_Line({120, 20}, {150, 20}, 2), Op_Line({150, 20}, {170, 20})}));
        core.ObjFs_.push_back(Make_Polygon({{10, 60}, {190, 60}, {190, 90}}));
    }
};

TEST_F(PdfLayerFile, ThreeVisibleLayersReadBackByThePdfComponent)
{
    const std::string file = dir.File("card_plot.pdf");
    ASSERT_TRUE(Save_Plot(core, ofPDF, file, 0, 0, puPt));
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_THAT(messages.back(), "  Saved : " + file);

    TPDF_Comp comp;
    // The document starts out at A4 size, so reading 200 by 100 afterwards shows that the size
    // came from the file.
    auto doc = comp.New_Doc({595.2756f, 841.8898f});
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->Load_From_File(file));
    EXPECT_EQ(doc->Page()->Get_Size(), (TfPt{200, 100}));
    TPDF_Layers* layers = doc->Page()->Layers();
    ASSERT_TRUE(layers);
    layers->Refresh();
    std::vector<std::string> names;
    for (int i = 0; i < layers->Count(); ++i) {
        TPDF_Layer* l = layers->Layer_At(i);
        if (l->Layer_Kind != lkGroup)
            continue;
        names.push_back(l->Layer_Name);
        EXPECT_TRUE(l->Is_Visible()) << l->Layer_Name;
        // Each layer's stream carries its name.
        EXPECT_EQ(l->Stream.Stream_Name, l->Layer_Name);
    }
    EXPECT_THAT(names, ElementsAre("myKissCutMark", "KissCut", "FlexCut"));

    // The half-cut layer alone gives back the written paths, the covered
    // line moved over.
    std::vector<std::string> script;
    // At 72 the script is in points with the axis pointing down again, so the coordinates equal
    // those given in SetUp.
    ASSERT_TRUE(doc->Page()->Layer_Script("KissCut", script, 72));
    EXPECT_THAT(Path_Lines(script),
                ElementsAre("ctx.moveTo(20, 20);", "ctx.lineTo(60, 20);", "ctx.lineTo(60, 50.5);",
                            "ctx.lineTo(20, 50.5);", "ctx.lineTo(20, 20);", "ctx.moveTo(80, 20);",
                            "ctx.bezierCurveTo(80, 40, 120, 40, 120, 20);", "ctx.moveTo(150, 20);",
                            "ctx.lineTo(170, 20);"));
}

// The drawing lines of the whole page (every layer on), read by MuPDF.
std::vector<std::string> Page_Paths(const std::string& file)
{
    const std::string bytes = Read_All(file);
    TMupdf_Fixture mu(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    EXPECT_TRUE(mu.Ok()) << mu.Error();
    // A failed load is recorded with EXPECT because a fatal assertion cannot be used in a function
    // that returns a value. Two failed reads would compare equal as empty lists, but the test
    // still fails.
    return mu.Ok() ? Path_Lines(mu.Script_Lines(0)) : std::vector<std::string>{};
}

// A layer name holding a line break would end the marker comment and run
// the rest as drawing operators (here a diagonal across the page).
TEST_F(PdfLayerFile, LayerNameCannotAddDrawingToThePage)
{
    const std::string plain = dir.File("plain.pdf"), hostile = dir.File("hostile.pdf");
    ASSERT_TRUE(Save_Plot(core, ofPDF, plain, 0, 0, puPt));
    const std::string name = "Kiss\nCut 0 0 m 595 842 l S %";
    for (const char* cut : {"\n", "\r"}) {
        std::string n = name;
        // Index 4 is the line break after "Kiss". Both line feed and carriage return are tried
        // because either one ends a comment in PDF.
        n.replace(4, 1, cut);
        core.Layer_HalfCut = n;
        ASSERT_TRUE(Save_Plot(core, ofPDF, hostile, 0, 0, puPt));
        const std::vector<std::string> paths = Page_Paths(hostile);
        // The diagonal would start at (0, 0) in PDF space, which reads back as (0, 100) on this
        // page. Nothing drawn in SetUp starts there.
        EXPECT_EQ(std::count(paths.begin(), paths.end(), "ctx.moveTo(0, 100);"), 0);
        EXPECT_EQ(paths, Page_Paths(plain));

        // The layer is still found by its name, with the stream it names.
        TPDF_Comp comp;
        auto doc = comp.New_Doc({595.2756f, 841.8898f});
        ASSERT_TRUE(doc->Load_From_File(hostile));
        TPDF_Layers* layers = doc->Page()->Layers();
        ASSERT_TRUE(layers->Exists(n));
        bool tied = false;
        // The two names differ on purpose: the layer keeps its line break, while the stream name
        // taken from the marker comment has a space in its place.
        for (int i = 0; i < layers->Count(); ++i)
            if (layers->Layer_At(i)->Layer_Name == n)
                tied = layers->Layer_At(i)->Stream.Stream_Name == "Kiss Cut 0 0 m 595 842 l S %";
        EXPECT_TRUE(tied);
        std::vector<std::string> script;
        ASSERT_TRUE(doc->Page()->Layer_Script(n, script, 72));
        // Five lines for the closed square, two for the curve with its move, and two for the line
        // after the covered gap.
        EXPECT_EQ(Path_Lines(script).size(), 9u);
    }
}

TEST_F(PdfLayerFile, QpdfFindsNoFault)
{
    const std::string file = dir.File("card_plot.pdf");
    ASSERT_TRUE(Save_Plot(core, ofPDF, file, 0, 0, puPt));
    // The quotes keep a path with spaces in one piece for the shell. The exit code is checked as
    // well because qpdf also reports mere warnings through it.
    std::string out = Run_Command("qpdf --check '" + file + "'");
    EXPECT_THAT(out, HasSubstr("No syntax or stream encoding errors found"));
    EXPECT_THAT(out, HasSubstr("exit 0"));
}

TEST_F(PdfLayerFile, EmptyListsGiveAnEmptyPage)
{
    // Empties the lists that SetUp filled; saving must still succeed and give a file with one
    // page.
    core.Objs_Clear_All();
    const std::string file = dir.File("empty.pdf");
    ASSERT_TRUE(Save_Plot(core, ofPDF, file, 0, 0, puPt));
    EXPECT_THAT(Run_Command("qpdf --check '" + file + "'"), HasSubstr("exit 0"));
    TPDF_Comp comp;
    auto doc = comp.New_Doc({595.2756f, 841.8898f});
    ASSERT_TRUE(doc->Load_From_File(file));
    EXPECT_EQ(doc->PageCount(), 1);
}

}  // namespace
