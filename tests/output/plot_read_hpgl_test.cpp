// SPDX-License-Identifier: AGPL-3.0-or-later
// Plot files of other programs in the common HP-GL forms, read for the
// overlay: each small file against the objects and extent it draws.
#include "plot_read_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Feeds small HP-GL texts to the plot reader and compares the number of objects and their bounding
// box with each row's values. The texts are split into lines and read with Unit_Raw and mode 0, so
// the expected boxes are in the file's own numbers. A separate test covers a malformed number,
// where reading stops early.
struct THpgl_Case {
    const char* Name;
    const char* Text;
    std::size_t Objects;
    TfRect Extent;  // file units, over every point of every object
};

// Starts from an inverted box so that the first point sets all four edges; an empty list returns
// that box, which matches no row.
TfRect Extent_Of(const TObj_List& list)
{
    TfRect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (const auto& obj : list)
        for (const TPath_Op& op : obj->Ops) {
            // Takes where the operation ends: Pt[1] for a move or line, Pt[3] for a curve, whose
            // control points may lie outside the drawing.
            const TfPt p = op.Pt[op.Kind == okMove ? 1 : (op.Kind == okLine ? 1 : 3)];
            r = {std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X), std::max(r.Bottom, p.Y)};
        }
    return r;
}

// In "scaled", SC maps 0..10 onto the IP corners, so 10,10 lands on 1000,2000. In "relative",
// offsets add up from 10,10 to 110,10 and then 110,60.
const THpgl_Case Cases[] = {
    {"absolute_runs", "IN;SP1;PU100,100;PD200,100,200,300,100,300,100,100;PU;SP0;PG;", 1, {100, 100, 200, 300}},
    {"pa_then_pen_moves", "IN;PA;PU0,0;PD;PA50,0,50,40;PU;PA500,500;PD;PA600,500;", 2, {0, 0, 600, 500}},
    {"relative", "IN;PU10,10;PR;PD100,0,0,50,-100,0,0,-50;", 1, {10, 10, 110, 60}},
    {"relative_pen_up", "IN;PR;PU10,10;PD5,0;PU100,0;PD0,5;", 2, {10, 10, 115, 15}},
    {"no_separators", "IN;PU0,0PD40,0,40,40PU80,80PD90,80;", 2, {0, 0, 90, 80}},
    {"blanks", "IN;PU 0 0;PD 10 0 10 10;", 1, {0, 0, 10, 10}},
    {"line_types_ignored", "IN;LT2,4;PU0,0;LT;PD25,25;", 1, {0, 0, 25, 25}},
    {"pen_down_after_in", "IN;PD10,0,10,10;", 1, {0, 0, 10, 10}},
    {"scaled", "IN;IP0,0,1000,2000;SC0,10,0,10;PU0,0;PD10,10;", 1, {0, 0, 1000, 2000}},
    {"scaled_relative", "IN;IP0,0,1000,1000;SC0,100,0,100;PU50,50;PR;PD10,0;", 1, {500, 500, 600, 500}},
    {"scale_off_again", "IN;IP0,0,1000,1000;SC0,10,0,10;SC;PU0,0;PD10,10;", 1, {0, 0, 10, 10}},
    {"label_text_skipped", "IN;PU0,0;PD5,5;LBPD99,99;PU5,5;PD6,6;", 2, {0, 0, 6, 6}},
    {"several_pen_up_points", "IN;PU0,0,70,70;PD80,70;", 1, {70, 70, 80, 70}},
    // The file's last instruction without its ";" is drawn too, also when
    // a line break or blank lines follow it.
    {"last_without_separator", "IN;PU0,0;PD30,0,30,20", 1, {0, 0, 30, 20}},
    {"last_without_separator_then_lines", "IN;PU0,0;\nPD30,0,30,20\n\n", 1, {0, 0, 30, 20}},
};

class HpglOverlay : public ::testing::TestWithParam<THpgl_Case> {};

TEST_P(HpglOverlay, ReadsTheDrawing)
{
    TPlot_Core c;
    TObj_List list;
    Read_Plot_Lines(c.Core, Lines_Of(GetParam().Text), Unit_Raw, list, 0);
    EXPECT_EQ(list.size(), GetParam().Objects) << testing::PrintToString(List_Text(list));
    EXPECT_EQ(Extent_Of(list), GetParam().Extent) << testing::PrintToString(List_Text(list));
}

// Name becomes part of the gtest test name, so it must be unique and use just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Forms, HpglOverlay, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(HpglOverlay, BadNumberStopsWithItsLine)
{
    TPlot_Core c;
    TObj_List list;
    // The bad pair draws nothing and PD9,9 is not reached, but the line drawn before it is kept.
    Read_Plot_Lines(c.Core, Lines_Of("IN;PU0,0;PD5,5;\nPD7,1.2.3;PD9,9;\n"), Unit_Raw, list, 0);
    EXPECT_EQ(List_Text(list), (std::vector<std::string>{"M0,0 L5,5"}));
    EXPECT_TRUE(c.Said("line 2: \"1.2.3\" is not a number")) << testing::PrintToString(c.Msgs);
}

}  // namespace
