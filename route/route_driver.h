// The route step: orders a list of cut objects for tool travel.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"

// Runs the step of the chosen style; rsRoute_None does nothing at all.
void Optimize_Route(TPDF_PathCore& core, TObj_List& list, TRoute_Style style, TRoute_Level level);

// Each step reorders objs (unless level is rlNone), measures the routed list
// into Reports.Optimized, copies it to Reports.Routed and sends its timing.
void Optimize_Route_TSP(TPDF_PathCore& core, TObj_List& objs, TRoute_Level level);
void Optimize_Route_YOpt(TPDF_PathCore& core, TObj_List& objs, TRoute_Level level);
void Optimize_Route_Ymin(TPDF_PathCore& core, TObj_List& objs, TRoute_Level level);
// The best route (route_best.h); Move Len of its reports is the travel it
// shortened, from each object's real end to the next one's start.
void Optimize_Route_Best(TPDF_PathCore& core, TObj_List& objs, TRoute_Level level);
