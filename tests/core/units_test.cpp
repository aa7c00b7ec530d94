// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TUnit_Case {
    TPlot_Unit Code;
    int Dpi;
    double Pt_Factor;  // points to units
    double Size_Mm;    // one unit in millimetres
};

const TUnit_Case kUnit_Cases[] = {
    {puMM, 1016, 0.35277777777777777777, 1},
    {puPt, 72, 0.999999370079136958, 0.352778},
    {pu254, 254, 3.5277777777777777778, 0.1},
    {pu300, 300, 4.1666502625317748095, 0.084667},
    {pu500, 500, 6.9444444444444444445, 0.0508},
    {pu508, 508, 7.0555555555555555555, 0.05},
    {pu1016, 1016, 14.111111111111111111, 0.025},
    {pu2032, 2032, 28.222222222222222222, 0.0125},
};

class Unit_Table : public ::testing::TestWithParam<TUnit_Case> {};

TEST_P(Unit_Table, Dpi_And_Factors)
{
    const TUnit_Case& c = GetParam();
    EXPECT_EQ(Unit_Dpi(c.Code), c.Dpi);
    EXPECT_DOUBLE_EQ(Pt_To_Unit(c.Code, 100.0), 100.0 * c.Pt_Factor);
    EXPECT_FLOAT_EQ(Unit_To_Pt(c.Code, 100.0f), static_cast<float>(100.0 * c.Size_Mm * 72.0 / 25.4));
}

TEST_P(Unit_Table, Only_Low_Seven_Bits_Select_The_Unit)
{
    const TUnit_Case& c = GetParam();
    TPlot_Unit high = static_cast<TPlot_Unit>(c.Code | 0x80);
    EXPECT_EQ(Unit_Dpi(high), c.Dpi);
    EXPECT_EQ(Pt_To_Unit(high, 12.5), Pt_To_Unit(c.Code, 12.5));
    EXPECT_EQ(Unit_To_Pt(high, 12.5f), Unit_To_Pt(c.Code, 12.5f));
}

INSTANTIATE_TEST_SUITE_P(Codes, Unit_Table, ::testing::ValuesIn(kUnit_Cases));

TEST(Units, Codes_Past_The_Table_Leave_Values_Unchanged)
{
    for (int code : {8, 9, 100, 127, 0x88, 0xFF}) {
        SCOPED_TRACE(code);
        TPlot_Unit u = static_cast<TPlot_Unit>(code);
        EXPECT_EQ(Pt_To_Unit(u, 123.456), 123.456);
        EXPECT_EQ(Unit_To_Pt(u, 123.456f), 123.456f);
        EXPECT_EQ(Unit_Dpi(u), 1016);
    }
}

TEST(Units, Point_Unit_Is_Not_Exactly_One)
{
    // The point unit is held as 0.352778 mm, so it does not map 1:1.
    EXPECT_NE(Unit_To_Pt(puPt, 1000.0f), 1000.0f);
    EXPECT_NEAR(Unit_To_Pt(puPt, 1000.0f), 1000.0006f, 0.0001f);
    EXPECT_LT(Pt_To_Unit(puPt, 1000.0), 1000.0);
}

TEST(Units, Mm_And_Points)
{
    EXPECT_FLOAT_EQ(Mm_To_Pt(25.4f), 72.0f);
    EXPECT_FLOAT_EQ(Pt_To_Mm(72.0f), 25.4f);
    EXPECT_EQ(Mm_To_Pt(0), 0.0f);
    // Result is the product rounded once to float.
    EXPECT_EQ(Mm_To_Pt(1.0f), static_cast<float>(2.8346456692913385828L));
    EXPECT_EQ(Pt_To_Mm(1.0f), static_cast<float>(0.35277777777777777777L));
}

TEST(Units, Pt_To_Px)
{
    EXPECT_DOUBLE_EQ(Pt_To_Px(300, 72), 300);
    EXPECT_DOUBLE_EQ(Pt_To_Px(96, 36), 48);
    EXPECT_DOUBLE_EQ(Pt_To_Px(72, 10.5), 10.5);
}

TEST(Units, Round_Even_Halves_Go_To_Even)
{
    struct {
        double In;
        long long Out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                 {2.4999, 2}, {2.5001, 3}, {1e6 + 0.5, 1000000}};
    for (auto& c : cases)
        EXPECT_EQ(Round_Even(c.In), c.Out) << c.In;
}

TEST(Units, Round_Even_Clamps_Values_It_Cannot_Hold)
{
    EXPECT_EQ(Round_Even(std::nan("")), 0);
    EXPECT_EQ(Round_Even(1e300), std::numeric_limits<long long>::max());
    EXPECT_EQ(Round_Even(-1e300), std::numeric_limits<long long>::min());
}

}  // namespace
