// The cut lines and marks made for artwork that comes without them (see
// core/made_cuts.h): the contour read as the half cut, then the weeding
// cuts and the registration marks around what is cut. Each leaves its
// figures, or why it could not be made, in core.Made_Result.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"

#include <functional>
#include <string>

// Whether a layer's content counts as the page's art under the core's
// settings: the art layers named, else every layer but the registration
// marks and the cut layers (the QR code's the page never shows as art).
std::function<bool(const std::string& layer)> Art_Layer_Test(const TPDF_PathCore& core);

// The contour of the page's art through the pipeline into list, in place
// of a cut layer's paths; its figures in figures. keep: its script lines
// go to core.Text as well.
void Read_Contour_Cut(TPDF_PathCore& core, TPDF_Page& page, TObj_List& list, TReports& figures, bool keep);

// The weeding cuts and the added marks, as the settings ask, once the cut
// lists are read: the weeding cuts go after the half-cut objects, routed
// among themselves only, and the marks, placed around the art and every
// cut, become the page's marks and origin.
void Make_Weeding_And_Marks(TPDF_PathCore& core, TPDF_Page& page);

// The half-cut line of the result: "contour 2.00 mm".
std::string Contour_Source_Text(const TMade_Cuts& made);
