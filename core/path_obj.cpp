// SPDX-License-Identifier: AGPL-3.0-or-later
// Queries on operations and objects that do not change them.
#include "core/path_obj.h"

#include "core/units.h"

#include <cmath>

bool Obj_Is_Open(const TPath_Obj& obj)
{
    return Pt_To_Mm(Pt_Dist(Obj_Start_Pt(obj), Obj_End_Pt(obj))) > 0.1;
}

TfRect Obj_Ops_Box(const TPath_Obj& obj)
{
    // Control points are left out: the box is of the points the tool passes.
    TfRect box;
    bool started = false;
    auto add = [&](TfPt p) {
        if (!started) {
            box = {p.X, p.Y, p.X, p.Y};
            started = true;
        } else {
            box = Rect_Extend(box, p);
        }
    };
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind == okLine) {
            add(op.Pt[0]);
            add(op.Pt[1]);
        } else if (op.Kind == okCurve) {
            add(op.Pt[0]);
            add(op.Pt[3]);
        }
    }
    return box;
}

TfPt Obj_Near_Origin_Op(const TPath_Obj& obj)
{
    TfPt best;
    long double best_d = 0;
    bool found = false;
    for (const TPath_Op& op : obj.Ops) {
        long double d = 0;
        if (op.Kind != okNone) {
            long double x = op.Pt[0].X, y = op.Pt[0].Y;
            d = std::sqrt(x * x + y * y);
        }
        if (!found || d < best_d) {
            best = op.Pt[0];
            best_d = d;
            found = true;
        }
    }
    return best;
}

TCut_Split Split_Covered_Line(TfPt s, TfPt e, TfPt A, TfPt B)
{
    constexpr float kNear_Mm = 0.2f;
    TCut_Split r;
    r.Start = s;
    r.Mid = {static_cast<float>((double(s.X) + e.X) / 2), static_cast<float>((double(s.Y) + e.Y) / 2)};
    r.Finish = e;
    r.Cut1 = true;
    r.Cut2 = true;
    // The covered part is lifted over only when it reaches an end of the
    // line; a covered part in the middle is cut anyway.
    if (Pt_Near(e, B, kNear_Mm)) {
        r.Mid = A;
        r.Cut2 = false;
    } else if (Pt_Near(e, A, kNear_Mm)) {
        r.Mid = B;
        r.Cut2 = false;
    } else if (Pt_Near(s, A, kNear_Mm)) {
        r.Mid = B;
        r.Cut1 = false;
    } else if (Pt_Near(s, B, kNear_Mm)) {
        r.Mid = A;
        r.Cut1 = false;
    }
    return r;
}
