// SPDX-License-Identifier: AGPL-3.0-or-later
// The bundled example written as plotter files and read by a real HP-GL
// reader (hp2xx): every instruction understood, the drawing where the page
// objects are, and every object drawn with the pen its colour selects.
#include "convert/page_loader.h"
#include "out_fixture.h"
#include "output/save_plot.h"
#include "output/writer_plt_pen.h"
#include "support/pdf_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>
#include <set>

using namespace out_test;
using ::testing::HasSubstr;

namespace {

struct TExtent {
    double X0 = std::numeric_limits<double>::max(), Y0 = X0;
    double X1 = -X0, Y1 = -X0;
    void Add(double x, double y)
    {
        X0 = std::min(X0, x);
        X1 = std::max(X1, x);
        Y0 = std::min(Y0, y);
        Y1 = std::max(Y1, y);
    }
};

// What hp2xx says of a file: the instruction counters and the range of all
// coordinates it met.
struct THp2xx_Report {
    std::string Text;
    int Ignored = -1, Unexpected = -1;
    TExtent Range;
};

THp2xx_Report Run_Hp2xx(const std::string& file, const std::string& svg)
{
    THp2xx_Report r;
    r.Text = Run_Command("hp2xx -m svg -f '" + svg + "' '" + file + "'");
    std::smatch m;
    if (std::regex_search(r.Text, m, std::regex(R"(command\(s\) ignored:\s*(\d+))")))
        r.Ignored = std::stoi(m[1]);
    if (std::regex_search(r.Text, m, std::regex(R"(Unexpected event\(s\):\s*(\d+))")))
        r.Unexpected = std::stoi(m[1]);
    if (std::regex_search(r.Text, m,
                          std::regex(R"(Coordinate range: \((-?[\d.]+), (-?[\d.]+)\) \.\.\. \((-?[\d.]+), (-?[\d.]+)\))"))) {
        r.Range.Add(std::stod(m[1]), std::stod(m[2]));
        r.Range.Add(std::stod(m[3]), std::stod(m[4]));
    }
    return r;
}

class RealClients : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TTemp_Dir dir;

    void SetUp() override
    {
        if (Run_Command("command -v hp2xx").find("hp2xx") == std::string::npos)
            GTEST_SKIP() << "hp2xx is not installed";
        const std::string card = Test_Data("../../examples/card.pdf");
        ASSERT_TRUE(Load_Doc(core, card, nullptr, true)) << card;
        ASSERT_FALSE(core.ObjHs_.empty());
    }

    // Plotter units per point of the presets.
    static constexpr double Dots = 1016.0 / 72;
};

void Expect_Extent(const TExtent& got, const TExtent& want, double tol)
{
    ASSERT_LT(got.X0, got.X1);
    ASSERT_LT(got.Y0, got.Y1);
    EXPECT_NEAR(got.X0, want.X0, tol);
    EXPECT_NEAR(got.X1, want.X1, tol);
    EXPECT_NEAR(got.Y0, want.Y0, tol);
    EXPECT_NEAR(got.Y1, want.Y1, tol);
}

TEST_F(RealClients, PenPlotterFileIsReadWhole)
{
    const std::string plt = dir.File("card_plot.plt");
    ASSERT_TRUE(Save_Plot(core, ofPLT_Pen, plt, 0, 0.05f, pu1016));
    THp2xx_Report r = Run_Hp2xx(plt, dir.File("pen.svg"));
    EXPECT_EQ(r.Ignored, 0) << r.Text;
    EXPECT_EQ(r.Unexpected, 0) << r.Text;

    // The frame and the objects, vertical first, from the centre of the
    // page area at the mark origin.
    const TfPt o = core.Reg.Origin, page = core.Page_Size;
    TExtent want;
    auto Add = [&](double x, double y) {
        want.Add((y - o.Y - page.Y / 2) * Dots, (x - o.X - page.X / 2) * Dots);
    };
    Add(0, Mm_To_Pt(12));
    Add(page.X, page.Y);
    for (const TObj_List* list : {&core.ObjHs_, &core.ObjFs_})
        for (const auto& obj : *list) {
            Add(obj->Box.Left, obj->Box.Top);
            Add(obj->Box.Right, obj->Box.Bottom);
        }
    Expect_Extent(r.Range, want, 1.0);
}

