// SPDX-License-Identifier: AGPL-3.0-or-later
// The piece-count search of TxCurve. A writer at full fidelity asks for a
// share of the curve length that only the finest polylines reach, so every
// count up to 100 is tried for every curve; this file does that work once
// per distinct point and skips the counts that provably fall short, while
// answering exactly as the one-polyline-per-count search does.
#include "optimize/curve_toolkit.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using TIds = std::array<std::uint16_t, 101>;

// The fractions i / n (0 <= i <= n <= 100) in lowest terms, rising. Equal
// fractions give the same double whatever their terms, so the polylines of
// all piece counts together visit only these points.
struct TFraction_Table {
    std::vector<double> Value;      // rising: 0 first, 1 last
    std::array<TIds, 101> Id{};     // Id[n][i]: index into Value of i / n
    std::array<int, 101> Multiple{};  // largest multiple of n up to 100

    TFraction_Table()
    {
        std::vector<std::pair<int, int>> f;  // (num, den) in lowest terms
        for (int n = 1; n <= 100; ++n)
            for (int i = 0; i <= n; ++i)
                if (std::gcd(i, n) == 1)
                    f.push_back({i, n});
        std::sort(f.begin(), f.end(), [](auto a, auto b) { return a.first * b.second < b.first * a.second; });
        std::array<std::array<int, 101>, 101> index{};
        for (size_t k = 0; k < f.size(); ++k) {
            Value.push_back(static_cast<double>(f[k].first) / f[k].second);
            index[f[k].second][f[k].first] = static_cast<int>(k);
        }
        for (int n = 1; n <= 100; ++n) {
            for (int i = 0; i <= n; ++i) {
                int g = std::gcd(i, n);
                Id[n][i] = static_cast<std::uint16_t>(index[n / g][i / g]);
            }
            Multiple[n] = 100 / n * n;
        }
    }
};

const TFraction_Table& Fractions()
{
    static const TFraction_Table table;
    return table;
}

// Counts up to this are cheap enough one by one; most curves stop here.
constexpr int Direct_Counts = 16;
// Ratios from this one up are seldom met by so few pieces.
constexpr double Direct_Below = 0.9999;

// A count whose points all lie on the polyline of a larger count is never
// longer than it, up to rounding: far below this share of the length.
constexpr double Rounding_Margin = 1e-12;

// The curve parameters of the fractions s (rising, 0 first and 1 last), as
// Curve_Point takes them. In mode 1 the arc table is walked forward instead
// of searched, and the divisions, the bulk of the work, run two at a time.
void Fraction_Params(const TxCurve& c, const std::vector<double>& s, std::vector<double>& t)
{
    const size_t count = s.size();
    t.resize(count);
    if (c.Mode != 1) {
        std::copy(s.begin(), s.end(), t.begin());
        return;
    }
    // Per interior fraction: the start of its table interval, the interval's
    // lower and upper share.
    thread_local std::vector<double> base, lo, hi;
    base.resize(count);
    lo.resize(count);
    hi.resize(count);
    const auto& table = c.Arc_Table;
    int interval = 1;
    for (size_t k = 1; k + 1 < count; ++k) {
        while (interval < 100 && table[interval] <= s[k])
            ++interval;
        base[k] = interval - 1;
        lo[k] = table[interval - 1];
        hi[k] = table[interval];
    }
    t[0] = 0;
    t[count - 1] = 1;
    size_t k = 1;
#if defined(__SSE2__)
    const __m128d hundred = _mm_set1_pd(100);
    for (; k + 2 < count; k += 2) {
        const __m128d l = _mm_loadu_pd(&lo[k]);
        const __m128d q = _mm_div_pd(_mm_sub_pd(_mm_loadu_pd(&s[k]), l), _mm_sub_pd(_mm_loadu_pd(&hi[k]), l));
        _mm_storeu_pd(&t[k], _mm_div_pd(_mm_add_pd(_mm_loadu_pd(&base[k]), q), hundred));
    }
#endif
    for (; k + 1 < count; ++k)
        t[k] = (base[k] + (s[k] - lo[k]) / (hi[k] - lo[k])) / 100;
}

#if defined(__SSE2__)

// Two points of the curve, operation for operation as Bezier_Point, so the
// results are the same doubles.
inline void Bezier_Pair(const TdPt4& P, const double* t, TdPt* out)
{
    const __m128d T = _mm_loadu_pd(t);
    const __m128d U = _mm_sub_pd(_mm_set1_pd(1.0), T);
    const __m128d three = _mm_set1_pd(3.0);
    const __m128d w0 = _mm_mul_pd(U, _mm_mul_pd(U, U));
    const __m128d w1 = _mm_mul_pd(U, _mm_mul_pd(_mm_mul_pd(U, three), T));
    const __m128d w2 = _mm_mul_pd(U, _mm_mul_pd(_mm_mul_pd(T, three), T));
    const __m128d w3 = _mm_mul_pd(T, _mm_mul_pd(T, T));
    auto axis = [&](double a, double b, double c, double d) {
        __m128d r = _mm_mul_pd(w0, _mm_set1_pd(a));
        r = _mm_add_pd(r, _mm_mul_pd(w1, _mm_set1_pd(b)));
        r = _mm_add_pd(r, _mm_mul_pd(w2, _mm_set1_pd(c)));
        return _mm_add_pd(r, _mm_mul_pd(w3, _mm_set1_pd(d)));
    };
    const __m128d X = axis(P[0].X, P[1].X, P[2].X, P[3].X);
    const __m128d Y = axis(P[0].Y, P[1].Y, P[2].Y, P[3].Y);
    _mm_storeu_pd(&out[0].X, _mm_unpacklo_pd(X, Y));
    _mm_storeu_pd(&out[1].X, _mm_unpackhi_pd(X, Y));
}

