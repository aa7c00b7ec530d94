// SPDX-License-Identifier: AGPL-3.0-or-later
// The core's picture of a page painted into a view's bitmap: the usual
// body of a path view's OnRender handler. A whole picture is painted in
// bands of rows side by side on the worker pool; each band walks the
// whole job and keeps to its own rows, so the pixels are those of one
// painting.
#pragma once

#include <QRect>

class QFont;
class QImage;
class TPDF_PathCore;
struct TView_Xform;

// Paints into bitmap with the given font (the numbers' font) through
// transform xf.
// scale: device pixels per control pixel (the transform and the font are
// scaled by it); clip: bitmap pixels to draw, empty for all.
void Draw_Core_View(const TPDF_PathCore& core, QImage& bitmap, const QFont& font, const TView_Xform& xf,
                    double scale = 1.0, const QRect& clip = QRect());

// The whole picture in the given number of bands (1: in one piece).
void Draw_Core_View_Bands(const TPDF_PathCore& core, QImage& bitmap, const QFont& font, const TView_Xform& xf,
                          double scale, int bands);
