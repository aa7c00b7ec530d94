// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/cutter_paths.h"

#include "core/units.h"

#include <cmath>
#include <numbers>

namespace {

// Points closer than this (points) are one point to the knife.
constexpr float kSame_Pt = 1e-4f;
// Tip points closer than this (points, about 0.0035 mm) to the last kept
// one are dropped: the direction of so short a piece is rounding noise and
// would turn the blade for nothing. The run's last point is always kept.
constexpr float kMin_Step = 0.01f;
// Largest turn (degrees) between two points of a swivel arc.
constexpr double kArc_Step_Deg = 10;

bool Is_Cut(const TPath_Op& op)
{
    return op.Kind == okLine || op.Kind == okCurve;
}

TPath_Op Line_Op(TfPt a, TfPt b)
{
    TPath_Op op(okLine);
    op.Pt[0] = a;
    op.Pt[1] = b;
    Op_Flatten(op, 0);
    return op;
}

TPath_Op Move_Op(TfPt from, TfPt to)
{
    TPath_Op op(okMove);
    op.Pt[0] = from;
    op.Pt[1] = to;
    return op;
}

// The flattened points of a line or curve: those of the last build, or a
// fresh fine flattening for an operation that was never built.
TfPt_ArrayD Op_Points(const TPath_Op& op)
{
    if (op.Res_Pts().size() >= 2)
        return op.Res_Pts().Vec();
    TPath_Op tmp = op;
    Op_Flatten(tmp, 0.01f);
    return tmp.Res_Pts().Vec();
}

double Poly_Len(const TfPt_ArrayD& pts)
{
    double len = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        len += Pt_Dist(pts[i - 1], pts[i]);
    return len;
}

TdPt Lerp(TdPt a, TdPt b, double t)
{
    return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
}

TfPt To_F(TdPt p)
{
    return {static_cast<float>(p.X), static_cast<float>(p.Y)};
}

// The first part of a curve, up to where `length` of it is cut. The
// flattened points of a build lie at even steps of the curve parameter, so
// the parameter of the cut end is read from them; the part keeps those
// points and ends on the split point.
TPath_Op Curve_Head(const TPath_Op& op, double length)
{
    const TfPt_ArrayD pts = Op_Points(op);
    const size_t n = pts.size() - 1;
    TfPt_ArrayD head{pts[0]};
    double t = 1, done = 0;
    for (size_t i = 1; i <= n; ++i) {
        double seg = Pt_Dist(pts[i - 1], pts[i]);
        if (done + seg >= length) {
            double f = seg > 0 ? (length - done) / seg : 0;
            t = (static_cast<double>(i - 1) + f) / static_cast<double>(n);
            break;
        }
        done += seg;
        head.push_back(pts[i]);
    }
    // De Casteljau split at t: the first part's control points.
    TdPt P[4];
    for (int k = 0; k < 4; ++k)
        P[k] = {op.Pt[static_cast<size_t>(k)].X, op.Pt[static_cast<size_t>(k)].Y};
    TdPt a = Lerp(P[0], P[1], t), b = Lerp(P[1], P[2], t), c = Lerp(P[2], P[3], t);
    TdPt ab = Lerp(a, b, t), bc = Lerp(b, c, t), end = Lerp(ab, bc, t);
    TPath_Op part(okCurve);
    part.Pt = {op.Pt[0], To_F(a), To_F(ab), To_F(end)};
    part.Curve_Mark = op.Curve_Mark;
    if (Pt_Dist(head.back(), To_F(end)) > kSame_Pt)
        head.push_back(To_F(end));
    if (head.size() < 2)
        head.push_back(To_F(end));
    TPath_Op div = part;
    Op_Flatten(div, 0);
    Op_Set_Pts(part, head, div.Div_Pts().Vec());
    part.Box = div.Box;
    part.Center = div.Center;
    part.Mid = div.Mid;
    part.Len = static_cast<float>(Poly_Len(head));
    return part;
}

// The first part of a line, `length` long; a covered middle no longer
// applies to the shorter line.
TPath_Op Line_Head(const TPath_Op& op, double length, double full)
{
    float t = static_cast<float>(length / full);
    TPath_Op part = Line_Op(op.Pt[0], Seg_Lerp({op.Pt[0], op.Pt[1]}, t));
    if (Wholly_Covered(op.Line_Mark))
        part.Line_Mark = op.Line_Mark;
    return part;
}

TdPt Unit(TfPt a, TfPt b)
{
    double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, l = std::hypot(dx, dy);
    return {dx / l, dy / l};
}

TfPt Along(TfPt c, TdPt d, double off)
{
    return {static_cast<float>(c.X + d.X * off), static_cast<float>(c.Y + d.Y * off)};
}

void Push_Pt(TfPt_ArrayD& out, TfPt p)
{
    if (out.empty() || Pt_Dist(out.back(), p) > kSame_Pt)
        out.push_back(p);
}

// The holder turning about the tip at c from direction a to b: points on
// the circle of radius off when the turn is sharper than limit_deg, then
// the point behind b; a gentle turn is only that last point.
void Swivel(TfPt_ArrayD& out, TfPt c, TdPt a, TdPt b, double off, double limit_deg)
{
    const double turn = std::atan2(a.X * b.Y - a.Y * b.X, a.X * b.X + a.Y * b.Y);
    const double deg = std::fabs(turn) * 180 / std::numbers::pi;
    if (deg > limit_deg) {
        int steps = static_cast<int>(std::ceil(deg / kArc_Step_Deg));
        for (int k = 1; k < steps; ++k) {
            double r = turn * k / steps, cs = std::cos(r), sn = std::sin(r);
            Push_Pt(out, Along(c, {a.X * cs - a.Y * sn, a.X * sn + a.Y * cs}, off));
        }
    }
    Push_Pt(out, Along(c, b, off));
}

// Ends the current run of tip points into obj as a move and lines.
void Flush_Run(TfPt_ArrayD& run, TPath_Obj& out, float offset, float angle, TfPt& blade_dir, TfPt& cur)
{
    TfPt_ArrayD w = Blade_Offset_Run(run, offset, angle, blade_dir);
    run.clear();
    if (w.size() < 2)
        return;
    out.Ops.push_back(Move_Op(cur, w[0]));
    for (size_t i = 1; i < w.size(); ++i)
        out.Ops.push_back(Line_Op(w[i - 1], w[i]));
    cur = w.back();
}

void Sum_Obj(TPath_Obj& obj)
{
    obj.Cut_Len = 0;
    for (const TPath_Op& op : obj.Ops)
        if (Is_Cut(op) && !Wholly_Covered(op.Line_Mark))
            obj.Cut_Len += op.Len;
}

}  // namespace

