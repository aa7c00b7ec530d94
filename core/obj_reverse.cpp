// SPDX-License-Identifier: AGPL-3.0-or-later
// Cutting an object the other way round or from another vertex: the
// operations are reordered and turned, the geometry stays the same.
#include "core/path_obj.h"

#include <algorithm>
#include <utility>

namespace {

bool Is_Drawn(const TPath_Op& op) { return op.Kind == okLine || op.Kind == okCurve; }

// The joint after the last operation is no joint: a value left there from an
// earlier place in the list would show a warning at the object's entry.
void Clear_Last_Joint(TPath_Obj& obj)
{
    TPath_Op& last = obj.Ops.back();
    last.Angle = 360.0f;
    last.Angle_Len = 0;
}

void Set_Move(TPath_Obj& obj)
{
    TfPt start = Op_Start_Pt(obj.Ops[1]);
    obj.Ops[0].Pt[0] = start;
    obj.Ops[0].Pt[1] = start;
}

}  // namespace

bool Obj_Can_Turn(const TPath_Obj& obj)
{
    if (obj.Ops.size() < 2 || obj.Ops[0].Kind != okMove) return false;
    return std::all_of(obj.Ops.begin() + 1, obj.Ops.end(), Is_Drawn);
}

void Obj_Reverse(TPath_Obj& obj)
{
    if (!Obj_Can_Turn(obj)) return;
    std::reverse(obj.Ops.begin() + 1, obj.Ops.end());
    for (size_t i = 1; i < obj.Ops.size(); ++i) {
        TPath_Op& op = obj.Ops[i];
        if (op.Kind == okLine) {
            std::swap(op.Pt[0], op.Pt[1]);
        } else {
            // A cubic Bezier run backwards is the same curve with its control
            // points in reverse order.
            std::swap(op.Pt[0], op.Pt[3]);
            std::swap(op.Pt[1], op.Pt[2]);
        }
        Op_Reverse_Pts(op);
        std::swap(op.Mark_A, op.Mark_B);
    }
    // Each joint's angle sits on the operation before it; after the turn
    // that is the other operation of the pair.
    for (size_t i = 1; i + 1 < obj.Ops.size(); ++i) {
        obj.Ops[i].Angle = obj.Ops[i + 1].Angle;
        obj.Ops[i].Angle_Len = obj.Ops[i + 1].Angle_Len;
    }
    Clear_Last_Joint(obj);
    Set_Move(obj);
}

void Obj_Rotate_Start(TPath_Obj& obj, size_t op)
{
    if (!Obj_Can_Turn(obj) || op <= 1 || op >= obj.Ops.size()) return;
    std::rotate(obj.Ops.begin() + 1, obj.Ops.begin() + static_cast<std::ptrdiff_t>(op), obj.Ops.end());
    Clear_Last_Joint(obj);
    Set_Move(obj);
}
