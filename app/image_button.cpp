// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/image_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

TImage_Button::TImage_Button(TTool_Icon icon, bool toggle, QWidget* parent)
    : QWidget(parent), Icon_(icon), Toggle_(toggle)
{
    setFixedSize(50, 50);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void TImage_Button::Set_Pressed(bool pressed)
{
    if (Pressed_ == pressed)
        return;
    Pressed_ = pressed;
    update();
}

void TImage_Button::Click()
{
    if (Toggle_)
        Set_Pressed(!Pressed_);
    emit Clicked();
}

void TImage_Button::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Draw_Tool_Icon(p, rect(), Icon_, Pressed_, Hover_);
}

void TImage_Button::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Down_ = true;
    Set_Pressed(Toggle_ ? !Pressed_ : true);
}

void TImage_Button::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !Down_)
        return;
    Down_ = false;
    const bool over = rect().contains(event->position().toPoint());
    if (!Toggle_)
        Set_Pressed(false);
    else if (!over)
        Set_Pressed(!Pressed_);  // a press dragged away changes nothing
    if (over)
        emit Clicked();
}

void TImage_Button::enterEvent(QEnterEvent*)
{
    Hover_ = true;
    update();
}

void TImage_Button::leaveEvent(QEvent*)
{
    Hover_ = false;
    update();
}
