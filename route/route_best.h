// The "Route Best" style on an object list: cutting order, direction of
// open objects and entry vertex of closed ones for the shortest knife
// travel, enclosed objects first.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_obj.h"
#include "route/best_tour.h"
#include "route/route_params.h"

// The objects as the tour sees them (needs measured objects).
std::vector<TBest_Item> Best_Items(const TObj_List& objs);

// Reorders objs, reverses the open objects the tour cuts backwards and
// rotates the closed ones to their entry vertex. The search starts at
// params.Origin and stops after params.Time_Limit_S seconds at the latest;
// returns false when that limit, not the search, ended it.
bool Route_Best(const TRoute_Params& params, TObj_List& objs);
