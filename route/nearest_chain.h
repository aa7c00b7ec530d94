// The greedy nearest-neighbour chain over start points, computed with a
// spatial index instead of a scan of every remaining point per step.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <vector>

// Returns the chain as indices into pts, position by position. It is the
// order that this plain procedure leaves in an array holding 0 .. n-1:
//
//   for k = 1 .. n-1:
//     j := the position m >= k whose point has the smallest Pt_Dist from the
//          point at position k-1, that distance below bound; the lowest
//          position among equal distances; none when nothing is below bound
//          (for k = n-1 simply k);
//     when j exists, swap the entries at k and j.
//
// Equal distances are equal floats from Pt_Dist, so ties are decided exactly
// as the plain scan decides them, duplicates included.
std::vector<int> Nearest_Chain(const std::vector<TfPt>& pts, float bound);
