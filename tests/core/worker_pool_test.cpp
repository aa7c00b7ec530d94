// SPDX-License-Identifier: AGPL-3.0-or-later
// The shared worker pool: every index is handed out exactly once whatever
// the sizes, a failing part is reported to the caller after the others
// finish, and a part may itself ask for parallel work.
#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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