#endif

void Bezier_Points(const TdPt4& P, const std::vector<double>& t, std::vector<TdPt>& pts)
{
    pts.resize(t.size());
    size_t k = 0;
#if defined(__SSE2__)
    for (; k + 1 < t.size(); k += 2)
        Bezier_Pair(P, &t[k], &pts[k]);
#endif
    for (; k < t.size(); ++k)
        pts[k] = Bezier_Point(P, t[k]);
}

// Length of the polyline of n pieces, summed in the order Curve_Poly_Len
// sums it.
double Table_Length(const std::vector<TdPt>& pts, const TIds& id, int n)
{
    double len = 0;
    for (int i = 1; i <= n; ++i)
        len += Chord_Len(pts[id[i - 1]], pts[id[i]]);
    return len;
}

// Lengths of the polylines of n and n + 1 pieces (n + 1 <= 100), each
// summed in its own order; the pair shares the square roots' time.
std::pair<double, double> Table_Length_Pair(const std::vector<TdPt>& pts, const TIds& a, const TIds& b, int n)
{
#if defined(__SSE2__)
    const double* base = &pts[0].X;
    __m128d acc = _mm_setzero_pd();
    for (int i = 1; i <= n; ++i) {
        __m128d da = _mm_sub_pd(_mm_loadu_pd(base + 2 * a[i]), _mm_loadu_pd(base + 2 * a[i - 1]));
        __m128d db = _mm_sub_pd(_mm_loadu_pd(base + 2 * b[i]), _mm_loadu_pd(base + 2 * b[i - 1]));
        da = _mm_mul_pd(da, da);
        db = _mm_mul_pd(db, db);
        // Lane 0: dx^2 + dy^2 of count n, lane 1 of count n + 1.
        acc = _mm_add_pd(acc, _mm_sqrt_pd(_mm_add_pd(_mm_unpacklo_pd(da, db), _mm_unpackhi_pd(da, db))));
    }
    double lanes[2];
    _mm_storeu_pd(lanes, acc);
    return {lanes[0], lanes[1] + Chord_Len(pts[b[n]], pts[b[n + 1]])};
#else
    return {Table_Length(pts, a, n), Table_Length(pts, b, n + 1)};
#endif
}

}  // namespace

int TxCurve::Curve_Segments(double ratio) const
{
    const double L = Mode == 1 ? Len_S : Len_T;
    if (Degenerate_ || !(L > 0))
        return 2;
    // One extra piece per 20 units; a curve this long gets 100 pieces
    // whatever its polylines reach.
    if (!(L < 1e6))
        return 100;
    const int extra = static_cast<int>(std::nearbyint(L)) / 20;
    // From this count on, the answer is 100 whether the count reaches the
    // ratio or not.
    const int last = 99 - extra;
    if (last < 2)
        return 100;
    auto Reaches = [&](double len) { return len / L >= ratio; };

    // A low ratio is met by a coarse polyline, found quickest one count at a
    // time; a ratio near 1 is not, and all counts go to the table.
    int first = 2;
    if (ratio < Direct_Below) {
        for (int n = 2; n <= std::min(last, Direct_Counts); ++n)
            if (Reaches(Curve_Poly_Len(Mode, n)))
                return n + extra;
        if (last <= Direct_Counts)
            return 100;
        first = Direct_Counts + 1;
    }

    // Every distinct point once, in rising order.
    const TFraction_Table& F = Fractions();
    thread_local std::vector<double> params;
    thread_local std::vector<TdPt> pts;
    Fraction_Params(*this, F.Value, params);
    Bezier_Points(P, params, pts);

    // The counts above 50 have no multiple up to 100, so they are measured;
    // every smaller count is a divisor of one of them, its points are a
    // subset of that polyline's, and its polyline is no longer. A smaller
    // count is therefore measured only when its multiple comes near the
    // ratio.
    std::array<double, 101> len{};
    std::array<bool, 101> need{};
    for (int n = first; n <= last; ++n)
        need[n > 50 ? n : F.Multiple[n]] = true;
    for (int m = 51; m <= 100; m += 2)
        if (need[m] || need[m + 1])
            std::tie(len[m], len[m + 1]) = Table_Length_Pair(pts, F.Id[m], F.Id[m + 1], m);

    const double near = ratio * (1 - Rounding_Margin);
    for (int n = first; n <= last; ++n) {
        if (n > 50) {
            if (Reaches(len[n]))
                return n + extra;
        } else if (!(len[F.Multiple[n]] / L < near) && Reaches(Table_Length(pts, F.Id[n], n))) {
            return n + extra;
        }
    }
    return 100;
}
