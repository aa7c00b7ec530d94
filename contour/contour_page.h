// The contour cut of a page: the outline of what its art prints, grown by
// the offset and fitted with lines and curves, as canvas script lines that
// read like a cut layer's.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "contour/contour_build.h"
#include "core/contour_settings.h"

#include <functional>
#include <string>
#include <vector>

class TPDF_Page;

struct TContour_Result {
    std::vector<std::string> Lines;  // the script at the dpi asked
    TContour_Count Count;
    // What of the page's art could not be read ("" when all of it was):
    // the contour then misses that part.
    std::string Fault;
};

// is_art: whether a layer's content counts as art (the page's marks, cut
// and QR layers do not). False when the page is not there or memory ran
// out; a page without art gives true and no lines.
bool Contour_Script(TPDF_Page& page, const TContour_Settings& settings,
                    const std::function<bool(const std::string& layer)>& is_art, float dpi, TContour_Result& result);
