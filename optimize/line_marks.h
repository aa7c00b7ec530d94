// SPDX-License-Identifier: AGPL-3.0-or-later
// Comparison of line operations of neighbouring objects: which line repeats
// or overlaps which, written as Line_Mark (and Mark_A, Mark_B).
//
// Marks: 1 the same segment as the neighbour's line; 2 lies wholly on the
// neighbour's line; 3 the pivot's line lies wholly on it; 4 its greater end
// overlaps the neighbour's line; 5 the neighbour's line overlaps it from the
// pivot line's lesser end. 4 and 5 carry the shared part in Mark_A, Mark_B.
#pragma once

#include "core/path_obj.h"

// Distance from p to the nearest point of the segment s1-s2.
float Dist_To_Seg(TfPt p, TfPt s1, TfPt s2);

// The mark (0 to 5) that line a compared with line b calls for at tolerance
// tol_mm; for 4 and 5, seg receives the shared part, otherwise a zero one.
int Compare_Ops(const TPath_Op& a, const TPath_Op& b, float tol_mm, TfSeg& seg);

// Compares every line of object i with every line of object j and writes
// the marks onto operations that are still unmarked. Invalid indices do
// nothing.
void Mark_ObjPair(TObj_List& list, int i, float tol_mm, int j);
