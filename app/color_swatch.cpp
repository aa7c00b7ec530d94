// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/color_swatch.h"

#include "app/ui_style.h"

#include <QMouseEvent>
#include <QPainter>

TColor_Swatch::TColor_Swatch(TColor color, QWidget* parent) : QWidget(parent), Color_(color)
{
    setFixedSize(12, 12);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColor_Swatch::Set_Color(TColor color)
{
    if (Color_ == color)
        return;
    Color_ = color;
    update();
}

void TColor_Swatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt_Color(Color_));
    p.setPen(QColor(80, 80, 80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColor_Swatch::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Double_Clicked();
}
