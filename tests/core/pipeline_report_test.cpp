// SPDX-License-Identifier: AGPL-3.0-or-later
// The measuring step and the statistics text of a report.
#include "convert/pipeline.h"

#include "core/units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first merged objects get a Merge_Count of 2, the rest keep the default. The value is above 1
// so that a test can tell a count of objects from a sum of merges.
TObj_List Plain_Objs(int n, int merged = 0)
{
    TObj_List list;
    for (int i = 0; i < n; ++i) {
        list.push_back(std::make_unique<TPath_Obj>());
        if (i < merged)
            list.back()->Merge_Count = 2;
    }
    return list;
}

// A report as the measuring step leaves it before the text: sums in points.
TReport Sums_In_Points(float obj_mm, float move_mm, float x_mm, float y_mm)
{
    TReport r;
    r.Obj_Len = Mm_To_Pt(obj_mm);
    r.Move_Len = Mm_To_Pt(move_mm);
    r.Move_X = Mm_To_Pt(x_mm);
    r.Move_Y = Mm_To_Pt(y_mm);
    return r;
}

// Format_Report converts the sums in place, so the fields hold points before the call and
// millimetres after it. The total is 1234.4 + 345.6 = 1580 mm, the efficiency 1234.4 / 1580 =
// 78.13 % and the time 1580 / 72 = 21.94 s. In the text the lengths are rounded (345.6 gives 346),
// while the seconds are cut off (21.94 gives 21).
TEST(Format_Report, SummaryOfTheWorkedExample)
{
    TObj_List objs = Plain_Objs(12);
    TReport r = Sums_In_Points(1234.4f, 345.6f, 200.2f, 250.3f);
    Format_Report(objs, r);
    EXPECT_EQ(r.Summary,
              "Objs #12, Obj Len:1234mm, Move Len: 346mm(X: 200mm,Y: 250mm), Efficiency:78%, Est. Print Time:21[s]");
    EXPECT_EQ(r.Obj_Count, 12);
    EXPECT_NEAR(r.Obj_Len, 1234.4f, 0.01f);
    EXPECT_NEAR(r.Total_Len, 1580.0f, 0.01f);
    EXPECT_NEAR(r.Efficiency, 78.13f, 0.01f);
    EXPECT_NEAR(r.Print_Time, 21.94f, 0.01f);
    EXPECT_EQ(r.Line_Opt_Count, 0);
}

TEST(Format_Report, MergedObjectsAppendedWithoutSeparator)
{
    TObj_List objs = Plain_Objs(3, 1);
    TReport r = Sums_In_Points(10, 10, 5, 5);
    Format_Report(objs, r);
    // One object was merged into, twice; the report counts the object and not the merges.
    EXPECT_EQ(r.Line_Opt_Count, 1);
    // The 25 characters are "[s]" plus the 22 of the appended text. The size check keeps the
    // subtraction below from wrapping around on a short summary.
    ASSERT_GE(r.Summary.size(), 25u);
    EXPECT_EQ(r.Summary.substr(r.Summary.size() - 25), "[s]Line Optimized Objs #1");
}

// With a total length of 0 the efficiency would be 0 / 0, so it has to come out as a plain 0. The
// text also shows that lengths are padded to four characters.
TEST(Format_Report, NothingToMeasureGivesZeroEfficiency)
{
    TObj_List objs;
    TReport r;
    Format_Report(objs, r);
    EXPECT_EQ(r.Efficiency, 0);
    EXPECT_EQ(r.Summary,
              "Objs #0, Obj Len:   0mm, Move Len:   0mm(X:   0mm,Y:   0mm), Efficiency:0%, Est. Print Time:0[s]");
}

TEST(Format_Report, WideNumbersAreNotCut)
{
    TObj_List objs = Plain_Objs(1);
    TReport r = Sums_In_Points(123456, 0, 0, 0);
    Format_Report(objs, r);
    EXPECT_EQ(r.Summary.substr(0, 27), "Objs #1, Obj Len:123456mm, ");
    // Seconds beyond the int range still come out as a whole number.
    TReport huge = Sums_In_Points(1e12f, 0, 0, 0);
    Format_Report(objs, huge);
    EXPECT_NE(huge.Summary.find("Est. Print Time:13888"), std::string::npos) << huge.Summary;
}

