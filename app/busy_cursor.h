// SPDX-License-Identifier: AGPL-3.0-or-later
// The wait cursor for as long as a load or a save blocks the window.
#pragma once

#include <QCursor>
#include <QGuiApplication>

class TBusy_Cursor {
public:
    TBusy_Cursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy_Cursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusy_Cursor(const TBusy_Cursor&) = delete;
    TBusy_Cursor& operator=(const TBusy_Cursor&) = delete;
};
