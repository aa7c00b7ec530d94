// SPDX-License-Identifier: AGPL-3.0-or-later
// Plain transcriptions of the routing loops, step by step and with the
// quadratic scans, against which the fast implementations are checked.
#pragma once

#include "core/path_obj.h"

#include <vector>

// The chain of Find_Next_Obj and Swap_Objs over bare points: the result is
// the point indices position by position.
std::vector<int> Ref_Nearest_Chain(const std::vector<TfPt>& pts, float bound);

// The start object: the list-order scan with a box test per improvement.
int Ref_Find_Start_Obj(const TObj_List& objs);

// A grid sweep with cells emptied by the first/next selection loops.
// ymin: rows visited in pairs. Returns the order (empty when the sweep
// fails) and the length.
struct TRef_Sweep {
    std::vector<const TPath_Obj*> Order;
    float Length = 0;
    bool Ok = false;
};
TRef_Sweep Ref_Grid_Sweep(const TObj_List& objs, int rows, int cols, bool ymin);

// The grid size with the shortest sweep over rows 2..40 x columns 2..20.
struct TRef_Size {
    int Rows = 0, Cols = 0;
};
TRef_Size Ref_YOpt_Size(const TObj_List& objs);

// The whole YOpt search: 39 x 19 sizes, then twice the winning rows.
std::vector<const TPath_Obj*> Ref_YOpt_Order(const TObj_List& objs);
