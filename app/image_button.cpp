// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/image_button.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The focus frame: light enough to see on the black toolbar.
const QColor Focus_Color(0x6A, 0xA0, 0xE0);

}  // namespace

TImage_Button::TImage_Button(TTool_Icon icon, bool toggle, QWidget* parent)
    : QWidget(parent), Icon_(icon), Toggle_(toggle)
{
    setFixedSize(50, 50);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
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
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Focus_Color, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void TImage_Button::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            Click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TImage_Button::focusInEvent(QFocusEvent*) { update(); }

void TImage_Button::focusOutEvent(QFocusEvent*) { update(); }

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
