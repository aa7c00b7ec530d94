// SPDX-License-Identifier: AGPL-3.0-or-later
// The output driver: list orders per format, messages, saving, the golden
// page in every format, the mark order, the job report and the dump.
#include "core/units.h"
#include "out_fixture.h"
#include "core/file_write.h"
#include "output/job_report.h"
#include "output/plot_writers.h"
#include "output/save_plot.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_page.h"
#include "support/size_limit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace out_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// One format with the arguments Save_Plot gets for it. The file name serves three times: for the
// file written, for the expected file under output/ and for the name of the test.
struct TGolden {
    const char* file;
    TOut_Format format;
    float param;
    TPlot_Unit unit;
};

// GoogleTest finds this by the argument's type and uses it to name the parameter in its output;
// without it the struct would be printed as raw bytes.
void PrintTo(const TGolden& g, std::ostream* os)
{
    *os << g.file;
}

class GoldenPage : public ::testing::TestWithParam<TGolden> {};

// Set VANTREL_UPDATE_GOLDEN=1 to write the expected files anew (and check
// them by hand before keeping them).
TEST_P(GoldenPage, WrittenAsExpected)
{
    const TGolden g = GetParam();
    TPDF_PathCore core;
    Golden_Page(core);
    TTemp_Dir dir;
    const std::string out = dir.File(g.file);
    ASSERT_TRUE(Save_Plot(core, g.format, out, 0, g.param, g.unit));
    const std::string expected_path = Test_Data(std::string("output/") + g.file);
    // Only the presence of the variable counts, so a value of 0 updates as well. The expected file
    // is replaced before the comparison, which then compares the output with itself and proves
    // nothing in such a run.
    if (std::getenv("VANTREL_UPDATE_GOLDEN")) {
        // Write_File's result tests false when the file was written, hence the turned assertion.
        ASSERT_FALSE(Write_File(expected_path, Read_All(out)));
    }
    EXPECT_EQ(Read_All(out), Read_All(expected_path)) << g.file;
}

INSTANTIATE_TEST_SUITE_P(Formats, GoldenPage,
                         ::testing::Values(TGolden{"golden.gpgl", ofGPGL, 0, pu254},
                                           TGolden{"golden.dmpl", ofDMPL, 0.05f, pu1016},
                                           TGolden{"golden_ud.plt", ofPLT, 0.5f, pu1016},
                                           TGolden{"golden_pen.plt", ofPLT_Pen, 0.05f, pu1016},
                                           TGolden{"golden_merged.plt", ofPLT_Tarvex, 0.05f, pu1016},
                                           TGolden{"golden.tsf", ofTSF, 0.05f, pu500},
                                           TGolden{"golden.mpf", ofMPF, 0, puMM},
                                           TGolden{"golden.dst", ofDST, 2.5f, pu254}),
                         [](const auto& info) {
                             // Names of parameterized tests may hold only letters, digits and
                             // underscores, so the dot has to go: golden_ud.plt becomes
                             // golden_ud_plt. Names must also differ, so two files may not differ
                             // in a dot against an underscore alone.
                             std::string n = info.param.file;
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

class SavePlot : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TTemp_Dir dir;
    TStrings messages;
    void SetUp() override
    {
        // Every line is a message but a failed save's own, an error line
        // that the command line leaves to its error output.
        core.OnDebug = [this](TMsg_Code code, const std::string& m) {
            // rfind with position 0 looks at the start of the text only, so this is a test for the
            // prefix. The comparison binds tighter than the ?:, which picks the code expected for
            // the message.
            EXPECT_EQ(code, m.rfind("  Save Error : ", 0) == 0 ? mcErr : mcMsg) << m;
            messages.push_back(m);
        };
    }
    void Fill() { Golden_Page(core); }
};

TEST_F(SavePlot, PlotterFormatReportsRenderingThenSaved)
{
    Fill();
    const std::string f = dir.File("a.gpgl");
    ASSERT_TRUE(Save_Plot(core, ofGPGL, f, 0, 0, pu254));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "");
    // The time differs from run to run, so only its form is checked: one decimal, padded with
    // blanks in front.
    EXPECT_THAT(messages[1], ::testing::MatchesRegex("  Rendering for Plotter \\( *[0-9]+\\.[0-9]ms\\)"));
    EXPECT_EQ(messages[2], "  Saved : " + f);
}

