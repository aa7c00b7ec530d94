// The box of what a page's art prints: its painted paths (a stroke with its
// width) and the ink of its raster art, in the page frame.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/contour_settings.h"
#include "core/geometry.h"

#include <functional>
#include <string>

class TPDF_Page;

struct TArt_Box {
    TfRect Box{0, 0, 0, 0};
    bool Any = false;   // something prints
    std::string Fault;  // what of the art could not be read ("" when all)
};

// is_art as for Contour_Script. The raster art is read at a quarter of the
// contour's mask resolution: the box is for placing marks around, a pixel
// of 0.3 mm is well inside any gap to them.
TArt_Box Art_Box(TPDF_Page& page, const TContour_Settings& settings,
                 const std::function<bool(const std::string& layer)>& is_art);
