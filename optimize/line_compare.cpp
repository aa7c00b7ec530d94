// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/line_marks.h"

#include "core/units.h"

#include <cmath>

namespace {

// A line counts as vertical below this run in x (points).
constexpr double kVertical = 0.00001;
// Two lines run the same way when their slopes differ by at most this.
constexpr double kSlope_Tol = 0.01;

struct TDir {
    double X, Y;
    bool Vertical() const { return std::fabs(X) < kVertical; }
    double Slope() const { return Y / X; }
};

TDir Dir_Of(const TPath_Op& op) { return {double(op.Pt[1].X) - op.Pt[0].X, double(op.Pt[1].Y) - op.Pt[0].Y}; }

// Distance from p to the infinite line through b (to b's start when b has
// no length).
double Dist_To_Line(TfPt p, const TPath_Op& b)
{
    TDir d = Dir_Of(b);
    double len = std::hypot(d.X, d.Y);
    double px = double(p.X) - b.Pt[0].X, py = double(p.Y) - b.Pt[0].Y;
    if (len == 0) return std::hypot(px, py);
    return std::fabs(px * d.Y - py * d.X) / len;
}

// Lines that cannot lie on each other: one vertical and the other not,
// slopes that disagree, or a lying beside b. Signed slopes are compared, so
// mirrored lines (slopes s and -s) do not pass for collinear.
//
// Every pair, vertical ones too, gets a distance test: the point-on-segment
// tests that follow only bound |SP| + |PE| - |SE|, which a point beside a
// long line passes. Vertical lines are measured across, to b's line, so
// that collinear ones overlapping from either end still go on; the others
// from a's start to the nearest point of b.
bool Apart(const TPath_Op& a, const TPath_Op& b, float t)
{
    TDir da = Dir_Of(a), db = Dir_Of(b);
    if (da.Vertical() != db.Vertical()) return true;
    if (da.Vertical()) return !(Dist_To_Line(a.Pt[0], b) <= t);
    if (!(std::fabs(da.Slope() - db.Slope()) <= kSlope_Tol)) return true;
    return !(Dist_To_Seg(a.Pt[0], b.Pt[0], b.Pt[1]) <= t);
}

}  // namespace

float Dist_To_Seg(TfPt p, TfPt s1, TfPt s2)
{
    double dx = double(s2.X) - s1.X, dy = double(s2.Y) - s1.Y;
    double len2 = dx * dx + dy * dy;
    if (len2 == 0) return Pt_Dist(p, s1);
    double u = ((double(p.X) - s1.X) * dx + (double(p.Y) - s1.Y) * dy) / len2;
    if (u < 0) return Pt_Dist(p, s1);
    if (u > 1) return Pt_Dist(p, s2);
    TfPt q{static_cast<float>(s1.X + u * dx), static_cast<float>(s1.Y + u * dy)};
    return Pt_Dist(p, q);
}

int Compare_Ops(const TPath_Op& a, const TPath_Op& b, float tol_mm, TfSeg& seg)
{
    seg = TfSeg{};
    float t = Mm_To_Pt(tol_mm);
    TfSeg sa = Seg_Ordered(a.Pt[0], a.Pt[1]);
    TfSeg sb = Seg_Ordered(b.Pt[0], b.Pt[1]);
    if (Pt_Near(sa.A, sb.A, tol_mm) && Pt_Near(sa.B, sb.B, tol_mm)) return lmSame;
    if (Apart(a, b, t)) return lmNone;
    bool a1 = Pt_On_Seg(sa.A, sb, tol_mm), a2 = Pt_On_Seg(sa.B, sb, tol_mm);
    if (a1 && a2) return lmOn_Other;
    if (Pt_On_Seg(sb.A, sa, tol_mm) && Pt_On_Seg(sb.B, sa, tol_mm)) return lmUnder_Other;
    if (!a1 && !a2) return lmNone;
    if (a1) {
        // b reaches over a's lesser end: the shared part runs from there to
        // b's greater end.
        if (!(Pt_Dist(sa.A, sb.B) >= t)) return lmNone;
        seg = Seg_Ordered(sa.A, sb.B);
        return lmOverlap_Start;
    }
    if (!(Pt_Dist(sb.A, sa.B) >= t)) return lmNone;
    seg = Seg_Ordered(sb.A, sa.B);
    return lmOverlap_End;
}
