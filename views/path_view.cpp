// SPDX-License-Identifier: AGPL-3.0-or-later
#include "views/path_view.h"

#include "views/arrow_keys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// One notch of a mouse wheel; finer touchpad deltas add up to it.
constexpr int Wheel_Notch = 120;

// The content box fitted into a view of W x H, centred, as left, top and
// the pixels per point; see Get_Xform.
TView_Xform Fit_Content(const TRenderInfo& info)
{
    const double W = info.View.X, H = info.View.Y;
    const double w = W - 2.0 * info.Margin, h = H - 2.0 * info.Margin;
    const double cw = info.Content.X, ch = info.Content.Y;
    // A page without a size has nothing to fit; keep it at 1:1 inside the
    // margin rather than dividing by zero.
    if (!(cw > 0) || !(ch > 0))
        return {info.Margin, info.Margin, 1.0f};
    const double a = ch / cw;
    double half_w, half_h;
    if (h / w <= a) {
        half_h = h / 2;
        half_w = half_h / a;
    } else {
        half_w = w / 2;
        half_h = a * half_w;
    }
    double sx = 2 * half_w, sy = 2 * half_h;
    if (!(sx >= 1) || !(sy >= 1))
        sx = sy = 1;
    const double zoom = sx / cw;
    // The page origin sits where the content box's corner puts it.
    const double left = W / 2 - half_w - info.Origin.X * zoom, top = H / 2 - half_h - info.Origin.Y * zoom;
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(zoom)};
}

}  // namespace

TPDF_PathView::TPDF_PathView(QWidget* parent) : QWidget(parent)
{
    // Every pixel comes from the bitmap: no background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    Info_.Content = {static_cast<float>(width()), static_cast<float>(height())};
    Info_.View = Info_.Content;
}

void TPDF_PathView::Get_Xform(TView_Xform& xform)
{
    if (!Info_.Zoom_Set) {
        const TView_Xform fit = Fit_Content(Info_);
        Info_.Dx = fit.Dx;
        Info_.Dy = fit.Dy;
        Info_.Zoom = fit.Zoom;
    }
    xform = {Info_.Dx, Info_.Dy, static_cast<float>(Info_.Zoom)};
}

void TPDF_PathView::Redraw(int how)
{
    Info_.Dirty = true;
    if (how == 0)
        update();
    else if (how == 1)
        repaint();
}

void TPDF_PathView::Set_Page_Size(TfPt size)
{
    Info_.Origin = {};
    Info_.Content = size;
    Redraw(0);
}

void TPDF_PathView::Set_Content_Box(TfRect box)
{
    Info_.Origin = {box.Left, box.Top};
    Info_.Content = {box.Right - box.Left, box.Bottom - box.Top};
    Redraw(0);
}

void TPDF_PathView::Zoom_Reset()
{
    Info_.Zoom = 1.0;
    Info_.Dx = 0;
    Info_.Dy = 0;
}

void TPDF_PathView::Zoom_Fit() { Info_.Zoom_Set = false; }

void TPDF_PathView::Zoom_Step(bool zoom_in)
{
    // Start from the transform on screen: a fitted view has never stored
    // its zoom.
    TView_Xform xf;
    Get_Xform(xf);
    Wheel_Step(zoom_in, QPoint(width() / 2, height() / 2));
}

void TPDF_PathView::Fit_To_Window()
{
    Zoom_Fit();
    Redraw(0);
}

void TPDF_PathView::Set_Pixel_Ratio(double ratio)
{
    Ratio_ = ratio;
    Redraw(0);
}

double TPDF_PathView::Pixel_Ratio() const { return Ratio_ > 0 ? Ratio_ : devicePixelRatioF(); }

QSize TPDF_PathView::Bitmap_Size() const
{
    const double r = Pixel_Ratio();
    return QSize(static_cast<int>(std::lround(width() * r)), static_cast<int>(std::lround(height() * r)));
}

void TPDF_PathView::Render_Part(const QRect& clip)
{
    Info_.Clip = clip;
    Info_.Fixed_Overlay = false;
    if (OnRender)
        OnRender(*this, Info_);
    Info_.Clip = QRect();
    Info_.Bitmap.setDevicePixelRatio(Info_.Scale);
    Drawn_Dx_ = Info_.Dx;
    Drawn_Dy_ = Info_.Dy;
    Drawn_Zoom_ = Info_.Zoom;
}

void TPDF_PathView::Re_Render()
{
    Info_.View = {static_cast<float>(width()), static_cast<float>(height())};
    Info_.Scale = Pixel_Ratio();
    if (Info_.Bitmap.size() != Bitmap_Size())
        Info_.Bitmap = QImage(Bitmap_Size(), QImage::Format_ARGB32_Premultiplied);
    Info_.Bitmap.setDevicePixelRatio(1);
    Info_.Bitmap.fill(Back_Color);
    Render_Part(QRect());
    Info_.Dirty = false;
    Pan_Pending_ = false;
}

