// SPDX-License-Identifier: AGPL-3.0-or-later
// The HP-GL/2 pen plotter writer.
#include "out_fixture.h"
#include "output/writer_plt_pen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace out_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The 20 lines written before the frame. With the frame's own five they make the 25 that Body()
// skips, so a line added to either part changes that number too.
const std::vector<std::string> Header{
    "IN;",         "VS32,1;",     "VS32,2;",     "VS32,3;",     "VS32,4;",     "VS32,5;",     "VS32,6;",
    "VS32,7;",     "VS32,8;",     "WU0;",        "PW0.350,1;",  "PW0.350,2;",  "PW0.350,3;",  "PW0.350,4;",
    "PW0.350,5;",  "PW0.350,6;",  "PW0.350,7;",  "PW0.350,8;",  "LT;",         "SP5;"};

class PltPen : public ::testing::Test {
protected:
    TPlot_Frame frame;
    TStrings lines;
    TPen_Table pens = Pen_Table_Default;

    // The lines after the header and the frame.
    TStrings Body() const { return TStrings(lines.begin() + 25, lines.end()); }
};

TEST_F(PltPen, HeaderFrameAndFooter)
{
    // Pairs are written vertical first, in 1016 / 72 = 14.111 dots per point. 12 mm are 34.02
    // points, so the top edge is (34.02 - 50) * 14.111 = -225.6, written -226, and the left edge
    // is -100 * 14.111 = -1411.1.
    pens.Page_W = 200;
    pens.Page_H = 100;
    TObj_List list = Make_List({});
    Write_PLT_Pen(frame, list, lines, pens);
    std::vector<std::string> expected = Header;
    // The frame leaves 12 mm at the top; (0, 0) is the page centre.
    for (const char* l : {"PU-226 -1411;", "PD-226 1411;", "PD706 1411;", "PD706 -1411;", "PD-226 -1411;", "SP0;"})
        expected.push_back(l);
    EXPECT_THAT(lines, ElementsAreArray(expected));
}

TEST_F(PltPen, PointsAreDotsFromTheCentreOfTheAreaAtTheMarkOrigin)
{
    // The centre lies at (10 + 50, 20 + 25) = (60, 45), so the move gives 0 0. The line ends 36
    // points above and 72 to the right: -508 and 1016 dots.
    frame.Reg.Origin = {10, 20};
    pens.Page_W = 100;
    pens.Page_H = 50;
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move({60, 45}), Op_Line({60, 45}, {60 + 72, 45 - 36})}));
    Write_PLT_Pen(frame, list, lines, pens);
    EXPECT_THAT(Body(), ElementsAre("LT;", "SP6;", "PU0 0;", "PD-508 1016;", "SP0;"));
}

TEST_F(PltPen, HalvesRoundToEven)
{
    pens.Dpi = 72;  // one dot per point
    TObj_List list = Make_List({});
    // 3.5 goes up to 4 but 2.5 down to 2, and the same with the signs turned; rounding halves away
    // from zero would write 3 for 2.5.
    Fill_List(list, Make_Obj({Op_Move({2.5f, 3.5f}), Op_Line({2.5f, 3.5f}, {-2.5f, -3.5f})}));
    Write_PLT_Pen(frame, list, lines, pens);
    EXPECT_THAT(Body(), ElementsAre("LT;", "SP6;", "PU4 2;", "PD-4 -2;", "SP0;"));
}

TEST_F(PltPen, PenByStrokeColour)
{
    struct Case {
        TColor color;
        const char* pen;
    };
    // The low byte of a colour is red: 0x8C00EC is (236, 0, 140). Pure red equals no pen and falls
    // to pen 0.
    for (Case c : {Case{0x201F23, "SP1;"}, Case{0x8C00EC, "SP5;"}, Case{0x000000, "SP6;"}, Case{0x0000FF, "SP0;"}}) {
        TObj_List list = Make_List({});
        Fill_List(list, Make_Obj({}, c.color));
        // Body() counts from the front, so lines left from the case before would shift it.
        lines.clear();
        Write_PLT_Pen(frame, list, lines, pens);
        // An object without operations writes only its two lines.
        EXPECT_THAT(Body(), ElementsAre("LT;", c.pen, "SP0;")) << std::hex << c.color;
    }
}

TEST_F(PltPen, CurvesWriteEverySecondFlattenedPointAndTheLast)
{
    pens.Dpi = 72;
    // With 11 points the last index, 10, is even and already written; with 12 the last, 11, is odd
    // and has to be added.
    for (int count : {11, 12}) {
        TfPt_ArrayD res;
        for (int i = 0; i < count; ++i)
            res.push_back({static_cast<float>(i), 0});
        TObj_List list = Make_List({});
        Fill_List(list, Make_Obj({Op_Curve({0, 0}, {1, 1}, {2, 1}, {3, 0}, res)}));
        lines.clear();
        Write_PLT_Pen(frame, list, lines, pens);
        std::vector<std::string> expected{"LT;", "SP6;"};
        for (int i : {0, 2, 4, 6, 8, 10})
            expected.push_back("PD0 " + std::to_string(i) + ";");
        if (count == 12)
            expected.push_back("PD0 11;");
        expected.push_back("SP0;");
        EXPECT_THAT(Body(), ElementsAreArray(expected)) << count;
    }
}

TEST_F(PltPen, CoveredEndIsPassedOverWithThePenUp)
{
    pens.Dpi = 72;
    TObj_List list = Make_List({});
    // The cover runs from 60 to the line's end. The lifted move to 100 is needed because the next
    // line starts there; without it the pen would cut slantwise from 60.
    Fill_List(list, Make_Obj({Op_Move({0, 0}), Op_Line({0, 0}, {100, 0}, 4, {60, 0}, {100, 0}),
                              Op_Line({100, 0}, {100, 50}, 1)}));
    Write_PLT_Pen(frame, list, lines, pens);
    // A wholly covered line (mark 1) is cut like any other.
    EXPECT_THAT(Body(), ElementsAre("LT;", "SP6;", "PU0 0;", "PD0 60;", "PU0 100;", "PD50 100;", "SP0;"));
}

}  // namespace
