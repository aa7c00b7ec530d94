// SPDX-License-Identifier: AGPL-3.0-or-later
// Finalizing an object's geometry: flattened points, lengths, bounds, the
// point sequence and the joint angles.
#include "core/path_obj.h"

#include <cmath>

namespace {

bool Is_Drawn(const TPath_Op& op) { return op.Kind == okLine || op.Kind == okCurve; }

void Add_Line(TPath_Obj& obj, const TPath_Op& op)
{
    if (Wholly_Covered(op.Line_Mark)) {
        obj.Skip_Len += op.Len;  // passed with the tool up
    } else if (Partly_Covered_Mark(op.Line_Mark)) {
        float c = Pt_Dist(op.Mark_A, op.Mark_B);
        obj.Cut_Len = static_cast<float>(double(obj.Cut_Len) + op.Len - c);
        obj.Skip_Len += c;
    } else {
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
    // One list per thread, kept between objects, and the result copied into
    // the room the object's points already have: a page is built several
    // times, and the allocations were most of the cost of this step.
    thread_local TPt_List list;
    list.Pts_Clear();
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind == okLine) {
            list.Pts_Add(op.Pt[0], kPt_Tol);
            list.Pts_Add(op.Pt[1], kPt_Tol);
        } else if (op.Kind == okMove) {
            list.Pts_Add(op.Pt[1], kPt_Tol);
        } else if (op.Kind == okCurve) {
            for (const TfPt& p : op.Div_Pts())
                list.Pts_Add(p, kPt_Tol);
        }
    }
    obj.Pts.assign(list.Points().begin(), list.Points().end());
}

}  // namespace

void Obj_Build(TPath_Obj& obj, float res)
{
    obj.Built_Res = res;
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
    Obj_Joint_Angles(obj);
}
