// Random pages for the best route's tests and benchmarks: scattered closed
// shapes, scattered open strokes and nests of rings, as tour items and as
// path objects.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_obj.h"
#include "route/best_tour.h"

#include <vector>

// A3 in points.
constexpr float kRoute_Page_W = 842, kRoute_Page_H = 1191;

struct TRoute_Page {
    std::vector<TBest_Item> Items;
    // Before[i]: the items inside item i (cut before it).
    std::vector<std::vector<int>> Before;
};

// n closed polygons of 4 to 8 vertices spread uniformly over the page.
TRoute_Page Random_Closed_Page(int n, unsigned seed);
// n small closed polygons in clusters of about 40 around random centres, the
// clusters far apart compared with the shapes inside them: the kind of page
// where the order of the clusters matters as much as the order inside each.
TRoute_Page Clustered_Page(int n, unsigned seed);
// n open strokes (a start and an end) of random direction and length.
TRoute_Page Random_Open_Page(int n, unsigned seed);
// nests nests of `rings` concentric 12-sided rings; inner rings come later
// in the list than the rings around them, as artwork is often drawn.
TRoute_Page Nested_Page(int nests, int rings, unsigned seed);
// The same page without its precedence.
TRoute_Page Unconstrained(TRoute_Page page);

// The items as measured path objects: closed items become closed polylines
// starting at their first vertex, open ones two-point strokes.
TObj_List Page_Objs(const TRoute_Page& page);

// The best travel of several long runs with different seeds, each of
// kicks_per_item perturbation rounds per object: the reference that a
// default run is compared with.
double Restarts_Reference(const TRoute_Page& page, int runs, double kicks_per_item, double seconds_each);
