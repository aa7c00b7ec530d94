// SPDX-License-Identifier: AGPL-3.0-or-later
// Neighbours of the best route's objects in every direction: on a page of
// clusters the nearest objects all lie in the same cluster, and the moves
// that join clusters need candidates in the next ones.
#include "route/best_search.h"

#include <algorithm>
#include <array>

namespace best_detail {

namespace {

// Per quadrant, the kPer_Quadrant nearest items seen so far, nearest first.
struct TQuadrants {
    std::array<std::array<std::pair<double, int>, kPer_Quadrant>, 4> Near;
    std::array<int, 4> Count{};

    void Offer(int q, double d, int item)
    {
        auto& list = Near[size_t(q)];
        int& n = Count[size_t(q)];
        if (n == kPer_Quadrant && !(d < list[size_t(n - 1)].first)) return;
        int k = n < kPer_Quadrant ? n++ : n - 1;
        while (k > 0 && d < list[size_t(k - 1)].first) {
            list[size_t(k)] = list[size_t(k - 1)];
            --k;
        }
        list[size_t(k)] = {d, item};
    }
    // Whether nothing beyond distance reach can enter any list.
    bool Settled(double reach) const
    {
        for (int q = 0; q < 4; ++q)
            if (Count[size_t(q)] < kPer_Quadrant || Near[size_t(q)][kPer_Quadrant - 1].first > reach) return false;
        return true;
    }
};

TfPt Centre(const TBest_Item& it)
{
    double x = 0, y = 0;
    for (TfPt p : it.Verts) {
        x += p.X;
        y += p.Y;
    }
    const double n = static_cast<double>(it.Verts.size());
    return {static_cast<float>(x / n), static_cast<float>(y / n)};
}

}  // namespace

void TBest_Search::Add_Quadrant_Neighbours()
{
    std::vector<TBest_Anchor> centres;
    centres.reserve(size_t(N_));
    for (int i = 0; i < N_; ++i) centres.push_back({Centre(Items_[size_t(i)]), i, 0});
    TBest_Anchor_Grid grid;
    grid.Build(centres);
    const auto& anchors = grid.Anchors();
    for (int i = 0; i < N_; ++i) {
        const TfPt p = anchors[size_t(i)].Pt;
        TQuadrants quads;
        int cx, cy;
        grid.Cell_Of(p, cx, cy);
        for (int r = 0; r <= std::min(grid.Rings(), kQuadrant_Rings); ++r) {
            grid.For_Ring(cx, cy, r, [&](int cell) {
                for (const int* q = grid.Cell_Begin(cell); q != grid.Cell_End(cell); ++q) {
                    const TBest_Anchor& b = anchors[size_t(*q)];
                    if (b.Item == i) continue;
                    const int quad = (b.Pt.X >= p.X ? 1 : 0) + (b.Pt.Y >= p.Y ? 2 : 0);
                    quads.Offer(quad, Dist(p, b.Pt), b.Item);
                }
            });
            if (quads.Settled(r * grid.Cell())) break;
        }
        auto& nbr = Nbr_[size_t(i)];
        for (int q = 0; q < 4; ++q)
            for (int k = 0; k < quads.Count[size_t(q)]; ++k) {
                int j = quads.Near[size_t(q)][size_t(k)].second;
                if (std::find(nbr.begin(), nbr.end(), j) == nbr.end()) nbr.push_back(j);
            }
    }
}

}  // namespace best_detail