std::unique_ptr<TPath_Obj> Overcut_Obj(const TPath_Obj& obj, float length)
{
    auto out = std::make_unique<TPath_Obj>(obj);
    if (!(length > 0))
        return out;
    size_t first = 0;
    while (first < obj.Ops.size() && !Is_Cut(obj.Ops[first]))
        ++first;
    if (first == obj.Ops.size())
        return out;
    size_t last = obj.Ops.size() - 1;
    while (!Is_Cut(obj.Ops[last]))
        --last;
    if (Pt_Dist(Op_Start_Pt(obj.Ops[first]), Op_End_Pt(obj.Ops[last])) > 0.01f)
        return out;  // open: nothing to close
    double left = length;
    for (size_t i = first; i < obj.Ops.size() && Is_Cut(obj.Ops[i]) && left > 0; ++i) {
        const TPath_Op& op = obj.Ops[i];
        const double len = Poly_Len(Op_Points(op));
        if (len <= left) {
            out->Ops.push_back(op);
            left -= len;
        } else if (op.Kind == okLine) {
            out->Ops.push_back(Line_Head(op, left, len));
            left = 0;
        } else {
            out->Ops.push_back(Curve_Head(op, left));
            left = 0;
        }
    }
    Sum_Obj(*out);
    return out;
}

