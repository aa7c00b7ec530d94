// SPDX-License-Identifier: AGPL-3.0-or-later
// Building a path object step by step, as the page reader and the plot-file
// readers walk their drawing commands. The caller threads the current point.
#include "core/path_core.h"

#include <cmath>

namespace {

TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r & 0xFF) + 256u * static_cast<TColor>(g & 0xFF) +
           65536u * static_cast<TColor>(b & 0xFF);
}

TPath_Op& Add_Op(TPath_Obj& obj, TOp_Kind kind)
{
    obj.Ops.emplace_back(kind);
    return obj.Ops.back();
}

}  // namespace

std::unique_ptr<TPath_Obj> TPDF_PathCore::Obj_New()
{
    auto obj = std::make_unique<TPath_Obj>();
    obj->Core = this;
    return obj;
}

void TPDF_PathCore::Obj_Move_To(TPath_Obj* obj, TfPt cur, TfPt& p_out, TfPt p)
{
    if (!obj) return;
    TPath_Op& op = Add_Op(*obj, okMove);
    op.Pt[0] = cur;
    op.Pt[1] = p;
    p_out = p;
}

void TPDF_PathCore::Obj_Line_To(TPath_Obj* obj, TfPt cur, TfPt& p_out, float tol, TfPt p)
{
    if (!obj) return;
    // A line that carries straight on from the last one lengthens it, so
    // that a polyline of tiny collinear steps is cut as one stroke.
    if (tol > 0 && obj->Ops.size() >= 2 && obj->Ops.back().Kind == okLine) {
        TPath_Op& last = obj->Ops.back();
        if (Seg_Continues({last.Pt[0], last.Pt[1]}, {cur, p}, tol)) {
            last.Pt[1] = p;
            ++obj->Merge_Count;
            p_out = p;
            return;
        }
    }
    TPath_Op& op = Add_Op(*obj, okLine);
    op.Pt[0] = cur;
    op.Pt[1] = p;
    p_out = p;
}

void TPDF_PathCore::Obj_Curve_To(TPath_Obj* obj, TfPt cur, TfPt& p_out, TfPt c1, TfPt c2, TfPt p)
{
    if (!obj) return;
    TPath_Op& op = Add_Op(*obj, okCurve);
    op.Pt = {cur, c1, c2, p};
    p_out = p;
}

void TPDF_PathCore::Obj_Close(TPath_Obj* obj, TfPt cur, TfPt& p_out)
{
    if (!obj) return;
    TfPt s;
    for (auto it = obj->Ops.rbegin(); it != obj->Ops.rend(); ++it) {
        if (it->Kind == okMove) {
            s = it->Pt[1];
            break;
        }
    }
    // A closing step shorter than the reader's rounding adds no line.
    if (std::fabs(double(cur.X) - s.X) >= 0.001 || std::fabs(double(cur.Y) - s.Y) >= 0.001) {
        TPath_Op& op = Add_Op(*obj, okLine);
        op.Pt[0] = cur;
        op.Pt[1] = s;
    }
    p_out = s;
}

void TPDF_PathCore::Obj_Stroke(TPath_Obj* obj, int r, int g, int b)
{
    if (!obj) return;
    obj->Has_Stroke = true;
    obj->Stroke_Color = Rgb(r, g, b);
}

void TPDF_PathCore::Obj_Fill(TPath_Obj* obj, int r, int g, int b)
{
    if (!obj) return;
    obj->Has_Fill = true;
    obj->Fill_Color = Rgb(r, g, b);
}

void TPDF_PathCore::Obj_Paint(TPath_Obj* obj, std::uint8_t v)
{
    if (!obj) return;
    obj->Clip = v;
}
