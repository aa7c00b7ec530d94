// SPDX-License-Identifier: AGPL-3.0-or-later
// The plot file readers: language by content, each language's commands,
// the orientation modes, and files that are broken or hostile.
#include "output/plot_read.h"
#include "plot_read_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

using TTexts = std::vector<std::string>;

TTexts Read(const std::string& text, TPlot_Core* pc = nullptr)
{
    TPlot_Core own;
    TPlot_Core& c = pc ? *pc : own;
    TObj_List list;
    Read_Plot_Lines(c.Core, Lines_Of(text), Unit_Raw, list, 0);
    return List_Text(list);
}

// A file in a fresh temporary folder, removed with the object.
struct TTemp_File {
    std::string Path;
    explicit TTemp_File(const std::string& bytes, const char* name = "plot.txt")
    {
        char dir[] = "/tmp/vantrel-plot-XXXXXX";
        Path = std::string(mkdtemp(dir)) + "/" + name;
        std::ofstream(Path, std::ios::binary) << bytes;
    }
    ~TTemp_File()
    {
        std::remove(Path.c_str());
        rmdir(Path.substr(0, Path.rfind('/')).c_str());
    }
};

}  // namespace

TEST(PlotRead, LanguageIsToldFromTheContent)
{
    struct TCase {
        const char* Name;
        const char* Text;
        TTexts Objs;
    };
    const TCase cases[] = {
        {"TSF", "<BegGroup: DrawCommands>\n<BegGroup: Family_1001>\n<DrawPolygon: 2;255;0;0;1;2;3;4>\n",
         {"M1,2 L3,4"}},
        {"PLT by IN", "IN;PA;SP1;SP1\n;\nPU0,0;\nPD10,0,10,10;\nPG\n", {"M0,0 L10,0 L10,10"}},
        {"PLT by PU", "PU5 6;PD7 8;", {"M5,6 L7,8"}},
        {"GP-GL", "M0,0\nD10,0\nBZ1,10,0,11,1,12,2,13,3\n", {"M0,0 L10,0 C11,1 12,2 13,3"}},
        {"GP-GL by BZ", "M-5,-5\nBZ0,0,0,1,1,2,2,3,3\n", {"M-5,-5 C1,1 2,2 3,3"}},
        {"DMPL", "P0\nU 0,0 \nD 5,5 6,6 \n", {"M0,0 L5,5 L6,6"}},
        {"M with D wins over U", "U 0,0\nM5,5\nD 1,1\n", {"M5,5 L1,1"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Read(c.Text), c.Objs) << c.Name;
}

TEST(PlotRead, UnrecognisedTextLeavesTheListAsItWas)
{
    TPlot_Core c;
    TObj_List list;
    list.push_back(c.Core.Obj_New());
    for (const char* text : {"hello\nworld\n", "M0,0\nM1,1\n", "U 0,0\n", "", "\x01\x02\xff\n\n"}) {
        Read_Plot_Lines(c.Core, Lines_Of(text), Unit_Raw, list, 0);
        EXPECT_EQ(list.size(), 1u) << text;
    }
}

TEST(PlotRead, MpfReportLinesAreSkippedAsGpgl)
{
    const char* mpf =
        "[Document]\r\n"
        "   Page WxH   :: (210.000x297.000)mm\r\n"
        "   QRCode     :: Job 12\r\n"
        "\r\n"
        "[Mark]\r\n"
        "   // Outer Rectangle\r\n"
        "   Size :: (5.000x5.000)mm\r\n"
        "   Area :: (0.000,0.000~205.000,292.000)mm\r\n"
        "   LT   :: (0.000,0.000)mm\r\n"
        "\r\n"
        "[Layer HalfCut]\r\n"
        "   Option :: Pressure : 100%\r\n"
        "   Option :: Dash(10,5)mm\r\n"
        "M10.0000,20.0000\r\n"
        "D30.0000,20.0000\r\n"
        "BZ1,30.0000,20.0000,31.0000,21.0000,32.0000,22.0000,33.0000,23.0000\r\n";
    EXPECT_EQ(Read(mpf), (TTexts{"M10,20 L30,20 C31,21 32,22 33,23"}));
}

TEST(PlotRead, GpglCommandsWithMissingNumbersAreSkipped)
{
    // An even comma count, a short curve, a move without its point, a
    // "B" line: none draws; collinear lines within 0.2 units merge (the
    // split into subpaths does not keep the merge count).
    TPlot_Core c;
    TObj_List list;
    Read_GPGL(c.Core, Lines_Of("D1,1\nM0,0\nD10,0,20\nD10,0,20,0\nD30,0.1\nBZ1,1,2,3\nM5\nB1,2\nD30,10\n"), Unit_Raw,
              list, 0);
    EXPECT_EQ(List_Text(list), (TTexts{"M0,0 L30,0.1 L30,10"}));
}

TEST(PlotRead, DmplPensAndPairs)
{
    TPlot_Core c;
    TObj_List list;
    // An object carries the pen current when it was finished.
    Read_DMPL(c.Core, Lines_Of("P0\nU 0,0\nD 100,200 300,400 \nP6\nU 1,1\nD 2,2\nP$A\n"), Unit_Raw, list, 0);
    EXPECT_EQ(List_Text(list), (TTexts{"P6 M0,0 L100,200 L300,400", "P10 M1,1 L2,2"}));

    // "U,10,20" in a file without "ER" is not rewritten: one pair.
    TStrings lines = Lines_Of("U,10,20\nD,30,40\n");
    Normalize_DMPL(lines);
    Read_DMPL(c.Core, lines, Unit_Raw, list, 0);
    EXPECT_EQ(List_Text(list), (TTexts{"M10,20 L30,40"}));
}

TEST(PlotRead, CompactDmplIsRewrittenOneCommandALine)
{
    TStrings lines = Lines_Of(";:ECN,e@ U,10,20,D,30,40,50,60,U,\n1,2,D,3,4;:,D,5,6,e\nER\n");
    std::vector<int> no = {1, 2, 3};
    Normalize_DMPL(lines, &no);
    // ",e@" removed, the head before the first command dropped, a command
    // holding ";:" dropped, line breaks inside a command as blanks.
    EXPECT_EQ(lines, (TStrings{"U 10,20 ", "D 30,40 50,60 ", "U   1,2 ", "D 5,6 e  ER"}));
    EXPECT_EQ(no, (std::vector<int>{1, 1, 1, 2}));

    TStrings plain = Lines_Of("U,10,20,D,30,40,50,60");
    Normalize_DMPL(plain);
    EXPECT_EQ(plain, (TStrings{"U,10,20,D,30,40,50,60"}));
}

TEST(PlotRead, PltPairsFollowTheSeparators)
{
    // Round((Count + 1) / 2) pairs, the incomplete one left out.
    EXPECT_EQ(Read("IN;PU0,0;PD1,2,3;PD4,5,6,7;PU;PD 8 9;PD1 2 3;\n"),
              (TTexts{"M0,0 L1,2 L4,5 L6,7 L8,9 L1,2"}));
    // Text after the last ";" of a line is dropped, except at the end of
    // the file, where the last instruction often lacks its ";".
    EXPECT_EQ(Read("IN;PU0,0;PD5,5;PD7,7\nPD9,9;\n"), (TTexts{"M0,0 L5,5 L9,9"}));
    EXPECT_EQ(Read("IN;PU0,0;PD5,5;PD9,9\n"), (TTexts{"M0,0 L5,5 L9,9"}));
}

TEST(PlotRead, TsfGroupsPolygonsAndCurves)
{
    const char* tsf =
        "<DrawPolygon: 2;255;0;0;50;50;60;60>\n"     // before any family: ignored
        "<BegGroup: DrawCommands>\n"
        "<BegGroup: Family_1001>\n"
        "<DrawPolygon: 2;255;0;0;0;0;10;0>\n"
        "<DrawPolygon: 2;255;0;0;10;0;20;0>\n"        // collinear: merged
        "<DrawPolygon: 2;255;0;0;20;0;20;10;7>\n"      // odd count: skipped
        "<DrawBezier: 255;0;0;20;0;21;1;22;2;23;3>\n"
        "<EndGroup: Family_1001>\n"
        "<BegGroup: Family_1002>\n"
        "<DrawBezier: 255;0;0;5;5;6;6;7;7;8;8>\n"
        "<DrawBezier: 255;0;0;5;5;6;6;7;7>\n"         // not 11 values: skipped
        "<BegGroup: Family_1003>\n"
        "<EndGroup: DrawCommands>\n";
    EXPECT_EQ(Read(tsf), (TTexts{"M0,0 L20,0 C21,1 22,2 23,3", "M5,5 C6,6 7,7 8,8"}));
}

TEST(PlotRead, OrientationModes)
{
    TPlot_Core c;
    c.Core.Reg = {{10, 20}, {5, 6}, {100, 200}};
    c.Core.Page_Size = {300, 400};
    const TfPt p{7, 3};
    struct TCase { int Mode; TfPt Want; };
    const TCase cases[] = {
        {0, {7, 3}},
        {1, {3 + 10, 7 + 20}},
        {2, {3 + 150, 7 + 200}},
        {3, {300 - 7 + 14.24f, 3 + 0.74f}},
        {4, {7, -3}},
        {5, {10 + 5 + 100 - 3, 20 + 6 + 200 - 7}},
        {9, {7, 3}},
    };
    for (const TCase& k : cases) {
        TfPt got = Plot_To_Page(c.Core, p, Unit_Raw, k.Mode);
        EXPECT_FLOAT_EQ(got.X, k.Want.X) << k.Mode;
        EXPECT_FLOAT_EQ(got.Y, k.Want.Y) << k.Mode;
    }
    // Units are converted before the mode: 254 units of 0.1 mm are an inch.
    TfPt inch = Plot_To_Page(c.Core, {254, 0}, pu254, 0);
    EXPECT_NEAR(inch.X, 72, 1e-3);
    EXPECT_EQ(Plot_Scale(1).Unit, pu254);
    EXPECT_EQ(Plot_Scale(1).Mode, 1);
    EXPECT_EQ(Plot_Scale(7).Unit, pu1016);
    EXPECT_STREQ(Plot_Scale(3).Text, "PLT : Shinohara / LC340DR  (0.025mm/1016dpi)");
}

TEST(PlotRead, FileIsColouredOwnedAndMeasured)
{
    TTemp_File f("M0,0\nD100,0\nD100,50\nM200,200\nD210,200\n");
    TPlot_Core c;
    ASSERT_TRUE(Read_Plot_File(c.Core, f.Path, Unit_Raw, 0x8000FF, 0));
    ASSERT_EQ(c.Core.Plts_.size(), 2u);
    for (const auto& o : c.Core.Plts_) {
        EXPECT_TRUE(o->Has_Stroke);
        EXPECT_EQ(o->Stroke_Color, 0x8000FFu);
        EXPECT_EQ(o->Fill_Color, 0x8000FFu);
        EXPECT_EQ(o->Owner, &c.Core.Plts_);
    }
    EXPECT_NEAR(c.Core.Plts_[0]->Cut_Len, 150, 0.01);  // measured
    EXPECT_TRUE(c.Said("  Total Time : "));
    EXPECT_TRUE(c.Said("  Build Objs [unit:"));
}

TEST(PlotRead, MissingFileLeavesTheOverlayUnchanged)
{
    TPlot_Core c;
    c.Core.Plts_.push_back(c.Core.Obj_New());
    EXPECT_FALSE(Read_Plot_File(c.Core, "/nonexistent/plot.gpgl", Unit_Raw, 0, 0));
    EXPECT_EQ(c.Core.Plts_.size(), 1u);
}

TEST(PlotRead, ANumberFieldThatIsNotANumberStopsAtItsLine)
{
    struct TCase {
        const char* Text;
        const char* Line;
        TTexts Kept;
    };
    const TCase cases[] = {
        {"M0,0\nD10,0\nM5,5\nD1,x\nD7,7\n", "line 4", {"M0,0 L10,0", "M5,5"}},
        {"P0\nU 0,0\nD 1,1\nD 1-,2\nD 9,9\n", "line 4", {"M0,0 L1,1"}},
        {"IN;PU0,0;\nPD1,1;\n\nPD1,1.2.3;PD9,9;\n", "line 4", {"M0,0 L1,1"}},
        {"<BegGroup: Family_1>\n<DrawPolygon: 2;0;0;0;0;0;1;1>\n<DrawPolygon: 2;0;0;0;1;1;NaN;2>\n", "line 3",
         {"M0,0 L1,1"}},
        // Compact DMPL: the message names the line where the command began.
        {"ER\nU,0,0,D,1,1,\nD,1-2,2\n", "line 3", {"M0,0 L1,1"}},
    };
    for (const TCase& k : cases) {
        TTemp_File f(k.Text, "broken.plt");
        TPlot_Core c;
        EXPECT_TRUE(Read_Plot_File(c.Core, f.Path, Unit_Raw, 0, 0)) << k.Text;
        EXPECT_EQ(List_Text(c.Core.Plts_), k.Kept) << k.Text;
        EXPECT_TRUE(c.Said(f.Path + ", " + k.Line + ": \"")) << k.Text << (c.Msgs.empty() ? "" : c.Msgs[0]);
        EXPECT_TRUE(c.Said("is not a number")) << k.Text;
        EXPECT_TRUE(c.Said("  Total Time : ")) << k.Text;
    }
}

TEST(PlotRead, HostileFilesAreRefusedOrCutWithAMessage)
{
    TPlot_Core c;
    c.Core.Plts_.push_back(c.Core.Obj_New());

    // Larger than the limit (a sparse file: no disk is used).
    TTemp_File big("");
    ASSERT_EQ(truncate(big.Path.c_str(), 1LL << 30), 0);
    EXPECT_FALSE(Read_Plot_File(c.Core, big.Path, Unit_Raw, 0, 0));
    EXPECT_TRUE(c.Said("too large"));
    EXPECT_EQ(c.Core.Plts_.size(), 1u);

    // Millions of empty lines.
    TTemp_File lines(std::string(Plot_Max_Lines + 1, '\n'));
    EXPECT_FALSE(Read_Plot_File(c.Core, lines.Path, Unit_Raw, 0, 0));
    EXPECT_TRUE(c.Said("lines"));

    // A folder is not a plot file.
    EXPECT_FALSE(Read_Plot_File(c.Core, "/tmp", Unit_Raw, 0, 0));
    EXPECT_TRUE(c.Said("not a regular file"));

    // Binary data and one long line without an end: nothing to read.
    std::string junk;
    for (int i = 0; i < 1 << 20; ++i)
        junk += static_cast<char>((i * 7919) & 0xFF);
    TTemp_File bin(junk + std::string(4 << 20, '7'));
    Read_Plot_File(c.Core, bin.Path, Unit_Raw, 0, 0);

    // Coordinates far off the page flatten into a million points per line:
    // objects past the budget are left out, the small one kept.
    c.Msgs.clear();
    std::string far_text = "M0,0\nD10,0\nM0,0\n";
    for (int i = 0; i < 20; ++i)
        far_text += i % 2 ? "D0,0\n" : "D999999999,0\n";
    TTemp_File far(far_text);
    EXPECT_TRUE(Read_Plot_File(c.Core, far.Path, puMM, 0, 0));
    EXPECT_EQ(List_Text(c.Core.Plts_).size(), 1u);
    EXPECT_TRUE(c.Said("1 of 2 objects kept"));
}
