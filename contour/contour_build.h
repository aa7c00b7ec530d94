// The contour of an area: the union of everything painted, grown by the
// offset with round corners (so shapes closer than twice the offset become
// one), holes kept only when large, specks dropped.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "contour/clip_units.h"
#include "core/contour_settings.h"

struct TContour_Count {
    int Outlines = 0;       // outer contours kept
    int Holes = 0;          // holes kept (each cut as a contour of its own)
    int Small_Dropped = 0;  // contours smaller than the size setting
    int Holes_Left = 0;     // holes too small to cut
};

// area: polygons in clip units, any orientation and overlap (nonzero
// winding). Returns closed polygons, each outer contour followed by its
// holes, with every corner within a quarter of the tolerance of the exact
// offset.
ClipperLib::Paths Build_Contours(const ClipperLib::Paths& area, const TContour_Settings& settings,
                                 TContour_Count* count = nullptr);