bool TPDF_PathView::Pan_Render()
{
    // Only a pure move of a picture that holds nothing fixed to the control.
    if (!Info_.Zoom_Set || Info_.Fixed_Overlay || Info_.Zoom != Drawn_Zoom_ || Info_.Bitmap.isNull())
        return false;
    const double r = Info_.Scale;
    const double fx = (Info_.Dx - Drawn_Dx_) * r, fy = (Info_.Dy - Drawn_Dy_) * r;
    const int sx = static_cast<int>(std::lround(fx)), sy = static_cast<int>(std::lround(fy));
    const QSize size = Info_.Bitmap.size();
    // A move by a part of a pixel (a scale that is no whole number) or by
    // more than the picture: draw it all.
    if (std::abs(fx - sx) > 1e-3 || std::abs(fy - sy) > 1e-3 || std::abs(sx) >= size.width() ||
        std::abs(sy) >= size.height())
        return false;
    if (sx == 0 && sy == 0)
        return true;
    QImage moved(size, QImage::Format_ARGB32_Premultiplied);
    moved.fill(Back_Color);
    {
        QImage old = Info_.Bitmap;
        old.setDevicePixelRatio(1);
        QPainter p(&moved);
        p.drawImage(sx, sy, old);
    }
    Info_.Bitmap = moved;
    // The strips that came into view: a full-height column and the rest of
    // a row.
    const QRect all(QPoint(0, 0), size);
    const QRect col = sx > 0 ? QRect(0, 0, sx, size.height()) : QRect(size.width() + sx, 0, -sx, size.height());
    const QRect kept = all.translated(sx, sy) & all;
    const QRect row = sy > 0 ? QRect(kept.left(), 0, kept.width(), sy)
                             : QRect(kept.left(), size.height() + sy, kept.width(), -sy);
    for (const QRect& strip : {col, row})
        if (!strip.isEmpty())
            Render_Part(strip);
    return true;
}

void TPDF_PathView::Update_Bitmap()
{
    // A size change of a hidden control arrives without a resize event.
    if (Info_.Dirty || Info_.Bitmap.size() != Bitmap_Size() || Info_.Scale != Pixel_Ratio())
        Re_Render();
    else if (Pan_Pending_ && !Pan_Render())
        Re_Render();
    Pan_Pending_ = false;
}

void TPDF_PathView::paintEvent(QPaintEvent*)
{
    Update_Bitmap();
    QPainter painter(this);
    painter.drawImage(0, 0, Info_.Bitmap);
}

// Qt also sends resize events without a change (a hidden control being
// grabbed gets one each time); only a real change needs a new render.
void TPDF_PathView::resizeEvent(QResizeEvent*)
{
    if (Info_.Bitmap.size() != Bitmap_Size())
        Redraw(0);
}

void TPDF_PathView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    Down_X_ = p.x();
    Down_Y_ = p.y();
    Dragging_ = true;
    Info_.Drag_Dx = Info_.Dx;
    Info_.Drag_Dy = Info_.Dy;
    Redraw(0);
}

void TPDF_PathView::Drag_To(QPoint p)
{
    Info_.Dx = static_cast<float>(p.x() - Down_X_) + Info_.Drag_Dx;
    Info_.Dy = static_cast<float>(p.y() - Down_Y_) + Info_.Drag_Dy;
}

void TPDF_PathView::mouseMoveEvent(QMouseEvent* event)
{
    if (!Dragging_)
        return;
    Drag_To(event->position().toPoint());
    // The picture moves with the page; only what comes into view is drawn.
    if (Info_.Zoom_Set && !Info_.Dirty) {
        Pan_Pending_ = true;
        update();
    } else {
        Redraw(0);
    }
}

void TPDF_PathView::mouseReleaseEvent(QMouseEvent* event)
{
    Dragging_ = false;
    Drag_To(event->position().toPoint());
    Redraw(0);
}

// The page point under the cursor stays under it.
void TPDF_PathView::Wheel_Step(bool zoom_in, QPoint cursor)
{
    Info_.Zoom_Set = true;
    const double f = zoom_in ? Wheel_Zoom_In : Wheel_Zoom_Out;
    const double cx = cursor.x(), cy = cursor.y();
    Info_.Zoom = Info_.Zoom * f;
    Info_.Dx = static_cast<float>(cx - (cx - Info_.Dx) * f);
    Info_.Dy = static_cast<float>(cy - (cy - Info_.Dy) * f);
    Redraw(0);
}

void TPDF_PathView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {  // a sideways wheel: not a zoom
        event->ignore();
        return;
    }
    event->accept();
    // A new direction drops what was left over of the other one.
    if ((Wheel_Rest_ > 0) != (delta > 0))
        Wheel_Rest_ = 0;
    Wheel_Rest_ += delta;
    const QPoint cursor = event->position().toPoint();
    while (std::abs(Wheel_Rest_) >= Wheel_Notch) {
        Wheel_Step(Wheel_Rest_ > 0, cursor);
        Wheel_Rest_ -= Wheel_Rest_ > 0 ? Wheel_Notch : -Wheel_Notch;
    }
}

void TPDF_PathView::keyPressEvent(QKeyEvent* event)
{
    if (!Keep_Arrow_Key(event))
        QWidget::keyPressEvent(event);
}

void TPDF_PathView::focusInEvent(QFocusEvent*)
{
    Info_.Focused = true;
    update();
}

void TPDF_PathView::focusOutEvent(QFocusEvent*)
{
    Info_.Focused = false;
    update();
}
