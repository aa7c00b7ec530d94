// Curve and polyline helpers of the plotter writers: a cubic Bezier walked
// by parameter or by arc length (TxCurve), and Douglas-Peucker thinning of a
// polyline (TxSimplify). Both work in double precision on TdPt values and
// know nothing of the conversion core.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

using TdPt4 = std::array<TdPt, 4>;

// The cubic Bezier of P at t, each of the four weights rounded to double
// before use, so every caller gets the same points bit for bit. Inline: the
// arc-length walk evaluates thousands of points per curve.
inline TdPt Bezier_Point(const TdPt4& P, double t)
{
    double u = 1 - t;
    double w0 = u * (u * u);
    double w1 = u * (u * 3 * t);
    double w2 = u * (t * 3 * t);
    double w3 = t * (t * t);
    return {w0 * P[0].X + w1 * P[1].X + w2 * P[2].X + w3 * P[3].X,
            w0 * P[0].Y + w1 * P[1].Y + w2 * P[2].Y + w3 * P[3].Y};
}

// Distance from a to b, as every polyline length of the curve code sums it.
inline double Chord_Len(TdPt a, TdPt b)
{
    double dx = b.X - a.X, dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

class TxCurve {
public:
    // 0 walks by the curve parameter t, 1 by arc length.
    std::uint8_t Mode = 0;
    TdPt4 P{};
    // Length as 100 chords at equal steps of t.
    double Len_T = 0;
    // Arc_Table[i]: share of Len_T covered by the first i chords; the last
    // entry is 1.5 so that every fraction below 1 finds its interval.
    std::array<double, 101> Arc_Table{};
    // Length as 100 chords at equal arc-length steps (Mode 1 only).
    double Len_S = 0;

    // Stores the curve and builds its tables.
    void Set_Curve(std::uint8_t mode, const TdPt4& points);
    // Parameter t at which the arc from the start is the share s of the whole.
    double Arc_To_T(double s) const;
    // Point at s: by arc length in mode 1, by parameter otherwise.
    TdPt Curve_Point(std::uint8_t mode, double s) const;
    // Length of the polyline through Curve_Point(mode, i / n), i = 0..n;
    // Len_T for n < 2.
    double Curve_Poly_Len(std::uint8_t mode, int n) const;
    // Number of straight pieces (2..100) whose polyline reaches ratio of the
    // curve length, plus one per 20 units of length.
    int Curve_Segments(double ratio) const;
    // The same count n, and with it the points Curve_Point(Mode, i / n),
    // i = 0..n, taken from the search where it set them up already.
    int Curve_Segments(double ratio, std::vector<TdPt>& pts) const;

    // True when all points coincide: the curve is one point, has no length
    // and is cut into two pieces.
    bool Degenerate() const { return Degenerate_; }

private:
    bool Degenerate_ = false;
};

class TxSimplify {
public:
    // Keeps the points that stray more than tol from the chord of their span
    // (Douglas-Peucker), in input order. Returns their number; 0, with
    // result untouched, for fewer than 2 points.
    int Simplify(const TdPt_ArrayD& points, TdPt_ArrayD& result, double tol) const;
};