TfPt_ArrayD Blade_Offset_Run(const TfPt_ArrayD& tip, float offset, float angle_deg, TfPt& blade_dir)
{
    TfPt_ArrayD p;
    for (const TfPt& q : tip)
        if (p.empty() || Pt_Dist(p.back(), q) >= kMin_Step)
            p.push_back(q);
    if (p.size() > 1 && !tip.empty() && Pt_Dist(p.back(), tip.back()) > 0)
        p.back() = tip.back();
    TfPt_ArrayD out;
    if (p.size() < 2)
        return out;
    std::vector<TdPt> d;
    for (size_t i = 1; i < p.size(); ++i)
        d.push_back(Unit(p[i - 1], p[i]));
    TdPt b{blade_dir.X, blade_dir.Y};
    double bl = std::hypot(b.X, b.Y);
    b = bl > 0 ? TdPt{b.X / bl, b.Y / bl} : d[0];
    // Lead-in: down behind the start in the blade's direction, then swivel
    // about the start until the blade points along the first segment.
    out.push_back(Along(p[0], b, offset));
    Swivel(out, p[0], b, d[0], offset, angle_deg);
    for (size_t i = 0; i < d.size(); ++i) {
        Push_Pt(out, Along(p[i + 1], d[i], offset));
        if (i + 1 < d.size())
            Swivel(out, p[i + 1], d[i], d[i + 1], offset, angle_deg);
    }
    blade_dir = {static_cast<float>(d.back().X), static_cast<float>(d.back().Y)};
    return out;
}

std::unique_ptr<TPath_Obj> Blade_Offset_Obj(const TPath_Obj& obj, float offset, float angle_deg, TfPt& blade_dir)
{
    auto out = std::make_unique<TPath_Obj>(obj);
    out->Ops.clear();
    TfPt_ArrayD run;
    TfPt cur{};
    auto Flush = [&] { Flush_Run(run, *out, offset, angle_deg, blade_dir, cur); };
    auto Cut_To = [&](TfPt from, TfPt to) {
        if (run.empty())
            run.push_back(from);
        run.push_back(to);
    };
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind == okMove) {
            Flush();
        } else if (op.Kind == okLine && Wholly_Covered(op.Line_Mark)) {
            Flush();
        } else if (op.Kind == okLine && Partly_Covered_Mark(op.Line_Mark)) {
            TCut_Split s = Split_Covered_Line(op.Pt[0], op.Pt[1], op.Mark_A, op.Mark_B);
            if (s.Cut1)
                Cut_To(op.Pt[0], s.Mid);
            else
                Flush();
            if (s.Cut2)
                Cut_To(s.Mid, s.Finish);
            else
                Flush();
        } else if (op.Kind == okLine) {
            Cut_To(op.Pt[0], op.Pt[1]);
        } else if (op.Kind == okCurve) {
            const TfPt_ArrayD pts = Op_Points(op);
            for (size_t i = 1; i < pts.size(); ++i)
                Cut_To(pts[i - 1], pts[i]);
        }
    }
    Flush();
    Sum_Obj(*out);
    return out;
}

TObj_List Cutter_Objs(const TObj_List& list, const TCutter_Options& opt, TfPt& blade_dir)
{
    TObj_List out;
    out.reserve(list.size());
    const float overcut = Mm_To_Pt(opt.Overcut_Mm);
    const float offset = Mm_To_Pt(opt.Blade_Offset_Mm);
    for (const auto& obj : list) {
        auto o = Overcut_Obj(*obj, overcut);
        if (offset > 0)
            o = Blade_Offset_Obj(*o, offset, opt.Blade_Angle, blade_dir);
        out.push_back(std::move(o));
    }
    return out;
}

double Cut_Length(const TObj_List& list)
{
    double len = 0;
    for (const auto& obj : list)
        for (const TPath_Op& op : obj->Ops)
            if (Is_Cut(op) && !Wholly_Covered(op.Line_Mark))
                len += Poly_Len(Op_Points(op));
    return len;
}
