// SPDX-License-Identifier: AGPL-3.0-or-later
#include "views/scroll_bar.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr QRgb Track_Color = 0xFFD4D4D4u;
constexpr QRgb Thumb_Color = 0xFF8C8C8Cu;
constexpr QRgb Thumb_Drag_Color = 0xFF606060u;
constexpr int Wheel_Notch = 120;

}  // namespace

void TScroll_Bar::Layout(int content_h, int pos, int view_h, const QRect& box)
{
    Content_H_ = content_h;
    Pos_ = pos;
    View_H_ = view_h;
    Box_ = box;
}

QRect TScroll_Bar::Thumb() const
{
    if (Content_H_ <= View_H_ || Box_.height() <= 0)
        return {};
    const int track = Box_.height();
    const int h = std::clamp(static_cast<int>(static_cast<long long>(track) * View_H_ / Content_H_), Min_Thumb,
                             track);
    const int room = track - h;
    const int max = Max_Pos();
    const int top = max > 0 ? static_cast<int>(static_cast<long long>(room) * std::clamp(Pos_, 0, max) / max) : 0;
    return QRect(Box_.left(), Box_.top() + top, Box_.width(), h);
}

void TScroll_Bar::Draw(QPainter& painter) const
{
    if (Box_.isEmpty())
        return;
    painter.fillRect(Box_, QColor::fromRgba(Track_Color));
    const QRect t = Thumb();
    if (!t.isEmpty())
        painter.fillRect(t.adjusted(2, 0, -2, 0), QColor::fromRgba(Dragging_ ? Thumb_Drag_Color : Thumb_Color));
}

void TScroll_Bar::Scroll_To(int pos)
{
    if (OnScroll)
        OnScroll(pos);
}

bool TScroll_Bar::Mouse_Down(QPoint p)
{
    const QRect t = Thumb();
    if (t.isEmpty())
        return false;
    if (p.y() < t.top()) {
        Scroll_To(Pos_ - View_H_);
    } else if (p.y() > t.bottom()) {
        Scroll_To(Pos_ + View_H_);
    } else {
        Dragging_ = true;
        Drag_Y_ = p.y();
        Drag_Pos_ = Pos_;
    }
    return true;
}

void TScroll_Bar::Mouse_Move(QPoint p)
{
    if (!Dragging_)
        return;
    const int room = Box_.height() - Thumb().height();
    if (room <= 0)
        return;
    const long long moved = static_cast<long long>(p.y() - Drag_Y_) * Max_Pos() / room;
    Scroll_To(Drag_Pos_ + static_cast<int>(moved));
}

void TScroll_Bar::Mouse_Up(QPoint p)
{
    if (!Dragging_)
        return;
    Mouse_Move(p);
    Dragging_ = false;
}

// Mouse wheels give whole notches; touchpads send fractions that add up.
void TScroll_Bar::Wheel(int angle_delta)
{
    if ((Wheel_Rest_ > 0) != (angle_delta > 0))
        Wheel_Rest_ = 0;
    Wheel_Rest_ += angle_delta;
    const int notches = Wheel_Rest_ / Wheel_Notch;
    if (notches == 0)
        return;
    Wheel_Rest_ -= notches * Wheel_Notch;
    Scroll_To(Pos_ - notches * Wheel_Step);
}
