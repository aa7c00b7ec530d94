// SPDX-License-Identifier: AGPL-3.0-or-later
// Splitting a path of several subpaths into one object per subpath.
#include "core/path_core.h"
#include "core/path_walk.h"

void TPDF_PathCore::Obj_Split(TObj_List& list, const TPath_Obj& obj)
{
    TPath_Obj* t = nullptr;  // no target until the first move
    TfPt c;
    Walk_Ops(obj.Ops, TOp_Walker{[&](const TPath_Op& op) {
                                     auto n = Obj_New();
                                     n->Clip = obj.Clip;
                                     n->Has_Stroke = obj.Has_Stroke;
                                     n->Stroke_Color = obj.Stroke_Color;
                                     n->Has_Fill = obj.Has_Fill;
                                     n->Fill_Color = obj.Fill_Color;
                                     n->Pen = obj.Pen;
                                     Obj_Move_To(n.get(), op.Pt[0], c, op.Pt[1]);
                                     t = n.get();
                                     list.push_back(std::move(n));
                                 },
                                 [&](const TPath_Op& op) { Obj_Line_To(t, op.Pt[0], c, 0, op.Pt[1]); },
                                 [&](const TPath_Op& op) {
                                     Obj_Curve_To(t, op.Pt[0], c, op.Pt[1], op.Pt[2], op.Pt[3]);
                                 }});
}
