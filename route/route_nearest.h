// The start object of a route and the greedy nearest-neighbour chain that
// orders lists too large for the TSP router (or when it fails).
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_obj.h"

// Index of the object a route starts with: of the objects whose box holds no
// other object's box, the one whose operation point nearest the page origin
// is nearest to it (the first in list order among equals); -1 when the list
// is empty or no object qualifies.
int Find_Start_Obj(const TObj_List& objs);

// Index of the object after position i whose start point lies nearest to the
// start point of the object at i, below a hundred page diagonals; the lower
// index among equals; -1 when none lies that near. Without a search: i for
// the last index, i+1 for the one before it, -1 outside the list.
int Find_Next_Obj(TfPt page_size, const TObj_List& objs, int i);

// Exchanges two entries; ignores i = j and indices outside the list.
void Swap_Objs(TObj_List& objs, int i, int j);

// Keeps the first object first and gives each following position the
// remaining object nearest (by start points) to the one placed before it:
// the order of Find_Next_Obj and Swap_Objs applied for k = 1 .. Count-1,
// computed in about n log n.
void Route_Nearest(TfPt page_size, TObj_List& objs);

// A hundred page diagonals: no step of the chain is longer.
float Next_Obj_Bound(TfPt page_size);
