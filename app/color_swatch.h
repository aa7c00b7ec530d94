// SPDX-License-Identifier: AGPL-3.0-or-later
// A small colour panel; a double-click asks its owner for a new colour.
#pragma once

#include "core/geometry.h"

#include <QWidget>

class TColor_Swatch : public QWidget {
    Q_OBJECT

public:
    explicit TColor_Swatch(TColor color, QWidget* parent = nullptr);

    TColor Color() const { return Color_; }
    void Set_Color(TColor color);

signals:
    void Double_Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TColor Color_;
};
