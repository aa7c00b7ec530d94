// Weeding aids: a box around all cut objects at a margin, and straight
// lines across the box through the gaps between objects, so that the waste
// around the pieces comes off in strips. A line runs across the whole box
// through the middle of a gap between the objects' extents, so it crosses
// and touches none; a gap narrower than the setting gets no line.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "contour/curve_fit.h"
#include "core/weed_settings.h"

#include <vector>

struct TWeed_Result {
    std::vector<TFit_Pt> Box;  // four corners, closed; empty without objects
    // Straight lines, each from one side of the box to the opposite one.
    std::vector<std::pair<TFit_Pt, TFit_Pt>> Lines;
};

// objects: the cut objects as polylines in points (curves flattened).
TWeed_Result Weed_Cuts(const std::vector<std::vector<TFit_Pt>>& objects, const TWeed_Settings& settings);
