// SPDX-License-Identifier: AGPL-3.0-or-later
// The grid-size search of the YOpt route step: 741 sweeps of one loaded
// list, independent of each other, measured on the worker threads and
// compared afterwards in the order of the one-by-one search.
#include "core/worker_pool.h"
#include "route/router_ysweep.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kMin_Size = 2, kMax_Rows = 40, kMax_Cols = 20;

// Pt_Dist, operation for operation, where the compiler can inline it: the
// sweeps measure tens of millions of steps and the call was a tenth of a
// large page's time.
inline float Step_Dist(TfPt p, TfPt q)
{
    long double dx = static_cast<long double>(q.X) - p.X;
    long double dy = static_cast<long double>(q.Y) - p.Y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The loaded objects in the order cells give them up (take rank): their
// start points and their cell per axis and cell count. A sweep then reads
// them front to back instead of jumping through the list.
struct TRanked {
    std::vector<TfPt> Pts;
    std::vector<std::vector<std::uint8_t>> Col, Row;  // [cells][rank]
};

// Length of the sweep of every row of a rows x cols grid, as Place and
// Sweep_Rows(rows) measure it: the objects of each cell in take order,
// cells by rows, even rows with columns increasing.
float Sweep_Length(const TRanked& in, int rows, int cols, std::vector<std::uint16_t>& place, std::vector<int>& order)
{
    const std::vector<std::uint8_t>& cx = in.Col[size_t(cols)];
    const std::vector<std::uint8_t>& cy = in.Row[size_t(rows)];
    const int n = static_cast<int>(in.Pts.size());
    place.resize(size_t(n));
    std::vector<int> start(size_t(rows * cols) + 1, 0);
    for (int j = 0; j < n; ++j) {
        const int row = cy[size_t(j)], col = cx[size_t(j)];
        const int q = row * cols + (row % 2 == 0 ? col : cols - 1 - col);
        place[size_t(j)] = static_cast<std::uint16_t>(q);
        ++start[size_t(q) + 1];
    }
    for (int q = 0; q < rows * cols; ++q)
        start[size_t(q) + 1] += start[size_t(q)];
    order.resize(size_t(n));
    for (int j = 0; j < n; ++j)
        order[size_t(start[place[size_t(j)]]++)] = j;
    float length = Step_Dist(TfPt{0, 0}, in.Pts[size_t(order[0])]);
    for (int k = 0; k + 1 < n; ++k)
        length += Step_Dist(in.Pts[size_t(order[size_t(k)])], in.Pts[size_t(order[size_t(k) + 1])]);
    return length;
}

}  // namespace

std::pair<int, int> TRouter_Grid::Best_Sweep_Size()
{
    const int cols = kMax_Cols - kMin_Size + 1;
    const int sizes = (kMax_Rows - kMin_Size + 1) * cols;
    std::vector<float> lengths(size_t(sizes), 0);
    const size_t n = Pts_.size();
    if (n >= 2) {
        TRanked in;
        in.Pts.resize(n);
        for (size_t j = 0; j < n; ++j)
            in.Pts[j] = Pts_[size_t(Take_Rank_[j])];
        auto ranked = [&](int axis, int cells) {
            const std::vector<std::uint8_t>& table = Axis_Cells(axis, cells);
            std::vector<std::uint8_t> r(n);
            for (size_t j = 0; j < n; ++j)
                r[j] = table[size_t(Take_Rank_[j])];
            return r;
        };
        in.Col.resize(kMax_Cols + 1);
        in.Row.resize(kMax_Rows + 1);
        for (int c = kMin_Size; c <= kMax_Cols; ++c)
            in.Col[size_t(c)] = ranked(0, c);
        for (int r = kMin_Size; r <= kMax_Rows; ++r)
            in.Row[size_t(r)] = ranked(1, r);
        Parallel_For(sizes, 1, [&](int begin, int end) {
            std::vector<std::uint16_t> place;
            std::vector<int> order;
            for (int k = begin; k < end; ++k)
                lengths[size_t(k)] = Sweep_Length(in, kMin_Size + k / cols, kMin_Size + k % cols, place, order);
        });
    }
    // Strictly shorter only: the first of equal sizes wins.
    int best = 0;
    for (int k = 1; k < sizes; ++k)
        if (lengths[size_t(k)] < lengths[size_t(best)])
            best = k;
    return {kMin_Size + best / cols, kMin_Size + best % cols};
}