TEST_F(RealClients, MergedRunFileIsReadWhole)
{
    const std::string plt = dir.File("card_plot.plt");
    ASSERT_TRUE(Save_Plot(core, ofPLT_Tarvex, plt, 0, 0.05f, pu1016));
    THp2xx_Report r = Run_Hp2xx(plt, dir.File("merged.svg"));
    EXPECT_EQ(r.Ignored, 0) << r.Text;
    EXPECT_EQ(r.Unexpected, 0) << r.Text;

    // The marks and both cut layers, y turned up; curves are cut into
    // pieces, so their extremes may fall a little inside the boxes.
    TExtent want;
    for (const TObj_List* list : {&core.Regs_, &core.ObjHs_, &core.ObjFs_})
        for (const auto& obj : *list) {
            want.Add(obj->Box.Left * Dots, -obj->Box.Bottom * Dots);
            want.Add(obj->Box.Right * Dots, -obj->Box.Top * Dots);
        }
    Expect_Extent(r.Range, want, 0.25 * Dots);
}

// One path of hp2xx's SVG drawing: its stroke colour and its vertices.
struct TSvg_Path {
    std::string Stroke;
    std::vector<std::pair<double, double>> Pts;
};

std::vector<TSvg_Path> Svg_Paths(const std::string& svg)
{
    std::vector<TSvg_Path> paths;
    const std::regex item(R"re(stroke:(rgb\([0-9,]+\))|<path d="([^"]*)")re");
    const std::regex pair(R"((-?[\d.]+),\s*(-?[\d.]+))");
    std::string stroke;
    for (std::sregex_iterator it(svg.begin(), svg.end(), item), end; it != end; ++it) {
        if ((*it)[1].matched) {
            stroke = (*it)[1];
            continue;
        }
        TSvg_Path p{stroke, {}};
        const std::string d = (*it)[2];
        for (std::sregex_iterator q(d.begin(), d.end(), pair); q != end; ++q)
            p.Pts.emplace_back(std::stod((*q)[1]), std::stod((*q)[2]));
        paths.push_back(std::move(p));
    }
    return paths;
}

// hp2xx draws pen 0 in the paper's colour: a line that is not there.
const std::string Pen0_Stroke = "rgb(255,255,255)";

// Plotter dots of the pen writer (vertical first) placed on hp2xx's drawing:
// each axis is scaled and shifted as the frame shows, whose corners are
// known in both.
class TSvg_Map {
public:
    TSvg_Map(const TPDF_PathCore& core, const TSvg_Path& frame) : Core_(core)
    {
        const TfPt a = Dots({0, Mm_To_Pt(12)}), b = Dots({core.Page_Size.X, core.Page_Size.Y});
        const auto& pa = frame.Pts.at(0);
        const auto& pb = frame.Pts.at(2);
        Ax_ = (pb.first - pa.first) / (b.X - a.X);
        Bx_ = pa.first - Ax_ * a.X;
        Ay_ = (pb.second - pa.second) / (b.Y - a.Y);
        By_ = pa.second - Ay_ * a.Y;
    }
    // The written pair of a page point, as numbers.
    TfPt Dots(TfPt p) const
    {
        const TfPt o = Core_.Reg.Origin, page = Core_.Page_Size;
        const double k = 1016.0 / 72;
        return {static_cast<float>(std::nearbyint((p.Y - o.Y - page.Y / 2) * k)),
                static_cast<float>(std::nearbyint((p.X - o.X - page.X / 2) * k))};
    }
    // The strokes of the paths that have the page point p as a vertex.
    std::set<std::string> Strokes_At(const std::vector<TSvg_Path>& paths, TfPt p) const
    {
        const TfPt d = Dots(p);
        const double x = Ax_ * d.X + Bx_, y = Ay_ * d.Y + By_;
        const double tol = 1.5 * std::max(std::fabs(Ax_), std::fabs(Ay_));
        std::set<std::string> strokes;
        for (const TSvg_Path& path : paths)
            for (const auto& [px, py] : path.Pts)
                if (std::fabs(px - x) <= tol && std::fabs(py - y) <= tol)
                    strokes.insert(path.Stroke);
        return strokes;
    }

private:
    const TPDF_PathCore& Core_;
    double Ax_ = 1, Bx_ = 0, Ay_ = 1, By_ = 0;
};

// The points an object's pen goes down on: its start, the ends of its
// lines (a line covered at its end is lifted there) and of its curves.
std::vector<TfPt> Drawn_Points(const TPath_Obj& obj)
{
    std::vector<TfPt> pts;
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind == okMove || (op.Kind == okLine && op.Line_Mark < 4))
            pts.push_back(op.Pt[1]);
        else if (op.Kind == okCurve)
            pts.push_back(op.Pt[3]);
    }
    return pts;
}

