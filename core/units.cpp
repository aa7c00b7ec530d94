// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/units.h"

#include <cmath>
#include <limits>

namespace {

// Millimetres per point and back, kept in extended precision so that the
// single result is the correctly rounded product.
constexpr long double kMm_To_Pt = 2.8346456692913385828L;
constexpr long double kPt_To_Mm = 0.35277777777777777777L;

struct TUnit_Row {
    long double Size_Mm;    // unit size in millimetres
    int Dpi;
    long double Pt_Factor;  // points to units
};

// Indexed by the low seven bits of the unit code.
constexpr TUnit_Row kUnits[] = {
    {1.0L, 1016, 0.35277777777777777777L},
    {0.352778L, 72, 0.999999370079136958L},
    {0.1L, 254, 3.5277777777777777778L},
    {0.084667L, 300, 4.1666502625317748095L},
    {0.0508L, 500, 6.9444444444444444445L},
    {0.05L, 508, 7.0555555555555555555L},
    {0.025L, 1016, 14.111111111111111111L},
    {0.0125L, 2032, 28.222222222222222222L},
};
constexpr unsigned kUnit_Count = sizeof(kUnits) / sizeof(kUnits[0]);

// The table row of a code, or null for codes outside it.
const TUnit_Row* Unit_Row(TPlot_Unit code)
{
    unsigned i = code & 0x7Fu;
    return i < kUnit_Count ? &kUnits[i] : nullptr;
}

}  // namespace

float Mm_To_Pt(float mm) { return static_cast<float>(mm * kMm_To_Pt); }

float Pt_To_Mm(float pt) { return static_cast<float>(pt * kPt_To_Mm); }

double Pt_To_Unit(TPlot_Unit code, double x)
{
    const TUnit_Row* row = Unit_Row(code);
    if (!row) return x;
    return static_cast<double>(x * row->Pt_Factor);
}

float Unit_To_Pt(TPlot_Unit code, float x)
{
    const TUnit_Row* row = Unit_Row(code);
    if (!row) return x;
    return static_cast<float>(x * row->Size_Mm * kMm_To_Pt);
}

int Unit_Dpi(TPlot_Unit code)
{
    const TUnit_Row* row = Unit_Row(code);
    return row ? row->Dpi : 1016;
}

double Pt_To_Px(double dpi, double x) { return x / 72.0 * dpi; }

long long Round_Even(double v)
{
    // Out-of-range and NaN input is clamped instead of being undefined.
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);
    if (r >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}