TEST_F(SavePlot, FormatsThatAreNotWrittenAreNotReportedSaved)
{
    Fill();
    for (TOut_Format f : {ofNone, ofAI, static_cast<TOut_Format>(11)}) {
        messages.clear();
        TSave_Result result;
        // Set to true beforehand, so that the false expected below shows that Save_Plot resets the
        // result even when it writes nothing.
        result.Written = true;
        // The return value is true although no file appears: it tells of failure only. A caller
        // who needs to know whether there is a file has to look at Written.
        EXPECT_TRUE(Save_Plot(core, f, dir.File("x.out"), 0, 0, puMM, nullptr, nullptr, &result));
        EXPECT_THAT(messages, ElementsAre("  Not Saved : " + dir.File("x.out") + " (not an output format)"));
        EXPECT_FALSE(result.Written);
        EXPECT_FALSE(result.Nothing_To_Cut);
    }
    EXPECT_TRUE(dir.Entries().empty());
}

// One format saved from a page without anything to cut, and what the result must then say.
struct TEmpty_Case {
    TOut_Format Format;
    const char* File;
    bool Written;      // a file is written although there is nothing to cut
    const char* Note;  // with the page's half cut "Kiss Cut" and full cut "FlexCut"
};

void PrintTo(const TEmpty_Case& c, std::ostream* os) { *os << c.File; }

class NothingToCut : public ::testing::TestWithParam<TEmpty_Case> {};

// Only marks (and fills, which never reach the cut lists): every format but
// the stitch file is still written, and the result says there is nothing to
// cut on the format's layers; the stitch file is not written and says so.
TEST_P(NothingToCut, IsToldAndOnlyWrittenFilesAreSaved)
{
    const TEmpty_Case& c = GetParam();
    TPDF_PathCore core;
    Golden_Page(core);
    // The line break in the layer name comes out as a blank in the note, which keeps the message
    // on one line.
    core.Layer_HalfCut = "Kiss\nCut";
    core.ObjHs_.clear();
    core.ObjFs_.clear();
    // The full cut list is not empty here, so a check of the list sizes alone would take this page
    // for one with something to cut.
    core.ObjFs_.push_back(Make_Obj({Op_Move({10, 10})}));  // a move cuts nothing
    TStrings messages;
    core.OnDebug = [&messages](TMsg_Code, const std::string& m) { messages.push_back(m); };
    TTemp_Dir dir;
    const std::string file = dir.File(c.File);
    TSave_Result result;
    ASSERT_TRUE(Save_Plot(core, c.Format, file, 0, 0.05f, pu1016, nullptr, nullptr, &result));
    EXPECT_EQ(result.Written, c.Written);
    EXPECT_EQ(std::filesystem::exists(file), c.Written);
    EXPECT_TRUE(result.Nothing_To_Cut);
    EXPECT_EQ(result.Note, c.Note);
    EXPECT_EQ(messages.back(), c.Written ? "  Saved : " + file : "  Not Saved : " + file + " (" + c.Note + ")");

    // With something to cut on either layer the result is a plain save.
    core.ObjFs_.push_back(Make_Polygon({{20, 30}, {60, 30}, {60, 50}}));
    // The half cut needs a polygon of its own, because the stitch format looks at that layer alone
    // and would still find nothing with only the full cut filled.
    core.ObjHs_.push_back(Make_Polygon({{20, 30}, {60, 30}, {60, 50}}));
    // The same result object is passed again, so the flag and the note of the first save must be
    // cleared by this one.
    ASSERT_TRUE(Save_Plot(core, c.Format, file, 0, 0.05f, pu1016, nullptr, nullptr, &result));
    EXPECT_TRUE(result.Written);
    EXPECT_FALSE(result.Nothing_To_Cut);
    EXPECT_EQ(result.Note, "");
    EXPECT_EQ(messages.back(), "  Saved : " + file);
}

