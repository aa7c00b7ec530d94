// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/curve_toolkit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Turns running sums into shares of the total; the last entry becomes 1.5 so
// that a share just below 1 still lies inside the last interval.
void Normalize_Table(std::array<double, 101>& table, double total)
{
    for (double& v : table)
        v /= total;
    table[100] = 1.5;
}

}  // namespace

void TxCurve::Set_Curve(std::uint8_t mode, const TdPt4& points)
{
    Mode = mode;
    P = points;
    Len_T = 0;
    Len_S = 0;
    Arc_Table[0] = 0;
    TdPt prev = Bezier_Point(P, 0);
    for (int i = 1; i <= 100; ++i) {
        TdPt p = Bezier_Point(P, i / 100.0);
        Len_T += Chord_Len(prev, p);
        Arc_Table[i] = Len_T;
        prev = p;
    }
    // A curve whose points all coincide has no length to share out (its
    // sampled points differ only by rounding); it is treated as one point,
    // with a linear table so that nothing divides by 0.
    Degenerate_ = (P[1] == P[0] && P[2] == P[0] && P[3] == P[0]) || !(Len_T > 0) || !std::isfinite(Len_T);
    if (Degenerate_) {
        Len_T = 0;
        for (int i = 0; i <= 100; ++i)
            Arc_Table[i] = i / 100.0;
        Arc_Table[100] = 1.5;
        return;
    }
    Normalize_Table(Arc_Table, Len_T);
    if (mode != 0) {
        // The equal-arc chords; their per-step shares are never read, so only
        // the total is kept.
        TdPt q = Curve_Point(1, 0);
        for (int i = 1; i <= 100; ++i) {
            TdPt p = Curve_Point(1, i / 100.0);
            Len_S += Chord_Len(q, p);
            q = p;
        }
    }
}

double TxCurve::Arc_To_T(double s) const
{
    if (!(s > 0))
        return 0;  // also for NaN
    if (s >= 1)
        return 1;
    // The table never falls, so the first interval holding s is the one that
    // ends at the first entry above s.
    auto it = std::upper_bound(Arc_Table.begin() + 1, Arc_Table.end(), s);
    if (it == Arc_Table.end())
        return 0;
    int i = static_cast<int>(it - Arc_Table.begin());
    double lo = Arc_Table[i - 1];
    return (i - 1 + (s - lo) / (Arc_Table[i] - lo)) / 100;
}

TdPt TxCurve::Curve_Point(std::uint8_t mode, double s) const
{
    if (Degenerate_)
        return P[0];
    double t = mode == 1 ? Arc_To_T(s) : s;
    return Bezier_Point(P, t);
}

double TxCurve::Curve_Poly_Len(std::uint8_t mode, int n) const
{
    if (n < 2)
        return Len_T;
    double len = 0;
    TdPt prev = Curve_Point(mode, 0.0);
    for (int i = 1; i <= n; ++i) {
        TdPt p = Curve_Point(mode, static_cast<double>(i) / n);
        len += Chord_Len(prev, p);
        prev = p;
    }
    return len;
}

int TxSimplify::Simplify(const TdPt_ArrayD& points, TdPt_ArrayD& result, double tol) const
{
    const int count = static_cast<int>(points.size());
    if (count < 2)
        return 0;
    std::vector<char> keep(count, 0);
    keep[0] = keep[count - 1] = 1;
    const double tol2 = tol * tol;

    // The spans are disjoint, so the order they are worked off in does not
    // change which points are kept; an explicit stack keeps long point runs
    // from exhausting the call stack.
    std::vector<std::pair<int, int>> spans{{0, count - 1}};
    while (!spans.empty()) {
        auto [a, b] = spans.back();
        spans.pop_back();
        if (a + 1 >= b)
            continue;
        TdPt S = points[a], E = points[b];
        double vx = E.X - S.X, vy = E.Y - S.Y;
        double len2 = vx * vx + vy * vy;
        double best = 0;
        int best_i = -1;
        for (int i = a + 1; i < b; ++i) {
            double wx = points[i].X - S.X, wy = points[i].Y - S.Y;
            double e = wx * vx + wy * vy;
            TdPt F;
            if (e <= 0) {
                F = S;
            } else if (e > len2) {
                F = E;
            } else {
                double f = len2 == 0 ? 0 : e / len2;
                F = {S.X + f * vx, S.Y + f * vy};
            }
            double dx = points[i].X - F.X, dy = points[i].Y - F.Y;
            double d = dx * dx + dy * dy;
            if (d > best) {  // strictly larger: the first of equal maxima wins
                best = d;
                best_i = i;
            }
        }
        if (best_i >= 0 && best > tol2) {
            keep[best_i] = 1;
            spans.push_back({best_i, b});
            spans.push_back({a, best_i});
        }
    }
    result.clear();
    for (int i = 0; i < count; ++i)
        if (keep[i])
            result.push_back(points[i]);
    return static_cast<int>(result.size());
}
