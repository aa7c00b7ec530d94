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
// Curve_Point takes them. In mode 1 each interval of the arc table takes
// the run of fractions that falls into it, found by a binary search, and
// the divisions of the run, the bulk of the work, run two at a time.
void Fraction_Params(const TxCurve& c, const std::vector<double>& s, std::vector<double>& t)
{
    const size_t count = s.size();
    t.resize(count);
    if (c.Mode != 1) {
        std::copy(s.begin(), s.end(), t.begin());
        return;
    }
    const auto& table = c.Arc_Table;
    t[0] = 0;
    t[count - 1] = 1;
    // A fraction lies in the first interval whose upper share is above it
    // (as Arc_To_T finds it); the last interval takes all the rest.
    const size_t last = count - 1;
    const double* sp = s.data();
    double* tp = t.data();
    size_t k = 1;
    for (int j = 1; j <= 100 && k < last; ++j) {
        const size_t end =
            j == 100 ? last : size_t(std::lower_bound(s.begin() + long(k), s.begin() + long(last), table[j]) - s.begin());
        const double lo = table[j - 1], hi = table[j], base = j - 1;
#if defined(__SSE2__)
        const __m128d l = _mm_set1_pd(lo), width = _mm_set1_pd(hi - lo), b = _mm_set1_pd(base),
                      hundred = _mm_set1_pd(100);
        for (; k + 1 < end; k += 2) {
            const __m128d q = _mm_div_pd(_mm_sub_pd(_mm_loadu_pd(sp + k), l), width);
            _mm_storeu_pd(tp + k, _mm_div_pd(_mm_add_pd(b, q), hundred));
        }
#endif
        for (; k < end; ++k)
            tp[k] = (base + (sp[k] - lo) / (hi - lo)) / 100;
    }
}

#if defined(__SSE2__)

// The curve's coordinates, each in both lanes, set once per curve: the
// points are written through the same type as the coordinates, so without
// them in registers every pair would read the coordinates again.
struct TBezier_Lanes {
    __m128d X[4], Y[4];
    explicit TBezier_Lanes(const TdPt4& P)
    {
        for (int i = 0; i < 4; ++i) {
            X[i] = _mm_set1_pd(P[size_t(i)].X);
            Y[i] = _mm_set1_pd(P[size_t(i)].Y);
        }
    }
};

// Two points of the curve, operation for operation as Bezier_Point, so the
// results are the same doubles.
inline void Bezier_Pair(const TBezier_Lanes& P, const double* t, TdPt* out)
{
    const __m128d T = _mm_loadu_pd(t);
    const __m128d U = _mm_sub_pd(_mm_set1_pd(1.0), T);
    const __m128d three = _mm_set1_pd(3.0);
    const __m128d w0 = _mm_mul_pd(U, _mm_mul_pd(U, U));
    const __m128d w1 = _mm_mul_pd(U, _mm_mul_pd(_mm_mul_pd(U, three), T));
    const __m128d w2 = _mm_mul_pd(U, _mm_mul_pd(_mm_mul_pd(T, three), T));
    const __m128d w3 = _mm_mul_pd(T, _mm_mul_pd(T, T));
    auto axis = [&](const __m128d* c) {
        __m128d r = _mm_mul_pd(w0, c[0]);
        r = _mm_add_pd(r, _mm_mul_pd(w1, c[1]));
        r = _mm_add_pd(r, _mm_mul_pd(w2, c[2]));
        return _mm_add_pd(r, _mm_mul_pd(w3, c[3]));
    };
    const __m128d X = axis(P.X);
    const __m128d Y = axis(P.Y);
    _mm_storeu_pd(&out[0].X, _mm_unpacklo_pd(X, Y));
    _mm_storeu_pd(&out[1].X, _mm_unpackhi_pd(X, Y));
}

#endif

void Bezier_Points(const TdPt4& P, const std::vector<double>& t, std::vector<TdPt>& pts)
{
    pts.resize(t.size());
    const size_t count = t.size();
    const double* tp = t.data();
    TdPt* out = pts.data();
    size_t k = 0;
#if defined(__SSE2__)
    const TBezier_Lanes lanes(P);
    for (; k + 1 < count; k += 2)
        Bezier_Pair(lanes, tp + k, out + k);
#endif
    for (; k < count; ++k)
        out[k] = Bezier_Point(P, tp[k]);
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
    __m128d prev_a = _mm_loadu_pd(base + 2 * a[0]), prev_b = _mm_loadu_pd(base + 2 * b[0]);
    for (int i = 1; i <= n; ++i) {
        const __m128d cur_a = _mm_loadu_pd(base + 2 * a[i]), cur_b = _mm_loadu_pd(base + 2 * b[i]);
        __m128d da = _mm_sub_pd(cur_a, prev_a);
        __m128d db = _mm_sub_pd(cur_b, prev_b);
        prev_a = cur_a;
        prev_b = cur_b;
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

namespace {

// The points of every distinct fraction of the last table search on this
// thread.
std::vector<TdPt>& Table_Points()
{
    thread_local std::vector<TdPt> pts;
    return pts;
}

// Curve_Segments of c; table tells whether it went to the table, whose
// points are then in Table_Points().
int Segment_Search(const TxCurve& c, double ratio, bool& table)
{
    table = false;
    const double L = c.Mode == 1 ? c.Len_S : c.Len_T;
    if (c.Degenerate() || !(L > 0))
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
            if (Reaches(c.Curve_Poly_Len(c.Mode, n)))
                return n + extra;
        if (last <= Direct_Counts)
            return 100;
        first = Direct_Counts + 1;
    }

    // Every distinct point once, in rising order.
    const TFraction_Table& F = Fractions();
    thread_local std::vector<double> params;
    std::vector<TdPt>& pts = Table_Points();
    Fraction_Params(c, F.Value, params);
    Bezier_Points(c.P, params, pts);
    table = true;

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

}  // namespace

int TxCurve::Curve_Segments(double ratio) const
{
    bool table = false;
    return Segment_Search(*this, ratio, table);
}

int TxCurve::Curve_Segments(double ratio, std::vector<TdPt>& pts) const
{
    bool table = false;
    const int n = Segment_Search(*this, ratio, table);
    pts.resize(size_t(n) + 1);
    if (table) {
        // The search has just set up these very points: i / n is one of
        // its fractions, and equal fractions are equal doubles.
        const TIds& id = Fractions().Id[n];
        const std::vector<TdPt>& all = Table_Points();
        for (int i = 0; i <= n; ++i)
            pts[size_t(i)] = all[id[size_t(i)]];
    } else {
        for (int i = 0; i <= n; ++i)
            pts[size_t(i)] = Curve_Point(Mode, static_cast<double>(i) / n);
    }
    return n;
}
