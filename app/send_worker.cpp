// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/send_worker.h"

#include <exception>
#include <utility>

void TSend_Worker::Start(TSend send)
{
    Thread_ = std::jthread([this, send = std::move(send)]() {
        // An exception leaving the thread would end the program; it ends
        // the send instead, which the window then reports as failed.
        try {
            Error = send(*this);
        } catch (const std::exception& e) {
            Error = {TError_Kind::Send_Failed, e.what(), {}};
        } catch (...) {
            Error = {TError_Kind::Send_Failed, "the send stopped on an unknown error", {}};
        }
        Done = true;
    });
}
