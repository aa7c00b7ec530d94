// The integer grid the polygon library works on: a thousandth of a point
// (0.35 micrometres), fine enough that rounding to it is far below any
// cutter's step, coarse enough that a page of tens of metres fits.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <polyclipping/clipper.hpp>

#include <cmath>

inline constexpr double Clip_Scale = 1000;  // units per point
inline constexpr double Pt_Per_mm = 72 / 25.4;

inline ClipperLib::IntPoint To_Clip(double x_pt, double y_pt)
{
    return {static_cast<ClipperLib::cInt>(std::llround(x_pt * Clip_Scale)),
            static_cast<ClipperLib::cInt>(std::llround(y_pt * Clip_Scale))};
}

inline double Clip_Units_Of_mm(double mm) { return mm * Pt_Per_mm * Clip_Scale; }
