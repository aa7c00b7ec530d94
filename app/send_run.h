// SPDX-License-Identifier: AGPL-3.0-or-later
// A send to the cutter in hand: the thread that writes the file to the
// device and what the window reads of it while the send runs.
#pragma once

#include "app/form_main.h"
#include "core/cutter_options.h"

#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

struct TForm_Main::TSend_Run {
    TCutter_Options Opt;
    std::string File;
    std::atomic<bool> Stop{false}, Done{false};
    std::atomic<std::size_t> Sent{0}, Total{1};
    std::string Error;  // written by the thread before Done
    std::thread Worker;
    QPointer<QProgressDialog> Dialog;
    // The box's bar, set directly: the box's own setValue lets events
    // through when it is modal, which would run the send's end inside it.
    QPointer<QProgressBar> Bar;
    QTimer Tick;

    ~TSend_Run()
    {
        // The window going away stops the send; the thread ends within the
        // device's timeout.
        Stop = true;
        if (Worker.joinable())
            Worker.join();
        delete Dialog.data();
    }
};
