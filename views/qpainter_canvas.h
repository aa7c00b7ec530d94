// SPDX-License-Identifier: AGPL-3.0-or-later
// The core's drawing canvas over a QPainter, with the pixel rules of the
// core's drawing: no antialiasing, lines without their last pixel,
// rectangles without their right and bottom edges.
#pragma once

#include "core/canvas.h"
#include "views/ellipse_stamp.h"

#include <QColor>
#include <QPen>
#include <QPolygon>
#include <QRect>

class QPainter;
class QImage;
class QFont;
class TPDF_PathCore;
struct TView_Xform;

QColor To_QColor(TColor c);

class TQPainter_Canvas : public TCanvas {
public:
    // The painter must be active; the canvas leaves it as it found it
    // apart from pen, brush and antialiasing. Its clip and transform are
    // read here and must stay while the canvas draws.
    explicit TQPainter_Canvas(QPainter& painter);

    void Set_Pen(TColor color, int width) override;
    void Set_Brush(TColor color, TBrush_Style style) override;
    void Set_Font_Color(TColor color) override;
    void Move_To(TiPt p) override;
    void Line_To(TiPt p) override;
    void Polyline(const std::vector<TiPt>& pts) override;
    void Rectangle(const TiRect& r) override;
    void Ellipse(const TiRect& r) override;
    void Fill_Rect(const TiRect& r) override;
    void Set_Pixel(TiPt p, TColor color) override;
    void Text_Out(TiPt p, const std::string& text) override;
    TiPt Text_Extent(const std::string& text) override;
    TiRect Clip_Rect() const override;
    void Set_Edge(TColor color, int width) override;
    void Set_Dash(bool dashed) override;

private:
    void Use_Pen();
    // The pen's own shape, width + 2 x the edge, in the edge colour: drawn
    // first, it leaves the edge showing on both sides of the mark.
    QPen Edge_Pen() const;
    void Use_Brush();

    QPainter& P_;
    QPen Pen_;
    // What Pen_ was built from, so that setting the same pen again is cheap.
    bool Pen_Set_ = false;
    TColor Pen_Color_ = 0;
    int Pen_Width_ = 0;
    bool Dash_ = false;
    QColor Brush_Color_{Qt::white};
    TBrush_Style Brush_Style_ = bsSolid;
    QColor Font_Color_{Qt::black};
    QColor Edge_Color_;
    int Edge_W_ = 0;
    TiPt Cur_;
    TiRect Clip_;
    bool Pixel_Aligned_ = false;  // the painter maps pixels to whole pixels
    // Set_Pixel and Text_Out swap the painter's pen; the drawing pen comes
    // back lazily, and runs of pixels in one colour set it once.
    enum TPainter_Pen { ppDraw, ppPixel, ppText, ppEdge };
    TPainter_Pen Painter_Pen_ = ppDraw;
    QColor Pixel_Color_;
    TEllipse_Stamp Stamp_;
    QPolygon Poly_;
};
