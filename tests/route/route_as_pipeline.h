// The route step as the pipeline runs it on a core: the core's route
// values with the given style and level, its message event as the log and
// its reports as the step's reports.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "convert/pipeline.h"
#include "route/route_driver.h"

inline void Route_As_Pipeline(TPDF_PathCore& core, TObj_List& objs, TRoute_Style style, TRoute_Level level)
{
    TRoute_Params params = Route_Params_Of(core.Settings(), core.Result());
    params.Style = style;
    params.Level = level;
    Optimize_Route(core, objs, params, core.Reports);
}
