// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/geometry.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Differences and sums of two floats are exact in double, so the tests below
// compare the exact values rather than values rounded back to float.

float Pt_Dist(TfPt p, TfPt q)
{
    long double dx = static_cast<long double>(q.X) - p.X;
    long double dy = static_cast<long double>(q.Y) - p.Y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

bool Pt_Near(TfPt p, TfPt q, float tol_mm)
{
    double t = Mm_To_Pt(tol_mm);
    return double(p.X) - t <= q.X && q.X <= double(p.X) + t && double(p.Y) - t <= q.Y &&
           q.Y <= double(p.Y) + t;
}

bool Pt_On_Seg(TfPt p, const TfSeg& s, float tol_mm)
{
    double d = double(Pt_Dist(s.A, p)) + Pt_Dist(p, s.B) - Pt_Dist(s.A, s.B);
    return std::fabs(d) <= Mm_To_Pt(tol_mm);
}

bool Seg_Continues(const TfSeg& s1, const TfSeg& s2, float tol)
{
    double d = double(Pt_Dist(s1.A, s1.B)) + Pt_Dist(s2.A, s2.B) - Pt_Dist(s1.A, s2.B);
    return std::fabs(d) < tol;
}

TfPt Seg_Lerp(const TfSeg& s, float t)
{
    long double u = 1.0L - t;
    return {static_cast<float>(u * s.A.X + static_cast<long double>(t) * s.B.X),
            static_cast<float>(u * s.A.Y + static_cast<long double>(t) * s.B.Y)};
}

TfSeg Seg_Ordered(TfPt p, TfPt q)
{
    TfSeg s{p, q};
    Pts_Order(s.A, s.B);
    return s;
}

void Pts_Order(TfPt& a, TfPt& b)
{
    // Equal keys swap too, so that of two equal ends the second comes first.
    bool by_x = std::fabs(double(a.X) - b.X) >= 0.0001;
    bool swap = by_x ? a.X >= b.X : a.Y >= b.Y;
    if (swap) std::swap(a, b);
}

TfRect Rect_Union(const TfRect& r, const TfRect& s)
{
    if (r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0) return s;
    return {std::min(r.Left, s.Left), std::min(r.Top, s.Top), std::max(r.Right, s.Right),
            std::max(r.Bottom, s.Bottom)};
}

TfRect Rect_Extend(const TfRect& r, TfPt p)
{
    TfRect out = r;
    if (p.X < out.Left)
        out.Left = p.X;
    else if (p.X > out.Right)
        out.Right = p.X;
    if (p.Y < out.Top)
        out.Top = p.Y;
    else if (p.Y > out.Bottom)
        out.Bottom = p.Y;
    return out;
}

bool Rect_Inside(const TfRect& r, const TfRect& s, float tol)
{
    return double(r.Left) - tol <= s.Left && double(r.Top) - tol <= s.Top &&
           s.Right <= double(r.Right) + tol && s.Bottom <= double(r.Bottom) + tol;
}

bool Rect_Touch(const TfRect& r, const TfRect& s, float tol)
{
    return s.Left <= double(r.Right) + tol && double(r.Left) - tol <= s.Right &&
           s.Top <= double(r.Bottom) + tol && double(r.Top) - tol <= s.Bottom;
}

bool Rect_Encloses(const TfRect& r, const TfRect& s)
{
    return r.Left < s.Left && r.Top < s.Top && r.Right > s.Right && r.Bottom > s.Bottom;
}

TfPt Rect_Center(const TfRect& r)
{
    return {static_cast<float>((double(r.Left) + r.Right) / 2),
            static_cast<float>((double(r.Top) + r.Bottom) / 2)};
}
