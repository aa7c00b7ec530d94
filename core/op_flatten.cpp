// SPDX-License-Identifier: AGPL-3.0-or-later
// Flattening of one line or curve into points at a curve resolution, and the
// measures taken from those points. The points themselves are not kept: they
// follow from the operation and the segment count chosen here, and
// Line_Flat_Pt / Curve_Flat_Pt give each one when asked.
#include "core/path_obj.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// The rule gives about ten points per tol along h; a resolution of 0 or
// less, or a degenerate (NaN, infinite) operation, would make the count
// infinite or undefined, so those keep the minimum of ten segments, and
// absurd counts are capped to keep memory bounded.
constexpr int kMin_Segs = 10;
constexpr long double kMax_Segs = 1 << 20;

int Seg_Count(long double h, long double tol)
{
    if (!(tol > 0) || !std::isfinite(h)) return kMin_Segs;
    if (h < tol) return kMin_Segs;
    long double n = std::trunc(1.0L / (0.1L * tol / h)) + 1;
    if (!(n <= kMax_Segs)) return static_cast<int>(kMax_Segs);
    return static_cast<int>(n);
}

// The Bernstein weights of a cubic at t, each rounded to double.
using TWeights = std::array<double, 4>;

TWeights Weights_At(double t)
{
    long double lt = t, u = 1.0L - lt;
    return {static_cast<double>(u * u * u), static_cast<double>(3 * lt * u * u),
            static_cast<double>(3 * lt * lt * u), static_cast<double>(lt * lt * lt)};
}

// Cubic Bezier in double: each weight rounded to double, the sum in double.
struct TBezier {
    TdPt P[4];

    explicit TBezier(const std::array<TfPt, 4>& p)
    {
        for (size_t k = 0; k < 4; ++k)
            P[k] = {p[k].X, p[k].Y};
    }

    TdPt At(const TWeights& w) const
    {
        return {w[0] * P[0].X + w[1] * P[1].X + w[2] * P[2].X + w[3] * P[3].X,
                w[0] * P[0].Y + w[1] * P[1].Y + w[2] * P[2].Y + w[3] * P[3].Y};
    }
    TdPt At(double t) const { return At(Weights_At(t)); }
};

// The weights of the n + 1 points of an n-segment flattening depend on n
// alone, and the curves of a page mostly share a few counts: the tables of
// the counts met are kept per thread (a view drawing circles of many sizes
// would otherwise make them again curve after curve), up to a bound on
// their total size, past which they are made afresh. Longer counts are
// worked out point by point rather than kept in a large table.
constexpr int kMax_Table_Segs = 4096;
constexpr std::size_t kMax_Table_Weights = 1 << 16;

const TWeights* Weight_Table(int n)
{
    if (n > kMax_Table_Segs) return nullptr;
    thread_local std::unordered_map<int, std::vector<TWeights>> tables;
    thread_local std::size_t held = 0;
    if (auto it = tables.find(n); it != tables.end()) return it->second.data();
    if (held > kMax_Table_Weights) {
        tables.clear();
        held = 0;
    }
    std::vector<TWeights>& table = tables[n];
    table.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        table[static_cast<size_t>(i)] = Weights_At(static_cast<double>(i) / n);
    held += table.size();
    return table.data();
}

TfPt To_Single(TdPt p) { return {static_cast<float>(p.X), static_cast<float>(p.Y)}; }

int Line_Segs(const TPath_Op& op, long double tol)
{
    float h = Pt_Dist(op.Pt[0], Seg_Lerp({op.Pt[0], op.Pt[1]}, 0.5f));
    return Seg_Count(h, tol);
}

int Curve_Segs(const TPath_Op& op, long double tol)
{
    // The first tenth of the curve stands for its spacing.
    TBezier b(op.Pt);
    TdPt p1 = b.At(0.1);
    double dx = p1.X - b.P[0].X, dy = p1.Y - b.P[0].Y;
    double h = std::sqrt(dx * dx + dy * dy);
    return Seg_Count(h, tol);
}

void Measure(TPath_Op& op)
{
    // One buffer per thread: the points are only walked here.
    thread_local TfPt_ArrayD pts;
    op.Res_Pts().Copy_To(pts);
    const TfPt& p0 = pts[0];
    op.Len = 0;
    op.Box = {p0.X, p0.Y, p0.X, p0.Y};
    for (size_t i = 1; i < pts.size(); ++i) {
        op.Box = Rect_Extend(op.Box, pts[i]);
        op.Len += Pt_Dist(pts[i - 1], pts[i]);
    }
    op.Center = Rect_Center(op.Box);
    op.Mid = op.Div_Pts()[5];
}

}  // namespace

TfPt Line_Flat_Pt(TfPt a, TfPt b, int k, int n)
{
    return Seg_Lerp({a, b}, static_cast<float>(k) / static_cast<float>(n));
}

TfPt Curve_Flat_Pt(const std::array<TfPt, 4>& p, int k, int n)
{
    return To_Single(TBezier(p).At(static_cast<double>(k) / n));
}

void Flat_Pts(bool curve, const std::array<TfPt, 4>& p, int n, bool reversed, TfPt* out)
{
    if (curve) {
        const TBezier b(p);
        const TWeights* w = Weight_Table(n);
        for (int i = 0; i <= n; ++i) {
            const int k = reversed ? n - i : i;
            out[i] = To_Single(w ? b.At(w[k]) : b.At(static_cast<double>(k) / n));
        }
    } else {
        const TfSeg seg{p[0], p[1]};
        for (int i = 0; i <= n; ++i)
            out[i] = Seg_Lerp(seg, static_cast<float>(reversed ? n - i : i) / static_cast<float>(n));
    }
}

TfPt_ArrayD TOp_Pts::Vec() const
{
    TfPt_ArrayD out;
    Copy_To(out);
    return out;
}

void TOp_Pts::Copy_To(TfPt_ArrayD& out) const
{
    out.resize(Count_);
    if (Mode_ == pmList)
        std::copy(List_, List_ + Count_, out.begin());
    else
        Flat_Pts(Mode_ == pmCurve, P_, N_, Rev_, out.data());
}

void Op_Set_Pts(TPath_Op& op, TfPt_ArrayD res, TfPt_ArrayD div)
{
    op.Own_Pts.Set(std::move(res), std::move(div));
    op.Flat_Reversed = false;
}

void Op_Reverse_Pts(TPath_Op& op)
{
    if (TOp_Own_Pts::TLists* own = op.Own_Pts.Get()) {
        std::reverse(own->Res.begin(), own->Res.end());
        std::reverse(own->Div.begin(), own->Div.end());
    } else if (op.Flat_N > 0) {
        op.Flat_Reversed = !op.Flat_Reversed;
    }
}

void Op_Flatten(TPath_Op& op, float res)
{
    long double tol = Mm_To_Pt(res);
    if (op.Kind == okLine)
        op.Flat_N = Line_Segs(op, tol);
    else if (op.Kind == okCurve)
        op.Flat_N = Curve_Segs(op, tol);
    else
        return;  // moves carry no geometry of their own
    op.Flat_Reversed = false;
    op.Own_Pts.Reset();
    Measure(op);
}
