// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/route_driver.h"

void Optimize_Route(TPDF_PathCore&, TObj_List&, TRoute_Style, TRoute_Level)
{
    // Placeholder until the routers land: leaves the list in its order.
}
