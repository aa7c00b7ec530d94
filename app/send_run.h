// SPDX-License-Identifier: AGPL-3.0-or-later
// A send to the cutter in hand: the thread that writes the file to the
// device and what the window reads of it while the send runs.
#pragma once

#include "app/form_main.h"
#include "app/send_worker.h"
#include "core/cutter_options.h"

#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

#include <string>

struct TForm_Main::TSend_Run {
    TCutter_Options Opt;
    std::string File;
    // The thread works on copies of the file name and the settings and
    // writes only into the worker, which stops and joins it when the run
    // goes, whichever way (the send's end, the window closing, a throw).
    TSend_Worker Worker;
    QPointer<QProgressDialog> Dialog;
    // The box's bar, set directly: the box's own setValue lets events
    // through when it is modal, which would run the send's end inside it.
    QPointer<QProgressBar> Bar;
    QTimer Tick;

    ~TSend_Run() { delete Dialog.data(); }
};