// The pen line after each "LT;" of a pen plotter file: the frame's, then
// one per object.
std::vector<std::string> Pen_Lines(const std::string& plt)
{
    std::vector<std::string> pens;
    std::istringstream in(plt);
    bool after_lt = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (after_lt)
            pens.push_back(line);
        after_lt = line == "LT;";
    }
    return pens;
}

// A page whose cut strokes take colours of the pen table: pens 1, 2 and 6
// (black) on the half cut, pen 3 on the full cut, with marks at the corners.
std::string Pen_Page(const std::string& path)
{
    TPDF_Fixture pdf;
    const int marks = pdf.Add_Layer("blackmark");
    const int kiss = pdf.Add_Layer("KissCut");
    const int flex = pdf.Add_Layer("FlexCut");
    TFix_Content c;
    c.Layer(marks).Fill_Rgb(0, 0, 0);
    for (auto [x, y] : {std::pair{10.f, 10.f}, {380.f, 10.f}, {10.f, 280.f}, {380.f, 280.f}})
        c.Rect(x, y, 10, 10).Fill();
    auto Rgb = [](int v) { return v / 255.f; };
    c.End().Layer(kiss);
    c.Stroke_Rgb(Rgb(35), Rgb(31), Rgb(32)).Rect(60, 80, 60, 40).Stroke();
    c.Stroke_Rgb(Rgb(3), Rgb(167), Rgb(115)).Move(150, 80).Curve(150, 140, 230, 140, 230, 80).Line(190, 60).Stroke();
    c.Stroke_Rgb(0, 0, 0).Rect(260, 150, 50, 50).Stroke();
    c.End().Layer(flex);
    c.Stroke_Rgb(Rgb(189), Rgb(12), Rgb(141)).Rect(40, 40, 320, 220).Stroke();
    c.End();
    pdf.Add_Page(400, 300).Contents.push_back(c.Str());
    EXPECT_TRUE(pdf.Save(path));
    return path;
}

bool In_Pen_Table(TColor c)
{
    const auto& pens = Pen_Table_Default.Pen_Color;
    return std::find(pens.begin(), pens.end(), c) != pens.end();
}

class RealPens : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TTemp_Dir dir;
    std::string Plt, Svg;

    void SetUp() override
    {
        if (Run_Command("command -v hp2xx").find("hp2xx") == std::string::npos)
            GTEST_SKIP() << "hp2xx is not installed";
    }
    // Loads the page, writes it for the pen plotter and has hp2xx draw it.
    void Draw(const std::string& pdf)
    {
        ASSERT_TRUE(Load_Doc(core, pdf, nullptr, true)) << pdf;
        ASSERT_FALSE(core.ObjHs_.empty());
        ASSERT_FALSE(core.ObjFs_.empty());
        Plt = dir.File("page.plt");
        ASSERT_TRUE(Save_Plot(core, ofPLT_Pen, Plt, 0, 0.05f, pu1016));
        const std::string svg = dir.File("page.svg");
        THp2xx_Report r = Run_Hp2xx(Plt, svg);
        EXPECT_EQ(r.Ignored, 0) << r.Text;
        Svg = Read_All(svg);
    }
};

