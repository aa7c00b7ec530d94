// A closed polygon fitted with lines and cubic curves: corners stay
// corners, straight runs become lines and the rest smooth curves, none
// further from the polygon's vertices than the tolerance (least squares
// with fixed end tangents, split where the fit is worst).
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "pdf/page_paths.h"

#include <vector>

struct TFit_Pt {
    double X, Y;
};

// Sends the fitted outline of polygon (points, closed, no repeated end
// point needed) as one subpath (Move_To ... Close_Path) to sink, every
// coordinate multiplied by scale. A polygon of fewer than 3 points sends
// nothing. Returns the number of segments sent.
int Fit_Closed_Outline(const std::vector<TFit_Pt>& polygon, double tolerance, double scale, TPage_Path_Sink& sink);
