// SPDX-License-Identifier: AGPL-3.0-or-later
// The Tajima DST stitch writer: stitch plan, records and file.
#include "core/units.h"
#include "out_fixture.h"
#include "output/writer_dst.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace out_test;
using ::testing::ElementsAre;

namespace {

std::vector<float> Xs(const TTajima_Raw_OP& g)
{
    std::vector<float> xs;
    for (const auto& p : g.Pts)
        xs.push_back(p.X);
    return xs;
}

MATCHER_P(Near, v, "") { return std::fabs(arg - v) < 1e-4; }

TEST(StitchPlan, LineStitchesNeverLongerNorLastTwoShorterThanHalf)
{
    TTajima_Raw raw;
    raw.Raw_Line({0, 0}, {25, 0}, 2.5f);
    ASSERT_EQ(raw.Ops.size(), 1u);
    EXPECT_EQ(raw.Ops[0]->Kind, 2);
    // 0 .. 20, then r = 5 (not below 3.75): 22.5, then the end.
    EXPECT_THAT(Xs(*raw.Ops[0]), ElementsAre(Near(0), Near(2.5), Near(5), Near(7.5), Near(10), Near(12.5), Near(15),
                                             Near(17.5), Near(20), Near(22.5), Near(25)));

    // 6 mm: 0, 2.5, then r = 3.5 < 3.75 is halved: 4.25, then the end. The
    // line continues the stitch group already open.
    raw.Raw_Line({30, 0}, {36, 0}, 2.5f);
    ASSERT_EQ(raw.Ops.size(), 1u);
    std::vector<float> xs = Xs(*raw.Ops[0]);
    EXPECT_THAT(std::vector<float>(xs.end() - 4, xs.end()), ElementsAre(Near(30), Near(32.5), Near(34.25), Near(36)));

    // A line no longer than a stitch adds only its end.
    raw.Raw_Line({36, 0}, {38, 0}, 2.5f);
    EXPECT_THAT(Xs(*raw.Ops[0]).back(), Near(38));
    EXPECT_EQ(Xs(*raw.Ops[0]).size(), xs.size() + 1);
}

TEST(StitchPlan, MovesJumpInStepsOfTenMillimetres)
{
    TTajima_Raw raw;
    raw.Raw_Line({0, 0}, {1, 0}, 2.5f);
    raw.Raw_Jump({0, 0}, {35, 0}, 10);
    ASSERT_EQ(raw.Ops.size(), 2u);
    EXPECT_EQ(raw.Ops[1]->Kind, 1);
    EXPECT_THAT(Xs(*raw.Ops[1]), ElementsAre(Near(10), Near(20), Near(30), Near(35)));
    // A line after a jump opens a new stitch group.
    raw.Raw_Line({35, 0}, {36, 0}, 2.5f);
    EXPECT_EQ(raw.Ops.size(), 3u);
}

TEST(StitchPlan, PointsWithinATenthOfAMillimetreAreDropped)
{
    TTajima_Raw raw;
    raw.Raw_Line({0, 0}, {2, 0}, 0.05f);
    const auto& pts = raw.Ops[0]->Pts;
    ASSERT_GT(pts.size(), 10u);
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        float gap = pts[i].X - pts[i - 1].X;
        EXPECT_GT(gap, 0.1f);
        EXPECT_LT(gap, 0.2f);
    }
}

