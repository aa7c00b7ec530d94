// The route step: orders a list of cut objects for tool travel.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/log_sink.h"
#include "core/path_obj.h"
#include "route/route_params.h"

// Runs the step of params.Style; rsRoute_None does nothing at all.
void Optimize_Route(const TLog_Sink& log, TObj_List& list, const TRoute_Params& params, TReports& reports);

// Each step reorders objs (unless params.Level is rlNone), measures the
// routed list into reports.Optimized, copies it to reports.Routed and sends
// its timing to log.
void Optimize_Route_TSP(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params, TReports& reports);
void Optimize_Route_YOpt(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params, TReports& reports);
void Optimize_Route_Ymin(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params, TReports& reports);
// The best route (route_best.h); Move Len of its reports is the travel it
// shortened, from each object's real end to the next one's start.
void Optimize_Route_Best(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params, TReports& reports);