TEST_F(RealPens, ObjectsInTableColoursAreDrawnWithTheirPens)
{
    Draw(Pen_Page(dir.File("pens.pdf")));
    const std::vector<TSvg_Path> paths = Svg_Paths(Svg);
    ASSERT_FALSE(paths.empty()) << Svg;
    const TSvg_Map map(core, paths.front());  // the frame comes first
    EXPECT_EQ(core.ObjHs_.size() + core.ObjFs_.size(), 4u);
    for (const TObj_List* list : {&core.ObjHs_, &core.ObjFs_})
        for (const auto& obj : *list) {
            ASSERT_TRUE(In_Pen_Table(obj->Stroke_Color)) << std::hex << obj->Stroke_Color;
            const std::vector<TfPt> pts = Drawn_Points(*obj);
            EXPECT_GE(pts.size(), 3u);
            for (TfPt p : pts) {
                std::set<std::string> strokes = map.Strokes_At(paths, p);
                strokes.erase(Pen0_Stroke);
                EXPECT_FALSE(strokes.empty()) << p.X << ", " << p.Y << " is drawn with no pen";
            }
        }
    const std::vector<std::string> pens = Pen_Lines(Read_All(Plt));
    EXPECT_EQ(std::count(pens.begin(), pens.end(), "SP0;"), 0);
}

// The example's red and blue strokes are not in the table: every object
// gets pen 0, which puts the pen away, and hp2xx draws nothing of them but
// the frame. Kept as a test so that a change of the pen table shows here.
TEST_F(RealPens, ObjectsInOtherColoursGetPenZero)
{
    Draw(Test_Data("../../examples/card.pdf"));
    std::vector<std::string> want{"SP5;"};
    want.insert(want.end(), core.ObjHs_.size(), "SP0;");
    want.push_back("SP5;");
    want.insert(want.end(), core.ObjFs_.size(), "SP0;");
    EXPECT_EQ(Pen_Lines(Read_All(Plt)), want);

    const std::vector<TSvg_Path> paths = Svg_Paths(Svg);
    ASSERT_FALSE(paths.empty()) << Svg;
    const TSvg_Map map(core, paths.front());
    for (const TObj_List* list : {&core.ObjHs_, &core.ObjFs_})
        for (const auto& obj : *list)
            for (TfPt p : Drawn_Points(*obj))
                EXPECT_EQ(map.Strokes_At(paths, p), std::set<std::string>{Pen0_Stroke}) << p.X << ", " << p.Y;
}

}  // namespace

namespace {

// The example's kiss cut is pure red, in no pen of the table. With the
// nearest pen it is drawn with pen 5 (236, 0, 140: the nearest in RGB);
// without, pen 0 draws nothing (ObjectsInOtherColoursGetPenZero).
TEST_F(RealPens, PureRedKissCutTakesTheNearestPen)
{
    core.Cutter.Nearest_Pen = true;
    Draw(Test_Data("../../examples/card.pdf"));
    for (const auto& obj : core.ObjHs_)
        ASSERT_EQ(obj->Stroke_Color, 0x0000FFu);
    const std::vector<std::string> pens = Pen_Lines(Read_All(Plt));
    EXPECT_EQ(std::count(pens.begin(), pens.end(), "SP0;"), 0);
    EXPECT_EQ(std::count(pens.begin(), pens.end(), "SP5;"), 2 + static_cast<long>(core.ObjHs_.size()));

    const std::vector<TSvg_Path> paths = Svg_Paths(Svg);
    ASSERT_FALSE(paths.empty()) << Svg;
    const TSvg_Map map(core, paths.front());
    for (const auto& obj : core.ObjHs_)
        for (TfPt p : Drawn_Points(*obj)) {
            std::set<std::string> strokes = map.Strokes_At(paths, p);
            strokes.erase(Pen0_Stroke);
            EXPECT_FALSE(strokes.empty()) << p.X << ", " << p.Y << " is drawn with no pen";
        }
}

struct TNear_Case {
    TColor Color;
    bool Nearest;
    int Pen;
};

TEST(PenOf, ExactThenNearestByRgbDistance)
{
    TPen_Table pens = Pen_Table_Default;
    const TNear_Case cases[] = {
        {0x000000, false, 6},  // exact: the first of the equal pens
        {0x0000FF, false, 0},  // pure red, no exact pen
        {0x0000FF, true, 5},   // nearest: (236, 0, 140)
        {0x010101, true, 6},   // next to black
        {0x74A601, true, 4},   // one step off pen 4
        {0xFFFFFF, true, 3},   // white: pen 3 (189, 12, 141) is the least far
    };
    for (const TNear_Case& c : cases) {
        pens.Nearest = c.Nearest;
        EXPECT_EQ(Pen_Of(pens, c.Color), c.Pen) << std::hex << c.Color;
    }
}

}  // namespace
