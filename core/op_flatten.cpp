// SPDX-License-Identifier: AGPL-3.0-or-later
// Flattening of one line or curve into points at a curve resolution, and the
// measures taken from those points.
#include "core/path_obj.h"

#include "core/units.h"

#include <cmath>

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

void Flatten_Line(TPath_Op& op, long double tol)
{
    TfSeg seg{op.Pt[0], op.Pt[1]};
    float h = Pt_Dist(op.Pt[0], Seg_Lerp(seg, 0.5f));
    int n = Seg_Count(h, tol);
    op.Res_Pts.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        op.Res_Pts[static_cast<size_t>(i)] = Seg_Lerp(seg, static_cast<float>(i) / static_cast<float>(n));
    op.Div_Pts.resize(11);
    for (int i = 0; i <= 10; ++i)
        op.Div_Pts[static_cast<size_t>(i)] = Seg_Lerp(seg, static_cast<float>(i) / 10.0f);
}

// Cubic Bezier in double: each weight rounded to double, the sum in double.
struct TBezier {
    TdPt P[4];

    TdPt At(double t) const
    {
        long double lt = t, u = 1.0L - lt;
        double w0 = static_cast<double>(u * u * u);
        double w1 = static_cast<double>(3 * lt * u * u);
        double w2 = static_cast<double>(3 * lt * lt * u);
        double w3 = static_cast<double>(lt * lt * lt);
        return {w0 * P[0].X + w1 * P[1].X + w2 * P[2].X + w3 * P[3].X,
                w0 * P[0].Y + w1 * P[1].Y + w2 * P[2].Y + w3 * P[3].Y};
    }
};

TfPt To_Single(TdPt p) { return {static_cast<float>(p.X), static_cast<float>(p.Y)}; }

void Flatten_Curve(TPath_Op& op, long double tol)
{
    TBezier b;
    for (int k = 0; k < 4; ++k)
        b.P[k] = {op.Pt[static_cast<size_t>(k)].X, op.Pt[static_cast<size_t>(k)].Y};
    // The first tenth of the curve stands for its spacing.
    TdPt p1 = b.At(0.1);
    double dx = p1.X - b.P[0].X, dy = p1.Y - b.P[0].Y;
    double h = std::sqrt(dx * dx + dy * dy);
    int n = Seg_Count(h, tol);
    op.Res_Pts.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        op.Res_Pts[static_cast<size_t>(i)] = To_Single(b.At(static_cast<double>(i) / n));
    op.Div_Pts.resize(11);
    for (int i = 0; i <= 10; ++i)
        op.Div_Pts[static_cast<size_t>(i)] = To_Single(b.At(static_cast<double>(i) / 10));
}

void Measure(TPath_Op& op)
{
    const TfPt& p0 = op.Res_Pts[0];
    op.Len = 0;
    op.Box = {p0.X, p0.Y, p0.X, p0.Y};
    for (size_t i = 1; i < op.Res_Pts.size(); ++i) {
        op.Box = Rect_Extend(op.Box, op.Res_Pts[i]);
        op.Len += Pt_Dist(op.Res_Pts[i - 1], op.Res_Pts[i]);
    }
    op.Center = Rect_Center(op.Box);
    op.Mid = op.Div_Pts[5];
}

}  // namespace

void Op_Flatten(TPath_Op& op, float res)
{
    long double tol = Mm_To_Pt(res);
    if (op.Kind == okLine)
        Flatten_Line(op, tol);
    else if (op.Kind == okCurve)
        Flatten_Curve(op, tol);
    else
        return;  // moves carry no geometry of their own
    Measure(op);
}
