// How a contour cut is made around a page's art.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

struct TContour_Settings {
    float Offset_mm = 0;         // distance outside the art; 0 cuts on its edge
    float Tolerance_mm = 0.05f;  // largest distance of the fitted curves from the exact outline
    float Mask_Dpi = 300;        // resolution at which raster art is read
    float White_Level = 0.95f;   // an opaque image's pixels this light or lighter are paper
    float Min_Hole_mm2 = 100;    // a hole inside a shape is cut only when larger
    float Min_Size_mm = 1;       // a contour narrower and lower than this is dropped
};
