// SPDX-License-Identifier: AGPL-3.0-or-later
// The shared worker pool: every index is handed out exactly once whatever
// the sizes, a failing part is reported to the caller after the others
// finish, and a part may itself ask for parallel work; tasks one each.
#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(Worker_Pool, Every_Index_Once)
{
    EXPECT_GE(Worker_Count(), 1);
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {7, 1}, {1000, 1}, {1000, 64}, {100000, 256}};
    for (auto [n, chunk] : cases) {
        std::vector<std::atomic<int>> seen(size_t(n > 0 ? n : 1));
        Parallel_For(n, chunk, [&](int b, int e) {
            ASSERT_LE(0, b);
            ASSERT_LE(e, n);
            for (int i = b; i < e; ++i) ++seen[size_t(i)];
        });
        for (int i = 0; i < n; ++i) ASSERT_EQ(seen[size_t(i)].load(), 1) << n << " " << i;
    }
}

TEST(Worker_Pool, A_Failing_Part_Reaches_The_Caller)
{
    std::atomic<int> done{0};
    EXPECT_THROW(Parallel_For(64, 1,
                              [&](int b, int e) {
                                  done += e - b;
                                  if (b <= 5 && 5 < e) throw std::runtime_error("part of 5");
                              }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 64);  // the other parts still ran
    // The pool is still usable afterwards.
    std::atomic<int> sum{0};
    Parallel_For(100, 1, [&](int b, int e) { sum += e - b; });
    EXPECT_EQ(sum.load(), 100);
}

TEST(Worker_Pool, Nested_Work_Completes)
{
    std::atomic<int> total{0};
    Parallel_For(8, 1, [&](int b, int e) {
        for (int i = b; i < e; ++i) Parallel_For(100, 1, [&](int bb, int ee) { total += ee - bb; });
    });
    EXPECT_EQ(total.load(), 800);
}

TEST(Worker_Pool, Every_Task_Once_The_First_On_The_Caller)
{
    for (int n : {0, 1, 2, 9, 100}) {
        std::vector<std::atomic<int>> seen(size_t(n > 0 ? n : 1));
        std::thread::id first;
        Parallel_Tasks(n, [&](int i) {
            ASSERT_LE(0, i);
            ASSERT_LT(i, n);
            if (i == 0) first = std::this_thread::get_id();
            ++seen[size_t(i)];
        });
        for (int i = 0; i < n; ++i) ASSERT_EQ(seen[size_t(i)].load(), 1) << n << " " << i;
        if (n > 0) {
            EXPECT_EQ(first, std::this_thread::get_id()) << n;
        }
    }
}

// A task that spreads its own work over the pool while the pool's threads
// are busy with the other tasks finishes that work itself instead of
// waiting for them: here the other task waits for it (bounded, so that a
// pool that waits for its helpers fails instead of hanging).
TEST(Worker_Pool, Nested_Work_Does_Not_Wait_For_Busy_Threads)
{
    std::atomic<bool> inner_done{false};
    bool other_saw_it = true;
    std::atomic<int> total{0};
    Parallel_Tasks(2, [&](int i) {
        if (i == 0) {
            Parallel_For(1000, 1, [&](int b, int e) { total += e - b; });
            inner_done = true;
            return;
        }
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!inner_done && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        other_saw_it = inner_done;
    });
    EXPECT_EQ(total.load(), 1000);
    EXPECT_TRUE(other_saw_it);
}
