// SPDX-License-Identifier: AGPL-3.0-or-later
// Mouse and wheel events delivered straight to a widget, so the view tests
// need no window on screen.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

inline void Send_Mouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

inline void Press(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    Send_Mouse(w, QEvent::MouseButtonPress, p, b);
}
inline void Move(QWidget& w, QPoint p) { Send_Mouse(w, QEvent::MouseMove, p); }
inline void Release(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    Send_Mouse(w, QEvent::MouseButtonRelease, p, b);
}
inline void Click(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    Press(w, p, b);
    Release(w, p, b);
}

// delta in eighths of a degree: 120 is one notch away from the user.
inline void Wheel(QWidget& w, QPoint p, int delta)
{
    QWheelEvent e(QPointF(p), QPointF(w.mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}
