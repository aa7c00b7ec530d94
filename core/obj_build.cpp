// SPDX-License-Identifier: AGPL-3.0-or-later
// Finalizing an object's geometry: flattened points, lengths, bounds, the
// point sequence and the joint angles.
#include "core/path_obj.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool Is_Drawn(const TPath_Op& op) { return op.Kind == okLine || op.Kind == okCurve; }

void Add_Line(TPath_Obj& obj, const TPath_Op& op)
{
    switch (op.Line_Mark) {
    case 1:
    case 2:
    case 3:
        obj.Skip_Len += op.Len;  // wholly covered: passed with the tool up
        break;
    case 4:
    case 5: {
        float c = Pt_Dist(op.Mark_A, op.Mark_B);
        obj.Cut_Len = static_cast<float>(double(obj.Cut_Len) + op.Len - c);
        obj.Skip_Len += c;
        break;
    }
    default:
        obj.Cut_Len += op.Len;
    }
    obj.Box = Rect_Union(obj.Box, op.Box);
    ++obj.Line_Count;
}

void Add_Curve(TPath_Obj& obj, const TPath_Op& op)
{
    obj.Cut_Len += op.Len;
    obj.Box = Rect_Union(obj.Box, op.Box);
    ++obj.Curve_Count;
}

void Fill_Pts(TPath_Obj& obj)
{
    constexpr float kPt_Tol = 0.1f;
    TPt_List list;
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind == okLine) {
            list.Pts_Add(op.Pt[0], kPt_Tol);
            list.Pts_Add(op.Pt[1], kPt_Tol);
        } else if (op.Kind == okMove) {
            list.Pts_Add(op.Pt[1], kPt_Tol);
        } else if (op.Kind == okCurve) {
            for (const TfPt& p : op.Div_Pts)
                list.Pts_Add(p, kPt_Tol);
        }
    }
    obj.Pts = list.Points();
}

// Angle at the joint of op and next, measured between the last piece of op
// and the first piece of next: 180 is straight on, small is a sharp turn.
void Set_Angle(TPath_Op& op, const TPath_Op& next)
{
    size_t n = op.Res_Pts.size();
    if (n < 2 || next.Res_Pts.size() < 2) return;
    TfPt v = op.Res_Pts[n - 1], a = op.Res_Pts[n - 2], b = next.Res_Pts[1];
    TfPt d1{a.X - v.X, a.Y - v.Y};
    TfPt d2{b.X - v.X, b.Y - v.Y};
    long double l1 = std::sqrt(static_cast<long double>(d1.X) * d1.X + static_cast<long double>(d1.Y) * d1.Y);
    long double l2 = std::sqrt(static_cast<long double>(d2.X) * d2.X + static_cast<long double>(d2.Y) * d2.Y);
    float m = static_cast<float>(l1 * l2);
    if (m < 0.001f) {
        op.Angle = 0;  // a zero-length piece has no direction
    } else {
        long double dot = static_cast<long double>(d1.X) * d2.X + static_cast<long double>(d1.Y) * d2.Y;
        long double c = std::clamp(dot / m, -1.0L, 1.0L);
        op.Angle = static_cast<float>(std::acos(c) * 180.0L / std::numbers::pi_v<long double>);
    }
    op.Angle_Len = std::min(op.Len, next.Len);
}

}  // namespace

void Obj_Build(TPath_Obj& obj, float res)
{
    obj.Cut_Len = 0;
    obj.Skip_Len = 0;
    obj.Line_Count = 0;
    obj.Curve_Count = 0;
    obj.Box = {};
    obj.Center = {};
    for (TPath_Op& op : obj.Ops) {
        if (!Is_Drawn(op)) continue;
        Op_Flatten(op, res);
        if (op.Kind == okLine)
            Add_Line(obj, op);
        else
            Add_Curve(obj, op);
    }
    obj.Center = Rect_Center(obj.Box);
    Fill_Pts(obj);
    for (size_t i = 0; i + 1 < obj.Ops.size(); ++i)
        if (Is_Drawn(obj.Ops[i]) && Is_Drawn(obj.Ops[i + 1])) Set_Angle(obj.Ops[i], obj.Ops[i + 1]);
}
