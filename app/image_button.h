// SPDX-License-Identifier: AGPL-3.0-or-later
// The toolbar's image button. A push button shows pressed while the mouse
// button is held and acts when it is released over it; a toggle button
// flips its state when the mouse button goes down on it and acts when it is
// released over it. The buttons take the keyboard focus (Tab) and act on
// Space or Enter as on a click.
#pragma once

#include "app/toolbar_icons.h"

#include <QWidget>

class TImage_Button : public QWidget {
    Q_OBJECT

public:
    TImage_Button(TTool_Icon icon, bool toggle, QWidget* parent = nullptr);

    bool Toggle() const { return Toggle_; }
    // The shown state: a toggle's pressed state, or a push button held down.
    bool Pressed() const { return Pressed_; }
    // Sets a toggle's state without acting.
    void Set_Pressed(bool pressed);
    // A full click as the mouse makes it, for keyboard shortcuts and tests.
    void Click();

    QSize sizeHint() const override { return QSize(50, 50); }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TTool_Icon Icon_;
    bool Toggle_;
    bool Pressed_ = false;
    bool Down_ = false;
    bool Hover_ = false;
};
