// Perforated cuts: the knife cuts CUT, leaves TIE uncut, and so on along
// the path's length, over corners and curves alike.
// - A closed outline gets a whole number of periods: the pattern is
//   stretched or shrunk to fit (by at most 10 % once the outline is ten
//   periods long), and the first cut starts at the outline's start.
// - An open path begins and ends with a cut, its pattern fitted the same
//   way; a path shorter than one cut is cut whole.
// - A tie never sits on a sharp corner (interior angle at most the given
//   angle): it moves past the corner, or before it, or goes.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <vector>

struct TPerforation {
    double Cut = 5, Tie = 1;  // in the points' unit
    double Sharp_Deg = 35;    // a corner this sharp or sharper is always cut
};

// The stretches where the knife is down, in order along the path, each a
// polyline. A tie of 0 or less (or a cut of 0 or less) cuts the whole path.
std::vector<std::vector<TdPt>> Perforate(const std::vector<TdPt>& path, bool closed, const TPerforation& pattern);