const char* const Both_Layers = "nothing to cut on layer \"Kiss Cut\" or \"FlexCut\"";

INSTANTIATE_TEST_SUITE_P(Formats, NothingToCut,
                         ::testing::Values(TEmpty_Case{ofPDF, "a.pdf", true, Both_Layers},
                                           TEmpty_Case{ofGPGL, "a.gpgl", true, Both_Layers},
                                           TEmpty_Case{ofDMPL, "a.dmpl", true, Both_Layers},
                                           TEmpty_Case{ofPLT, "a.plt", true, Both_Layers},
                                           TEmpty_Case{ofPLT_Pen, "pen.plt", true, Both_Layers},
                                           TEmpty_Case{ofPLT_Tarvex, "merged.plt", true, Both_Layers},
                                           TEmpty_Case{ofTSF, "a.tsf", true, Both_Layers},
                                           TEmpty_Case{ofMPF, "a.mpf", true, Both_Layers},
                                           TEmpty_Case{ofDST, "a.dst", false,
                                                       "nothing to cut on layer \"Kiss Cut\""}),
                         [](const auto& info) {
                             std::string n = info.param.File;
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

TEST_F(SavePlot, ListOrdersOfTheFormats)
{
    Fill();
    TStrings lines;
    Render_Plot(core, ofGPGL, lines, 0, 0, 8);
    // Marks, half cut, full cut: the first move of each list.
    EXPECT_EQ(lines[0], "M0.0000,0.0000");
    EXPECT_EQ(lines[16], "M10.0000,10.0000");
    EXPECT_EQ(lines.back(), "D70.0000,180.0000");

    // The list is used again without clearing it. P0 at the front shows that the GPGL lines were
    // replaced, whereas the MPF body is added to what is there.
    Render_Plot(core, ofDMPL, lines, 1, 0.05f, 8);
    EXPECT_EQ(lines.front(), "P0");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "P6"), 1);

    // The half cut and the full cut are written as two complete runs, each with its own header and
    // frame, hence the counts of 2. The frame's corner follows from the page: -1552 dots are 110
    // points, half the width, to the left of the centre.
    Render_Plot(core, ofPLT_Pen, lines, 0, 0.05f, pu1016);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "IN;"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PU-508 -1552;"), 2);  // the frame
    EXPECT_EQ(lines.back(), "SP0;");

    Render_Plot(core, ofTSF, lines, 0, 0.05f, pu500);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<BegGroup: DrawCommands>"), 2);

    Render_Plot(core, ofPLT_Tarvex, lines, 0, 0.05f, pu1016);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ";"), 3);
}

TEST_F(SavePlot, EmptyListsGiveOnlyTheFixedLines)
{
    const std::string f = dir.File("empty.plt");
    // The core is left unfilled. This format still writes its opening and closing lines, while
    // GPGL has no fixed lines and gives a file of no bytes.
    ASSERT_TRUE(Save_Plot(core, ofPLT_Tarvex, f, 0, 0.05f, pu1016));
    EXPECT_EQ(Read_All(f), "IN;PA;SP1;SP1\r\nPG\r\n");
    // Saved under the same name, so the empty content also shows that the earlier file is replaced
    // and not added to.
    ASSERT_TRUE(Save_Plot(core, ofGPGL, f, 0, 0, pu254));
    EXPECT_EQ(Read_All(f), "");
}

