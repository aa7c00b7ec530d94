// SPDX-License-Identifier: AGPL-3.0-or-later
// The angle pass: the joint angles that the view's sharp-corner warning
// reads, measured afresh on the current operations.
#include "core/path_obj.h"

#include "core/time_lap.h"
#include "optimize/passes.h"

void Optimize_Angle(TPDF_PathCore& core, TObj_List& list)
{
    TTime_Lap lap;
    lap.Lap_Start();
    for (auto& obj : list) Obj_Joint_Angles(*obj);
    core.Debug_Msg("  Optimize Angle (" + Ms_Text(lap.Lap_Ms()) + " ms ) ");
}
