// The thread a send to the cutter runs on, and what the window reads of it
// while it runs. However the send ends (done, failed, stopped, or by an
// exception) its end is marked, and the thread is joined when the worker
// goes, on every path out of its owner.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/error.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>

class TSend_Worker {
public:
    // The send itself: Kind None when every byte went, otherwise why not.
    // It reports progress into the worker and watches its Stop.
    using TSend = std::function<TError(TSend_Worker&)>;

    TSend_Worker() = default;
    TSend_Worker(const TSend_Worker&) = delete;
    TSend_Worker& operator=(const TSend_Worker&) = delete;
    // Stops the send and waits for its thread: the device's timeout at most.
    ~TSend_Worker() { Stop = true; }

    // Runs send on a thread of its own; at most once per worker.
    void Start(TSend send);

    std::atomic<bool> Stop{false}, Done{false};
    std::atomic<std::size_t> Sent{0}, Total{1};
    TError Error;  // written by the thread before Done

private:
    // Last: joined before the fields it writes go.
    std::jthread Thread_;
};