class Build_Objs_Test : public ::testing::Test {
protected:
    TPDF_PathCore core;
    TObj_List list;
    std::vector<std::string> msgs;

    void SetUp() override
    {
        core.OnDebug = [this](TMsg_Code, const std::string& m) { msgs.push_back(m); };
    }

    // An open polyline through the given points.
    void Add_Polyline(std::initializer_list<TfPt> pts)
    {
        auto obj = core.Obj_New();
        TfPt c{};
        bool first = true;
        for (TfPt p : pts) {
            // The first point becomes the move and the others lines with tolerance 0, so nothing
            // merges and the operation at index i ends at point i.
            if (first)
                core.Obj_Move_To(obj.get(), c, c, p);
            else
                core.Obj_Line_To(obj.get(), c, c, 0, p);
            first = false;
        }
        list.push_back(std::move(obj));
    }
};

// Travel runs from the origin to the first start and then from each end to the next start: 10 up,
// 40 up, 30 to the left. That gives 30 in X, 50 in Y and 80 in all. The way back to the origin is
// not counted.
TEST_F(Build_Objs_Test, TravelStartsAtRegistrationOrigin)
{
    core.Reg.Origin = {10, 10};
    Add_Polyline({{10, 20}, {40, 20}});   // 30 pt cut, 10 pt travel in y
    Add_Polyline({{40, 60}, {40, 100}});  // 40 pt cut, 40 pt travel in y
    Add_Polyline({{10, 100}, {10, 110}}); // 10 pt cut, 30 pt travel in x
    TReport r;
    Build_Objs(core, list, r, 0.2f);

    EXPECT_NEAR(r.Obj_Len, Pt_To_Mm(80), 1e-3);
    EXPECT_NEAR(r.Move_X, Pt_To_Mm(30), 1e-3);
    EXPECT_NEAR(r.Move_Y, Pt_To_Mm(50), 1e-3);
    EXPECT_NEAR(r.Move_Len, Pt_To_Mm(80), 1e-3);
    EXPECT_EQ(r.Obj_Count, 3);
    ASSERT_EQ(msgs.size(), 1u);
    // Finding the text at position 0 is a test for a prefix. The measured time in between varies,
    // so just the start and the end are compared.
    EXPECT_EQ(msgs[0].rfind("  Build Objs [unit:0.20mm] (", 0), 0u) << msgs[0];
    EXPECT_EQ(msgs[0].substr(msgs[0].size() - 4), " ms)");
}

TEST_F(Build_Objs_Test, CoveredLinePartsCountAsTravel)
{
    Add_Polyline({{0, 0}, {100, 0}, {100, 50}});
    // Index 2 is the line from {100, 0} to {100, 50}, as the move has index 0. Its 50 points pass
    // from the cut length to the travel, all of it in Y.
    list[0]->Ops[2].Line_Mark = 1;  // the whole second line lies on another
    TReport r;
    Build_Objs(core, list, r, 0.2f);
    EXPECT_NEAR(r.Obj_Len, Pt_To_Mm(100), 1e-3);
    EXPECT_NEAR(r.Move_Len, Pt_To_Mm(50), 1e-3);
    EXPECT_EQ(r.Move_X, 0);
}

TEST_F(Build_Objs_Test, ResolutionFormatsWithTwoDecimals)
{
    TReport r;
    // The nearest float to 1.005 lies slightly below it, so two decimals give 1.00 and not 1.01.
    // The list is empty, and the message is still sent.
    Build_Objs(core, list, r, 1.005f);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].rfind("  Build Objs [unit:1.00mm] (", 0), 0u) << msgs[0];
    EXPECT_EQ(r.Obj_Count, 0);
}

}  // namespace
