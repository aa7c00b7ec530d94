// SPDX-License-Identifier: AGPL-3.0-or-later
#include "views/arrow_keys.h"

#include <QKeyEvent>

bool Keep_Arrow_Key(QKeyEvent* event)
{
    // Modifiers are not looked at, so Ctrl+Left is taken too; any other key leaves the event
    // untouched.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->accept();
        return true;
    default:
        return false;
    }
}
