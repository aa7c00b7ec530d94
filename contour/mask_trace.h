// Raster art's area as polygons: the ink pixels of a mask traced into
// curves by potrace, the curves flattened, in points.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "contour/clip_units.h"
#include "pdf/raster_art.h"

#include <string>

// The polygons (holes as holes) of mask's ink, each curve within flatness
// points of potrace's. False with *error set when tracing failed.
bool Trace_Mask(const TArt_Mask& mask, double flatness, ClipperLib::Paths& area, std::string* error);