TEST_F(SavePlot, MpfIsTheReportFollowedByTheBody)
{
    Fill();
    // With the half cut emptied, the one call of Write_MPF_Body on the full cut below has to
    // account for the whole body.
    core.ObjHs_.clear();
    const std::string f = dir.File("a.mpf");
    ASSERT_TRUE(Save_Plot(core, ofMPF, f, 0, 0, puMM));
    TStrings report;
    Write_Report(core, report);
    ASSERT_EQ(report.size(), 16u);
    TStrings body;
    Write_MPF_Body(Plot_Frame_Of(core, {ofMPF, f, 0, 0, puMM}), core.ObjFs_, body, puMM);
    TStrings all = report;
    all.insert(all.end(), body.begin(), body.end());
    EXPECT_EQ(Read_All(f), Join_Lines_CRLF(all));

    // The body is appended to what the list holds.
    TStrings lines{"keep"};
    // The size of 1 + body shows that Render_Plot leaves the report out; it is Save_Plot that puts
    // it in front of the body in the file.
    Render_Plot(core, ofMPF, lines, 0, 0, puMM);
    EXPECT_EQ(lines.front(), "keep");
    EXPECT_EQ(lines.size(), 1 + body.size());
}

TEST_F(SavePlot, StitchFileHoldsOnlyTheHalfCut)
{
    Fill();
    TStrings plan;
    const std::string f = dir.File("a.dst");
    ASSERT_TRUE(Save_Plot(core, ofDST, f, 0, 2.5f, pu254, nullptr, &plan));
    EXPECT_THAT(messages[1], StartsWith("  Rendering for Stitch ("));
    // The plan ends at the end of the half cut's covered line, not on the
    // full cut below it.
    EXPECT_EQ(plan.back(), "Open");
    // The plan is in millimetres with y turned up: 50 points are 50 * 25.4 / 72 = 17.64 and 20
    // points are 7.06.
    EXPECT_EQ(plan[plan.size() - 2], "  17.64,-7.06");
    // A DST file starts with a header of 512 bytes, so a larger file holds stitches too.
    EXPECT_GT(Read_All(f).size(), 512u);

    // The full cut stays filled, to show that it does not count for the stitch file: the save is
    // turned down, and no b.dst is left in the folder.
    core.ObjHs_.clear();
    messages.clear();
    const std::string g = dir.File("b.dst");
    ASSERT_TRUE(Save_Plot(core, ofDST, g, 0, 2.5f, pu254));
    EXPECT_THAT(messages.back(), "  Not Saved : " + g + " (nothing to cut on layer \"KissCut\")");
    EXPECT_THAT(dir.Entries(), ElementsAre("a.dst"));
}