TEST(StitchPlan, CurveStitchesAreAboutOneStitchLong)
{
    TTajima_Raw raw;
    raw.Raw_Curve({TTajima_Raw_XY{0, 0}, {0, 20}, {30, 20}, {30, 0}}, 2.5f);
    const auto& pts = raw.Ops[0]->Pts;
    ASSERT_GT(pts.size(), 10u);
    EXPECT_THAT(pts.front().X, Near(0));
    // The end, unless the last stitch came within 0.1 mm of it.
    EXPECT_LE(std::hypot(pts.back().X - 30, pts.back().Y), 0.1f);
    // Walked in tenths of a stitch: one to about 1.1 stitch lengths.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        float d = std::hypot(pts[i].X - pts[i - 1].X, pts[i].Y - pts[i - 1].Y);
        EXPECT_GE(d, 2.5f - 1e-4f);
        EXPECT_LE(d, 2.5f * 1.15f);
    }
    // A curve no longer than a stitch adds only its end.
    TTajima_Raw small;
    small.Raw_Curve({TTajima_Raw_XY{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2.5f);
    EXPECT_EQ(small.Ops[0]->Pts.size(), 1u);
}

TEST(DstRecords, BalancedTernaryEncoding)
{
    struct Case {
        TDST_Record r;
        std::array<std::uint8_t, 3> bytes;
    };
    for (Case c : {
             Case{{0, 121, 0}, {0x05, 0x05, 0x07}},   // 81 + 27 + 9 + 3 + 1
             Case{{0, -5, 0}, {0x09, 0x01, 0x03}},    // -9 + 3 + 1
             Case{{0, 0, 121}, {0xA0, 0xA0, 0x23}},
             Case{{0, 0, -121}, {0x50, 0x50, 0x13}},
             Case{{0, -121, 0}, {0x0A, 0x0A, 0x0B}},
             Case{{2, 1, -1}, {0x41, 0x00, 0x83}},    // jump
             Case{{1, 0, 0}, {0x00, 0x00, 0x43}},
             Case{{3, 50, 50}, {0x00, 0x00, 0xC3}},   // colour change: no move
             Case{{4, 50, 50}, {0x00, 0x00, 0xF3}},   // end
             Case{{7, 50, 50}, {0x00, 0x00, 0x00}},
         }) {
        EXPECT_EQ(TDST_Doc::DST_Encode(c.r), c.bytes) << int(c.r.Kind) << " " << c.r.DX << "," << c.r.DY;
    }
}

// Decodes a record back, for checking that every step is held exactly.
std::pair<int, int> Decode(const std::array<std::uint8_t, 3>& b)
{
    auto bit = [&](int byte, int mask) { return (b[byte] & mask) ? 1 : 0; };
    int x = bit(0, 1) - bit(0, 2) + 9 * (bit(0, 4) - bit(0, 8)) + 3 * (bit(1, 1) - bit(1, 2)) +
            27 * (bit(1, 4) - bit(1, 8)) + 81 * (bit(2, 4) - bit(2, 8));
    int y = bit(0, 0x80) - bit(0, 0x40) + 9 * (bit(0, 0x20) - bit(0, 0x10)) + 3 * (bit(1, 0x80) - bit(1, 0x40)) +
            27 * (bit(1, 0x20) - bit(1, 0x10)) + 81 * (bit(2, 0x20) - bit(2, 0x10));
    return {x, y};
}

TEST(DstRecords, EveryStepUpToOneTwentyOneIsExact)
{
    for (int v = -121; v <= 121; ++v) {
        auto xy = Decode(TDST_Doc::DST_Encode({0, v, -v}));
        ASSERT_EQ(xy, std::make_pair(v, -v)) << v;
    }
}

TEST(DstRecords, PositionFollowsTheRoundedSteps)
{
    TDST_Doc doc;
    for (int k = 1; k <= 100; ++k)
        doc.DST_Add(0, 0.33 * k, -0.33 * k);
    int sx = 0, sy = 0;
    for (const auto& r : doc.Records) {
        sx += r.DX;
        sy += r.DY;
    }
    // No drift: the records add up to the rounded end point; y turns upward.
    EXPECT_EQ(sx, 330);
    EXPECT_EQ(sy, 330);
    EXPECT_NEAR(doc.Cur_X, 33.0, 1e-9);
}

TEST(DstRecords, LongStepsAreSplitIntoRecordsOfTheSameKind)
{
    TDST_Doc doc;
    doc.DST_Add(0, 31, -12.5);  // 310 and 125 units
    ASSERT_EQ(doc.Records.size(), 3u);
    int sx = 0, sy = 0;
    for (const auto& r : doc.Records) {
        EXPECT_EQ(r.Kind, 0);
        EXPECT_LE(std::abs(r.DX), 121);
        EXPECT_LE(std::abs(r.DY), 121);
        sx += r.DX;
        sy += r.DY;
    }
    EXPECT_EQ(sx, 310);
    EXPECT_EQ(sy, 125);
    doc.DST_Add(2, 31, 0);  // back up by 125: two jumps
    ASSERT_EQ(doc.Records.size(), 5u);
    EXPECT_EQ(doc.Records[3].Kind, 2);
    EXPECT_EQ(doc.Records[3].DY + doc.Records[4].DY, -125);
    doc.DST_Add(0, 31, 12);  // a step that fits stays one record
    EXPECT_EQ(doc.Records.size(), 6u);
}

TEST(DstFile, LabelIsTheFirstSixteenCharactersOfTheName)
{
    EXPECT_EQ(DST_Label("/jobs/Card_KissCut_2.5mm.dst"), "Card_KissCut_2.5");
    EXPECT_EQ(DST_Label("card.dst"), "card            ");
    EXPECT_EQ(DST_Label("C:\\jobs\\a.b.dst"), "a.b             ");
    EXPECT_EQ(DST_Label("/jobs/d\xC3\xA9.dst"), "d__             ");
    // Bytes that end a header field or the header cannot come from the name.
    EXPECT_EQ(DST_Label("/jobs/a\rb\x1A\n.dst"), "a_b__           ");
}

std::string Bytes3(const std::array<std::uint8_t, 3>& a)
{
    return std::string(a.begin(), a.end());
}

class RenderStitch : public ::testing::Test {
protected:
    TTemp_Dir dir;
    TStrings plan;
    TError error;
    const float page = Mm_To_Pt(100);

    static TfPt Mm(float x, float y) { return {Mm_To_Pt(x), Mm_To_Pt(y)}; }
};

TEST_F(RenderStitch, CentredLedInFromThePageCentre)
{
    TObj_List list = Make_List({});
    // Led to the first object by a jump that the trim drops again.
    Fill_List(list, Make_Obj({Op_Move(Mm(10, 10)), Op_Line(Mm(10, 10), Mm(20, 10))}));
    const std::string file = dir.File("stitch.dst");
    ASSERT_FALSE(error = Render_Stitch(list, file, page, page, 2.5f, &plan)) << error.Message;

    EXPECT_THAT(plan, ElementsAre("Move", "  -7.07,-7.07", "  -14.14,-14.14", "  -21.21,-21.21", "  -28.28,-28.28",
                                  "  -35.36,-35.36", "  -40.00,-40.00", "Line", "  -40.00,-40.00", "  -37.50,-40.00",
                                  "  -35.00,-40.00", "  -32.50,-40.00", "  -30.00,-40.00", "Open"));

    const std::string bytes = Read_All(file);
    ASSERT_EQ(bytes.size(), 512u + 3 * 11 + 3);
    std::string header = bytes.substr(0, 128);
    EXPECT_EQ(header, std::string("LA:stitch          \rST:0000011\rCO:000\r+X:00000\r-X:-0400\r+Y:00400\r-Y:-0000\r"
                                  "AX:+00000\rAY:+00000\rMX:+00000\rMY:+00000\rPD:******\r\x1A   "));
    EXPECT_EQ(bytes.substr(128, 384), std::string(384, ' '));
    // Six jumps down-left of 7.1 mm, one stitch in place, four of 2.5 mm.
    auto rec = [&](int i) { return bytes.substr(512 + 3 * static_cast<size_t>(i), 3); };
    EXPECT_EQ(rec(0), Bytes3(TDST_Doc::DST_Encode({2, -71, 71})));
    EXPECT_EQ(rec(6), std::string("\x00\x00\x03", 3));
    EXPECT_EQ(rec(7), Bytes3(TDST_Doc::DST_Encode({0, 25, 0})));
    EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\x00\x00\xF3", 3));
}

TEST_F(RenderStitch, ClosedLastObjectIsReportedClosed)
{
    TObj_List list = Make_List({});
    Fill_List(list, Make_Polygon({Mm(10, 10), Mm(20, 10), Mm(20, 20)}));
    ASSERT_FALSE(error = Render_Stitch(list, dir.File("c.dst"), page, page, 2.5f, &plan)) << error.Message;
    EXPECT_EQ(plan.back(), "Close");
}

TEST_F(RenderStitch, MovesOnlyGiveJumpsFromTheCentreToTheCorner)
{
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move(Mm(50, 50))}));
    const std::string file = dir.File("jumps.dst");
    ASSERT_FALSE(error = Render_Stitch(list, file, page, page, 2.5f, &plan)) << error.Message;
    // Lead-in to (-50, -50), then the page's move shifted to (0, 0).
    EXPECT_EQ(plan[0], "Move");
    EXPECT_EQ(plan[8], "  -50.00,-50.00");
    const std::string bytes = Read_All(file);
    for (size_t i = 512; i + 3 < bytes.size(); i += 3)
        EXPECT_EQ(static_cast<unsigned char>(bytes[i + 2]) & 0x80, 0x80) << "record " << (i - 512) / 3;
}

TEST_F(RenderStitch, TooShortStitchIsRefusedWithoutAFile)
{
    TObj_List list = Make_List({});
    Fill_List(list, Make_Obj({Op_Move(Mm(10, 10)), Op_Line(Mm(10, 10), Mm(900, 10))}));
    const std::string file = dir.File("none.dst");
    for (float len : {0.0f, -1.0f, 0.001f, std::nanf("")}) {
        error = Render_Stitch(list, file, page, page, len, &plan);
        EXPECT_EQ(error.Kind, TError_Kind::Bad_Setting);
        EXPECT_THAT(error.Message, ::testing::HasSubstr("Stitch length"));
    }
    EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
