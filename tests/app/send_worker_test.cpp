// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/send_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

void Wait_Done(const TSend_Worker& w)
{
    for (int i = 0; i < 500 && !w.Done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// However the send ends, its end is marked with why, and the window's tick
// then finishes it instead of waiting for ever (or the program ending on
// an exception leaving the thread).
TEST(Send_Worker, Every_End_Is_Marked_With_Its_Reason)
{
    const struct {
        const char* Name;
        TSend_Worker::TSend Send;
        TError_Kind Kind;
        const char* Error;
    } cases[] = {
        {"sent", [](TSend_Worker&) { return TError{}; }, TError_Kind::None, ""},
        {"failed", [](TSend_Worker&) { return TError{TError_Kind::Send_Failed, "device gone", {}}; },
         TError_Kind::Send_Failed, "device gone"},
        {"threw", [](TSend_Worker&) -> TError { throw std::runtime_error("out of memory"); }, TError_Kind::Send_Failed,
         "out of memory"},
        {"threw no exception", [](TSend_Worker&) -> TError { throw 7; }, TError_Kind::Send_Failed,
         "the send stopped on an unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSend_Worker w;
        w.Start(c.Send);
        Wait_Done(w);
        ASSERT_TRUE(w.Done);
        EXPECT_EQ(w.Error.Kind, c.Kind);
        EXPECT_EQ(w.Error.Message, c.Error);
    }
}

// The owner going while the send runs stops it and waits for its thread:
// nothing it writes outlives the worker.
TEST(Send_Worker, Going_Away_Stops_And_Joins)
{
    std::atomic<bool> ended{false};
    {
        TSend_Worker w;
        w.Start([&ended](TSend_Worker& self) {
            while (!self.Stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
            return TError{TError_Kind::Send_Failed, "stopped", {}};
        });
    }
    EXPECT_TRUE(ended);
}

}  // namespace
