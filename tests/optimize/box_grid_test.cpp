// SPDX-License-Identifier: AGPL-3.0-or-later
// The spatial index and the list order of the layer pass.
#include "optimize/box_grid.h"
#include "optimize/neighbors.h"
#include "optimize/obj_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class Box_Grid_Test : public ::testing::Test {
protected:
    // Five of the twenty equally likely cases are special boxes: not a number, infinite, inverted,
    // empty at the origin and huge. The other fifteen give ordinary ones.
    TfRect Random_Box()
    {
        auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); };
        switch (std::uniform_int_distribution<int>(0, 19)(rng_)) {
        case 0: return {kNaN, 0, 1, 1};
        case 1: return {-kInf, u(0, 100), u(0, 100), kInf};
        case 2: return {50, 50, 40, 60};  // inverted
        case 3: return {0, 0, 0, 0};
        case 4: return {-1e30f, -1e30f, 1e30f, 1e30f};
        default: {
            // About one box in ten may be up to 1000 wide or high, the others up to 20, so small
            // and wide-reaching boxes share one index.
            float x = u(-100, 1000), y = u(-100, 1000), s = u(0, 1) < 0.1f ? u(0, 1000) : u(0, 20);
            return {x, y, x + s * u(0, 1), y + s * u(0, 1)};
        }
        }
    }
    // The fixed seed repeats the same boxes on each run, so a reported n and query can be
    // reproduced.
    std::mt19937 rng_{7};
};

// Checks against a plain scan with Box_Meets. The query may return boxes that do not meet; only a
// missing or a repeated id fails.
TEST_F(Box_Grid_Test, QueryHoldsEveryBoxThatMeetsOnce)
{
    for (int n : {0, 1, 2, 50, 2000}) {
        std::vector<TfRect> boxes;
        for (int i = 0; i < n; ++i) boxes.push_back(Random_Box());
        TBox_Grid grid;
        grid.Grid_Build(boxes);
        std::vector<int> all;
        grid.Grid_All(all);
        // Sorting puts equal ids side by side, where adjacent_find sees them.
        std::sort(all.begin(), all.end());
        EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());
        for (int q = 0; q < 300; ++q) {
            TfRect r = Random_Box();
            std::vector<int> got;
            grid.Grid_Query(r, got);
            std::sort(got.begin(), got.end());
            ASSERT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end()) << "an id twice";
            for (int j = 0; j < n; ++j) {
                if (!Box_Meets(boxes[size_t(j)], r)) continue;
                ASSERT_TRUE(std::binary_search(got.begin(), got.end(), j)) << "n " << n << " query " << q << " misses " << j;
            }
        }
    }
}

TEST(Obj_Order_Test, MovesAndComparesPositions)
{
    // Against a plain vector. Every third move goes before the same entry,
    // which halves one gap of labels again and again until it relabels.
    const int n = 50;
    TObj_Order order(n);
    std::vector<int> plain(n);
    for (int i = 0; i < n; ++i) plain[size_t(i)] = i;
    std::mt19937 rng(3);
    auto pos = [&](int id) { return std::find(plain.begin(), plain.end(), id); };
    for (int step = 0; step < 3000; ++step) {
        int id = int(rng() % n);
        int at = step % 3 == 0 ? 25 : int(rng() % n);
        // An id cannot go before itself: once it is erased from plain, pos(at) would find nothing.
        if (at == id) continue;
        plain.erase(pos(id));
        // This wins over the fixed target: step 6 divides by 3 but also leaves 1 when divided by
        // 5, so the id goes last.
        if (step % 5 == 1) {
            order.Move_Last(id);
            plain.push_back(id);
        } else {
            order.Move_Before(id, at);
            // The position is looked up after the erase, which has shifted the entries and
            // invalidated earlier iterators.
            plain.insert(pos(at), id);
        }
        ASSERT_EQ(order.Ids(), plain) << step;
        ASSERT_EQ(order.Head(), plain.front());
        int a = int(rng() % n), b = int(rng() % n);
        // a and b may be the same id, and then Before must be false.
        ASSERT_EQ(order.Before(a, b), pos(a) < pos(b)) << step;
        int p = order.Prev(a), q = order.Next(a);
        // The ends are tested first, so that no iterator outside the vector is read; -1 stands for
        // no neighbour.
        ASSERT_EQ(p, pos(a) == plain.begin() ? -1 : *(pos(a) - 1));
        ASSERT_EQ(q, pos(a) + 1 == plain.end() ? -1 : *(pos(a) + 1));
    }
}

}  // namespace
