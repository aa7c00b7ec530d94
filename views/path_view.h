// SPDX-License-Identifier: AGPL-3.0-or-later
// The page view: paints an off-screen bitmap through its owner's OnRender
// handler, keeps the page-to-pixel transform, zooms about the cursor with
// the wheel and pans by dragging once the user has zoomed.
#pragma once

#include "core/geometry.h"

#include <QImage>
#include <QWidget>

#include <functional>

// What the view hands its OnRender handler (by reference).
struct TRenderInfo {
    TfPt Content;          // points shown: the page size once a page is read
    TfPt Origin;           // where the content starts, in page points
    float Margin = 5;      // pixels kept free around fitted content
    TfPt View;             // the control's size in pixels, set at every re-render
    bool Zoom_Set = false; // false: fitted at every paint; true: the user's zoom
    bool Focused = false;
    bool Dirty = true;     // the bitmap must be painted again before it is shown
    QImage Bitmap;         // 32 bits per pixel, owned by the view
    double Zoom = 1.0;     // pixels per point
    float Dx = 0, Dy = 0;  // pixel position of the page origin
    float Drag_Dx = 0, Drag_Dy = 0;  // Dx, Dy when the current drag began
    // Device pixels per control pixel: the bitmap has View x Scale pixels
    // and the handler draws with the transform scaled by it, so lines stay
    // one device pixel thin on high-DPI screens.
    double Scale = 1.0;
    // Bitmap pixels to draw; empty: all. Set while a drag draws only what
    // came into view.
    QRect Clip;
    // Set by the handler when it drew something fixed to the control
    // rather than to the page (a note in the middle): the picture cannot
    // then be moved while panning.
    bool Fixed_Overlay = false;
};

class TPDF_PathView : public QWidget {
    Q_OBJECT

public:
    using TOnRender = std::function<void(TPDF_PathView& sender, TRenderInfo& info)>;

    // Light gray the bitmap is cleared to before each render.
    static constexpr QRgb Back_Color = 0xFFE0E0E0u;
    static constexpr double Wheel_Zoom_In = 1.25, Wheel_Zoom_Out = 0.75;

    explicit TPDF_PathView(QWidget* parent = nullptr);

    // The transform to draw with: the stored one once the user has zoomed,
    // otherwise the content fitted into the control (and stored).
    void Get_Xform(TView_Xform& xform);
    // how = 0: repaint later; 1: repaint at once; anything else only marks
    // the bitmap dirty.
    void Redraw(int how);
    void Set_Page_Size(TfPt size);
    // Fits the box (page points) rather than the page alone: a job whose
    // paths reach beyond the page.
    void Set_Content_Box(TfRect box);
    void Zoom_Reset();
    void Zoom_Fit();
    // Keyboard zoom: one wheel step about the middle of the view.
    void Zoom_Step(bool zoom_in);
    // Back to the whole page fitted into the view, repainted.
    void Fit_To_Window();

    // Draws the bitmap now when it must be (painting does the same);
    // exposed so that owners, tests and benchmarks need no visible window.
    void Update_Bitmap();
    // Device pixel ratio to draw at; 0 (the default) follows the screen.
    void Set_Pixel_Ratio(double ratio);
    double Pixel_Ratio() const;
    const TRenderInfo& Info() const { return Info_; }
    bool Dragging() const { return Dragging_; }

    TOnRender OnRender;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Re_Render();
    QSize Bitmap_Size() const;
    // While dragging: moves the picture drawn last and draws only the
    // strips that came into view.
    bool Pan_Render();
    void Render_Part(const QRect& clip);
    void Drag_To(QPoint p);
    void Wheel_Step(bool zoom_in, QPoint cursor);

    TRenderInfo Info_;
    int Down_X_ = 0, Down_Y_ = 0;
    bool Dragging_ = false;
    int Wheel_Rest_ = 0;  // wheel angle not yet turned into a zoom step
    double Ratio_ = 0;    // 0: the screen's
    // The transform the bitmap shows, and a pending move of it.
    float Drawn_Dx_ = 0, Drawn_Dy_ = 0;
    double Drawn_Zoom_ = 0;
    bool Pan_Pending_ = false;
};
