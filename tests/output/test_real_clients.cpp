// SPDX-License-Identifier: AGPL-3.0-or-later
// The bundled example written as plotter files and read by a real HP-GL
// reader (hp2xx): every instruction understood, and the drawing where the
// page objects are.
#include "core/page_loader.h"
#include "out_fixture.h"
#include "output/save_plot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>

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

}  // namespace
