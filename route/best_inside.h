// Which objects of a list lie inside a closed object of the same list: the
// objects that the best route must cut before that enclosure.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_obj.h"

#include <vector>

// For every object i, the indices of the objects inside it: object i is
// closed (its Closed flag from the layer pass, or its end back at its start)
// and every flattened point of the other object lies inside the polygon of
// i's flattened points, the other object's box inside i's box. A closed
// object counts as inside only when it is smaller in area, so two equal
// shapes never have to come before each other. Needs measured objects.
std::vector<std::vector<int>> Inside_Lists(const TObj_List& objs);

// True when p lies inside the polygon poly (even-odd rule; the last point
// joins the first).
bool Pt_In_Polygon(TfPt p, const TfPt_ArrayD& poly);