TEST_F(SavePlot, WriteErrorIsReportedAndKeepsTheOldFile)
{
    Fill();
    const std::string f = dir.File("a.gpgl");
    // The stream is a temporary, closed at the end of this statement, so the old content is on
    // disk before the save starts.
    std::ofstream(f, std::ios::binary) << "old";
    std::string error;
    bool ok;
    {
        // The limit is tied to this block, so that it ends before the checks and the second save.
        TSize_Limit limit(100);
        ok = Save_Plot(core, ofGPGL, f, 0, 0, pu254, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_THAT(error, HasSubstr(f));
    EXPECT_EQ(messages.back(), "  Save Error : " + error);
    EXPECT_EQ(Read_All(f), "old");
    // A single entry means that the failed save left no partial or temporary file beside the old
    // one.
    EXPECT_THAT(dir.Entries(), ElementsAre("a.gpgl"));

    messages.clear();
    // No error string is passed here; the failure still reaches OnDebug as a message.
    EXPECT_FALSE(Save_Plot(core, ofPDF, dir.File("no/such/folder.pdf"), 0, 0, puPt));
    EXPECT_THAT(messages.back(), StartsWith("  Save Error : "));
}

std::vector<TfPt> Centers(const TObj_List& list)
{
    std::vector<TfPt> c;
    for (const auto& o : list)
        c.push_back(o->Center);
    return c;
}

// Builds marks in the given order. Center is set by hand, since the tests order and compare the
// marks by it and a lone move draws no shape to take it from.
TObj_List Marks(std::vector<TfPt> centers)
{
    TObj_List list;
    for (TfPt c : centers) {
        auto m = Make_Obj({Op_Move(c)});
        m->Center = c;
        list.push_back(std::move(m));
    }
    return list;
}

TEST(OrderMarks, CornerOrderRightBottomFirst)
{
    // Given from the left top clockwise around the mean (50, 50), with y growing downwards.
    // Expected are right bottom, left bottom, left top and right top.
    TObj_List list = Marks({{10, 10}, {90, 10}, {90, 90}, {10, 90}});
    Order_Marks(list);
    EXPECT_THAT(Centers(list), ElementsAre(TfPt{90, 90}, TfPt{10, 90}, TfPt{10, 10}, TfPt{90, 10}));
}

TEST(OrderMarks, OtherListsStayAsTheyAre)
{
    // The order changes only for four marks with one in each quarter around their mean. In the
    // third list the mean is (55, 45), and both (90, 60) and (90, 90) lie right of and below it.
    // In the last the mean is (50, 50), so (50, 10) counts as left and shares the left top quarter
    // with (10, 10).
    for (auto centers : std::vector<std::vector<TfPt>>{
             {{10, 10}, {90, 10}, {90, 90}},
             {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {50, 50}},
             // Two marks right of the mean and below it.
             {{10, 10}, {90, 60}, {90, 90}, {30, 20}},
             // A mark on the mean's vertical counts as left.
             {{50, 10}, {50, 90}, {10, 10}, {90, 90}}}) {
        TObj_List list = Marks(centers);
        Order_Marks(list);
        EXPECT_EQ(Centers(list), centers);
    }
}

TEST(JobReport, A4PageAndMarkFrame)
{
    TPDF_PathCore core;  // its document page is A4
    const float mm = Mm_To_Pt(1);
    // The outer rectangle is the third pair plus the size of a mark: 200 + 5 = 205 and 287 + 5 =
    // 292 mm.
    core.Reg = {{0, 0}, {5 * mm, 5 * mm}, {200 * mm, 287 * mm}};
    // The entry must be gone afterwards: Write_Report replaces what the list holds.
    TStrings lines{"cleared"};
    Write_Report(core, lines);
    EXPECT_THAT(lines, ElementsAre("[Document]", "   Page WxH   :: (210.000x297.000)mm", "   QRCode     :: ", "",
                                   "[Mark]", "   // Outer Rectangle", "   Size :: (5.000x5.000)mm",
                                   "   Area :: (0.000,0.000~205.000,292.000)mm", "   LT   :: (0.000,0.000)mm",
                                   "   RT   :: (205.000,0.000)mm", "   RB   :: (205.000,292.000)mm",
                                   "   LB   :: (0.000,292.000)mm", "", "[Layer HalfCut]",
                                   "   Option :: Pressure : 100%", "   Option :: Dash(10,5)mm"));
}

TEST(DumpObjs, NumberLabelAndOperationsPerPoint)
{
    TPDF_PathCore core;
    TObj_List list;
    // The last number is 1234, which shows that three digits are the least width and that longer
    // numbers are not cut off.
    for (int i = 0; i < 1235; ++i) {
        auto o = Make_Obj({});
        o->Line_Count = 3;
        o->Curve_Count = 1;
        // The figure is operations per point of length: (3 + 1) / 8 = 0.500. A length of 0 cannot
        // be divided by and gives a dash instead.
        o->Cut_Len = i == 1 ? 0 : 8;
        list.push_back(std::move(o));
    }
    TStrings lines{"first"};
    Dump_Objs(core, list, lines);
    ASSERT_EQ(lines.size(), 1236u);
    const std::string label("\xBA\xB9\xC0\xE2\xB5\xB5 ");  // "복잡도 " in code page 949
    EXPECT_EQ(Dump_Label_CP949(), label);
    // The lines are added behind "first", so object i stands at index i + 1.
    EXPECT_EQ(lines[1], "Obj #000 " + label + "0.500");
    EXPECT_EQ(lines[2], "Obj #001 " + label + "-");
    EXPECT_EQ(lines[8], "Obj #007 " + label + "0.500");
    EXPECT_EQ(lines[1235], "Obj #1234 " + label + "0.500");

    // An empty list adds nothing, not even a heading, and the earlier lines stay.
    TObj_List none;
    Dump_Objs(core, none, lines);
    EXPECT_EQ(lines.size(), 1236u);
}

}  // namespace
