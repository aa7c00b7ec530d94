// SPDX-License-Identifier: AGPL-3.0-or-later
// How far the job reaches: the page, and the cut paths wherever they go.
// Paths may lie far beyond the page (artwork placed off the sheet); a view
// fitted to the page alone would hide them.
#pragma once

#include "core/path_core.h"

// The page's box joined with the boxes of the cut objects, in points.
TfRect Job_Extent(const TPDF_PathCore& core);

// Whether the cut paths reach beyond the page.
bool Paths_Outside_Page(const TPDF_PathCore& core);
