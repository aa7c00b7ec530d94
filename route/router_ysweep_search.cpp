// SPDX-License-Identifier: AGPL-3.0-or-later
// The grid-size search of the YOpt route step: 741 sweeps of one loaded
// list, independent of each other, measured on the worker threads and
// compared afterwards in the order of the one-by-one search.
#include "core/worker_pool.h"
#include "route/router_ysweep.h"

#include <vector>

namespace {

constexpr int kMin_Size = 2, kMax_Rows = 40, kMax_Cols = 20;

}  // namespace

float TRouter_Grid::Sweep_Length(int rows, int cols, std::vector<int>& order) const
{
    const std::vector<std::uint8_t>& cx = Axis_Cells_[0][cols];
    const std::vector<std::uint8_t>& cy = Axis_Cells_[1][rows];
    const int n = static_cast<int>(Pts_.size());
    if (n < 2)
        return 0;
    // The place of each cell in the sweep: rows in turn, even ones with
    // columns increasing. Every cell is visited, so every object is taken.
    auto place = [&](int i) {
        const int row = cy[i], col = cx[i];
        return row * cols + (row % 2 == 0 ? col : cols - 1 - col);
    };
    std::vector<int> start(size_t(rows * cols) + 1, 0);
    for (int i = 0; i < n; ++i)
        ++start[size_t(place(i)) + 1];
    for (int q = 0; q < rows * cols; ++q)
        start[size_t(q) + 1] += start[size_t(q)];
    order.resize(size_t(n));
    for (int i : Take_Rank_)
        order[size_t(start[size_t(place(i))]++)] = i;
    float length = Pt_Dist(TfPt{0, 0}, Pts_[size_t(order[0])]);
    for (int i = 0; i + 1 < n; ++i)
        length += Pt_Dist(Pts_[size_t(order[size_t(i)])], Pts_[size_t(order[size_t(i) + 1])]);
    return length;
}

std::pair<int, int> TRouter_Grid::Best_Sweep_Size()
{
    // The cell tables are made here, before the threads read them.
    for (int c = kMin_Size; c <= kMax_Cols; ++c)
        Axis_Cells(0, c);
    for (int r = kMin_Size; r <= kMax_Rows; ++r)
        Axis_Cells(1, r);
    const int cols = kMax_Cols - kMin_Size + 1;
    const int sizes = (kMax_Rows - kMin_Size + 1) * cols;
    std::vector<float> lengths(size_t(sizes), 0);
    if (Pts_.size() >= 2) {
        Parallel_For(sizes, 1, [&](int begin, int end) {
            std::vector<int> order;
            for (int k = begin; k < end; ++k)
                lengths[size_t(k)] = Sweep_Length(kMin_Size + k / cols, kMin_Size + k % cols, order);
        });
    }
    // Strictly shorter only: the first of equal sizes wins.
    int best = 0;
    for (int k = 1; k < sizes; ++k)
        if (lengths[size_t(k)] < lengths[size_t(best)])
            best = k;
    return {kMin_Size + best / cols, kMin_Size + best % cols};
}
