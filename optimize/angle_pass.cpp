// SPDX-License-Identifier: AGPL-3.0-or-later
// The angle pass: the joint angles that the view's sharp-corner warning
// reads, measured afresh on the current operations.
#include "core/path_obj.h"

#include "core/time_lap.h"
#include "core/worker_pool.h"
#include "optimize/passes.h"

namespace {

// Below this many objects a part costs more to hand over than to measure.
constexpr int kObjs_Per_Part = 256;

}  // namespace

void Optimize_Angle(const TLog_Sink& log, TObj_List& list)
{
    TTime_Lap lap;
    lap.Lap_Start();
    // Each object's angles are its own: measured on the worker threads.
    Parallel_For(static_cast<int>(list.size()), kObjs_Per_Part, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) Obj_Joint_Angles(*list[size_t(i)]);
    });
    log("  Optimize Angle (" + Ms_Text(lap.Lap_Ms()) + " ms ) ");
}
