// What the route step needs to know, as values the caller fills in: the
// routers never reach back into the conversion core for their settings.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"

struct TRoute_Params {
    TRoute_Style Style = rsRoute_TSP;
    TRoute_Level Level = rlHigh;
    // Seconds the best route may search before it keeps the best tour so far.
    float Time_Limit_S = 2;
    // The registration origin, where the cutter leaves the tool: the best
    // route starts there and every route's travel is measured from it.
    TfPt Origin{0, 0};
    // The page size; the nearest-neighbour chain takes no step longer than
    // a hundred of its diagonals.
    TfPt Page_Size{300, 300};
};
