// SPDX-License-Identifier: AGPL-3.0-or-later
#include "views/qpainter_canvas.h"

#include "convert/view_draw.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>

QColor To_QColor(TColor c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

namespace {

// A box with its corners in either order, as Qt wants it. At extreme zoom
// the corners lie far outside the control: they are brought within a range
// that neither overflows the width nor troubles Qt's fixed-point drawing,
// which changes nothing that is seen.
constexpr int kFar = 1 << 24;

QRect Normal_Rect(const TiRect& r)
{
    auto Near = [](int v) { return std::clamp(v, -kFar, kFar); };
    const int l = Near(std::min(r.Left, r.Right)), t = Near(std::min(r.Top, r.Bottom));
    const int w = Near(std::max(r.Left, r.Right)) - l, h = Near(std::max(r.Top, r.Bottom)) - t;
    return QRect(l, t, w, h);
}

}  // namespace

TQPainter_Canvas::TQPainter_Canvas(QPainter& painter) : P_(painter)
{
    P_.setRenderHint(QPainter::Antialiasing, false);
    Set_Pen(0, 1);
    if (P_.hasClipping()) {
        const QRect c = P_.clipBoundingRect().toAlignedRect();
        Clip_ = {c.left(), c.top(), c.left() + c.width(), c.top() + c.height()};
    } else if (P_.device()) {
        Clip_ = {0, 0, P_.device()->width(), P_.device()->height()};
    }
    // A stamp is a picture of pixels: it stands for a mark only where the
    // painter maps pixels to pixels.
    const QTransform t = P_.deviceTransform();
    Pixel_Aligned_ =
        t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

void TQPainter_Canvas::Set_Pen(TColor color, int width)
{
    // The view sets the pen once or more per object: the same pen again is
    // only brought back to the painter, not built anew.
    if (Pen_Set_ && color == Pen_Color_ && width == Pen_Width_) {
        Use_Pen();
        return;
    }
    Pen_Set_ = true;
    Pen_Color_ = color;
    Pen_Width_ = width;
    // Thin lines stop short of their end pixel; thick ones get round ends
    // so that redrawn warning lines cover the joints.
    // Warning lines over a dashed list stay whole.
    const Qt::PenStyle style = Dash_ && width <= 1 ? Qt::DashLine : Qt::SolidLine;
    Pen_ = QPen(To_QColor(color), std::max(width, 1), style, width > 1 ? Qt::RoundCap : Qt::FlatCap,
                width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    P_.setPen(Pen_);
    Painter_Pen_ = ppDraw;
}

void TQPainter_Canvas::Set_Brush(TColor color, TBrush_Style style)
{
    Brush_Color_ = To_QColor(color);
    Brush_Style_ = style;
}

void TQPainter_Canvas::Set_Font_Color(TColor color) { Font_Color_ = To_QColor(color); }

void TQPainter_Canvas::Use_Pen()
{
    if (Painter_Pen_ != ppDraw) {
        P_.setPen(Pen_);
        Painter_Pen_ = ppDraw;
    }
}

void TQPainter_Canvas::Use_Brush()
{
    P_.setBrush(Brush_Style_ == bsSolid ? QBrush(Brush_Color_) : QBrush(Qt::NoBrush));
}

void TQPainter_Canvas::Set_Dash(bool dashed)
{
    if (dashed == Dash_)
        return;
    Dash_ = dashed;
    // The next pen is built anew with the style.
    Pen_Set_ = false;
    if (Pen_Width_ > 0)
        Set_Pen(Pen_Color_, Pen_Width_);
}

void TQPainter_Canvas::Set_Edge(TColor color, int width)
{
    Edge_Color_ = To_QColor(color);
    Edge_W_ = std::max(width, 0);
}

QPen TQPainter_Canvas::Edge_Pen() const
{
    QPen pen = Pen_;
    pen.setColor(Edge_Color_);
    pen.setWidth(Pen_.width() + 2 * Edge_W_);
    // A thin line's flat end would leave its tip without an edge.
    if (pen.capStyle() == Qt::FlatCap)
        pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void TQPainter_Canvas::Move_To(TiPt p) { Cur_ = p; }

void TQPainter_Canvas::Line_To(TiPt p)
{
    if (Edge_W_ > 0) {
        P_.setPen(Edge_Pen());
        P_.drawLine(Cur_.X, Cur_.Y, p.X, p.Y);
        Painter_Pen_ = ppEdge;
    }
    Use_Pen();
    P_.drawLine(Cur_.X, Cur_.Y, p.X, p.Y);
    Cur_ = p;
}

void TQPainter_Canvas::Polyline(const std::vector<TiPt>& pts)
{
    if (pts.size() < 2)
        return;
    Use_Pen();
    // At a small zoom many points of a flattened curve fall on the same
    // pixel. A repeated point inside the line draws nothing, so it is left
    // out; the last point stays, since a thin line's flat end depends on
    // its last segment.
    QPolygon& poly = Poly_;  // kept, with its room, from line to line
    poly.clear();
    poly.reserve(static_cast<qsizetype>(pts.size()));
    const std::size_t last = pts.size() - 1;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const QPoint q(pts[i].X, pts[i].Y);
        if (i > 0 && i < last && q == poly.back())
            continue;
        poly.append(q);
    }
    if (Edge_W_ > 0) {
        P_.setPen(Edge_Pen());
        P_.drawPolyline(poly);
        P_.setPen(Pen_);
    }
    P_.drawPolyline(poly);
}

void TQPainter_Canvas::Rectangle(const TiRect& r)
{
    const QRect box = Normal_Rect(r);
    if (box.width() < 1 || box.height() < 1)
        return;
    if (Brush_Style_ == bsSolid)
        P_.fillRect(box, Brush_Color_);
    P_.setBrush(Qt::NoBrush);
    // QPainter outlines cover width + 1 pixels; the box's own edges stop
    // one short of Right and Bottom.
    if (Edge_W_ > 0) {
        QPen edge = Edge_Pen();
        edge.setJoinStyle(Qt::MiterJoin);
        P_.setPen(edge);
        P_.drawRect(box.adjusted(0, 0, -1, -1));
        Painter_Pen_ = ppEdge;
    }
    Use_Pen();
    P_.drawRect(box.adjusted(0, 0, -1, -1));
}

void TQPainter_Canvas::Ellipse(const TiRect& r)
{
    const QRect box = Normal_Rect(r);
    if (box.width() < 1 || box.height() < 1)
        return;
    const QRect rect = box.adjusted(0, 0, -1, -1);
    if (Pixel_Aligned_ && Stamp_.Draw(P_, rect, Pen_, Brush_Style_ == bsSolid ? Brush_Color_ : QColor()))
        return;
    Use_Pen();
    Use_Brush();
    P_.drawEllipse(rect);
    P_.setBrush(Qt::NoBrush);
}

void TQPainter_Canvas::Fill_Rect(const TiRect& r)
{
    const QRect box = Normal_Rect(r);
    if (box.width() > 0 && box.height() > 0)
        P_.fillRect(box, Brush_Color_);
}

void TQPainter_Canvas::Set_Pixel(TiPt p, TColor color)
{
    if (p.X < Clip_.Left || p.Y < Clip_.Top || p.X >= Clip_.Right || p.Y >= Clip_.Bottom)
        return;
    const QColor c = To_QColor(color);
    if (Painter_Pen_ != ppPixel || Pixel_Color_ != c) {
        P_.setPen(QPen(c, 1));
        Pixel_Color_ = c;
        Painter_Pen_ = ppPixel;
    }
    P_.drawPoint(p.X, p.Y);
}

void TQPainter_Canvas::Text_Out(TiPt p, const std::string& text)
{
    const QFontMetrics fm(P_.font());
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const int base = p.Y + fm.ascent();
    Painter_Pen_ = ppText;
    // The edge: the text in the edge colour moved by up to the edge's
    // width every way, the text itself on top.
    if (Edge_W_ > 0) {
        P_.setPen(Edge_Color_);
        for (int dy = -Edge_W_; dy <= Edge_W_; ++dy)
            for (int dx = -Edge_W_; dx <= Edge_W_; ++dx)
                if (dx != 0 || dy != 0)
                    P_.drawText(p.X + dx, base + dy, s);
    }
    P_.setPen(Font_Color_);
    P_.drawText(p.X, base, s);
}

TiPt TQPainter_Canvas::Text_Extent(const std::string& text)
{
    const QFontMetrics fm(P_.font());
    return {fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))), fm.height()};
}

TiRect TQPainter_Canvas::Clip_Rect() const { return Clip_; }
