// Millimetres, points and the plot units of the writers.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>

// Plot unit code; only the low seven bits select the unit.
using TPlot_Unit = std::uint8_t;
enum : TPlot_Unit {
    puMM = 0, puPt = 1, pu254 = 2, pu300 = 3, pu500 = 4, pu508 = 5, pu1016 = 6, pu2032 = 7
};

float Mm_To_Pt(float mm);
float Pt_To_Mm(float pt);
double Pt_To_Unit(TPlot_Unit code, double x);
float Unit_To_Pt(TPlot_Unit code, float x);
int Unit_Dpi(TPlot_Unit code);
double Pt_To_Px(double dpi, double x);

// Integer rounding of the writers: nearest, halves to even.
long long Round_Even(double v);
