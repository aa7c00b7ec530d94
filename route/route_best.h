// The "Route Best" style on an object list: cutting order, direction of
// open objects and entry vertex of closed ones for the shortest knife
// travel, enclosed objects first.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"
#include "route/best_tour.h"

// The objects as the tour sees them (needs measured objects).
std::vector<TBest_Item> Best_Items(const TObj_List& objs);

// Reorders objs, reverses the open objects the tour cuts backwards and
// rotates the closed ones to their entry vertex. The search starts at the
// registration origin and stops after core.Opti_Route_Time seconds.
void Route_Best(const TPDF_PathCore& core, TObj_List& objs);
