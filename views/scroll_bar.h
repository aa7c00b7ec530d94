// SPDX-License-Identifier: AGPL-3.0-or-later
// The program's own vertical scroll bar. It is not a widget: the control
// that holds it lays it out from its content, draws it into its bitmap,
// hands it presses, drags, releases and wheel steps, and is told the new
// position through OnScroll.
#pragma once

#include <QRect>

#include <functional>

class QPainter;

class TScroll_Bar {
public:
    static constexpr int Min_Thumb = 20;   // pixels; keeps a long list's thumb grabbable
    static constexpr int Wheel_Step = 48;  // pixels per wheel notch

    // box: where the bar lies, in the holder's pixels.
    void Layout(int content_h, int pos, int view_h, const QRect& box);
    void Draw(QPainter& painter) const;

    // A press inside the bar's box (only its y matters): on the thumb it
    // starts a drag, above or below it pages by one view height.
    bool Mouse_Down(QPoint p);
    void Mouse_Move(QPoint p);
    void Mouse_Up(QPoint p);
    void Wheel(int angle_delta);
    bool Dragging() const { return Dragging_; }

    QRect Thumb() const;
    int Max_Pos() const { return Content_H_ > View_H_ ? Content_H_ - View_H_ : 0; }

    // The new position wanted (not yet clamped by the holder).
    std::function<void(int pos)> OnScroll;

private:
    void Scroll_To(int pos);

    int Content_H_ = 0, Pos_ = 0, View_H_ = 0;
    QRect Box_;
    bool Dragging_ = false;
    int Drag_Y_ = 0, Drag_Pos_ = 0;
    int Wheel_Rest_ = 0;
};
