// SPDX-License-Identifier: AGPL-3.0-or-later
// The best route's starting tour: neighbour lists and the greedy chain that
// honours the inside-first order.
#include "route/best_search.h"

#include <algorithm>

namespace best_detail {

// Before_[i] lists the objects that must be cut before object i. It needs one list per item, and
// its entries index both the items and After_, so they must lie in 0..N_-1.
TBest_Search::TBest_Search(const std::vector<TBest_Item>& items, const std::vector<std::vector<int>>& before,
                           const TBest_Params& params)
    : Items_(items), Before_(before), P_(params), N_(static_cast<int>(items.size()))
{
    // After_ is Before_ turned round: with Before_[5] = {2, 3}, both After_[2] and After_[3]
    // receive 5. Greedy counts down through it, and the move checks use it to find enclosures.
    After_.assign(size_t(N_), {});
    for (int i = 0; i < N_; ++i)
        for (int c : Before_[size_t(i)]) After_[size_t(c)].push_back(i);
    for (const auto& b : Before_) Has_Before_ = Has_Before_ || !b.empty();
    // A negative Rounds_For_S falls back on the time limit. The budget is counted in objects taken
    // from the queue by Local_Search, not in seconds, so where Kicks stops does not normally
    // depend on machine speed.
    const double for_s = P_.Rounds_For_S < 0 ? P_.Time_Limit_S : P_.Rounds_For_S;
    Work_Budget_ = kWork_Per_S * std::max(0.0, for_s);
    Entry_.assign(size_t(N_), 0);
    Flip_.assign(size_t(N_), 0);
    Pos_.assign(size_t(N_), 0);
    Queued_.assign(size_t(N_), 0);
    // Caps how far a stretch may move or how long a reversed one may be, since the cost of both
    // grows with the length: 50000 items give 2000, while beyond 100000 items the floor of 1000
    // holds.
    Max_Shift_ = std::max(1000, static_cast<int>(1e8 / std::max(1, N_)));
    // The clock starts here, so building the neighbours and the greedy tour use up part of the
    // limit too.
    auto limit = std::chrono::duration<double>(std::max(0.0, P_.Time_Limit_S));
    Deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
}

bool TBest_Search::Time_Up()
{
    if (Stopped_) return true;
    // Reading the clock on one call in 64 keeps this cheap in the inner loops, at the price of
    // noticing the deadline a few calls late. Stopped_ stays set, so Local_Search and Kicks both
    // wind down.
    if (++Clock_Count_ % 64 == 0 && std::chrono::steady_clock::now() > Deadline_) Stopped_ = true;
    return Stopped_;
}

// Vert means a vertex index for a free closed object, but an end (0 first, 1 last) for the others.
// Items need at least one vertex: front() requires it, and Greedy expects an anchor for each item.
std::vector<TBest_Anchor> Make_Anchors(const std::vector<TBest_Item>& items, int max_verts)
{
    std::vector<TBest_Anchor> anchors;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const TBest_Item& it = items[size_t(i)];
        if (it.Closed && !it.Fixed) {
            int m = static_cast<int>(it.Verts.size());
            // Rounding up keeps the count within max_verts: 10 vertices with a limit of 4 give
            // step 3 and anchors at 0, 3, 6 and 9, where rounding down would give five.
            int step = std::max(1, (m + max_verts - 1) / max_verts);
            for (int v = 0; v < m; v += step) anchors.push_back({it.Verts[size_t(v)], i, v});
        } else {
            // A fixed object gets no second anchor because it can only be entered at its first
            // vertex.
            anchors.push_back({it.Verts.front(), i, 0});
            if (!it.Fixed) anchors.push_back({it.Verts.back(), i, 1});
        }
    }
    return anchors;
}

// The kNeighbours items nearest to each item, by the nearest pair of their
// anchors, nearest first.
void TBest_Search::Build_Neighbours()
{
    TBest_Anchor_Grid grid;
    grid.Build(Make_Anchors(Items_, kMax_Nbr_Verts));
    const auto& anchors = grid.Anchors();
    std::vector<std::vector<int>> own(static_cast<size_t>(N_));
    for (int a = 0; a < static_cast<int>(anchors.size()); ++a) own[size_t(anchors[size_t(a)].Item)].push_back(a);
    Nbr_.assign(size_t(N_), {});
    // Per other item: its nearest distance so far, valid while seen = i.
    std::vector<double> near(size_t(N_), 0);
    // Stamping with i spares clearing near for each item; -1 matches no item.
    std::vector<int> seen(size_t(N_), -1), found;
    for (int i = 0; i < N_; ++i) {
        found.clear();
        // The distances and found carry over between the anchors of i, so a later anchor can only
        // lower a distance or add an item.
        for (int a : own[size_t(i)]) {
            TfPt p = anchors[size_t(a)].Pt;
            int cx, cy;
            grid.Cell_Of(p, cx, cy);
            for (int r = 0; r <= grid.Rings(); ++r) {
                grid.For_Ring(cx, cy, r, [&](int cell) {
                    for (const int* q = grid.Cell_Begin(cell); q != grid.Cell_End(cell); ++q) {
                        const TBest_Anchor& b = anchors[size_t(*q)];
                        if (b.Item == i) continue;
                        double d = Dist(p, b.Pt);
                        if (seen[size_t(b.Item)] != i) {
                            seen[size_t(b.Item)] = i;
                            near[size_t(b.Item)] = d;
                            found.push_back(b.Item);
                        } else if (d < near[size_t(b.Item)]) {
                            near[size_t(b.Item)] = d;
                        }
                    }
                });
                // Cells beyond ring r lie at least r cells away: stop once
                // enough items are nearer than that.
                if (static_cast<int>(found.size()) < kNeighbours) continue;
                // With cells of 10, after ring 2 whatever this anchor has not met is at least 20
                // away.
                const double reach = r * grid.Cell();
                int within = 0;
                for (int j : found) within += near[size_t(j)] <= reach;
                if (within >= kNeighbours) break;
            }
        }
        // Ties go to the lower index, so the list does not depend on the order in which cells were
        // visited.
        auto closer = [&](int a, int b) { return near[size_t(a)] < near[size_t(b)] || (near[size_t(a)] == near[size_t(b)] && a < b); };
        // Pages with few items give shorter lists, and a single item gets an empty one.
        size_t keep = std::min(found.size(), size_t(kNeighbours));
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end(), closer);
        Nbr_[size_t(i)].assign(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep));
    }
}

// From the origin, always to the nearest entry point of an object whose
// enclosed objects are all cut already.
void TBest_Search::Greedy()
{
    TBest_Anchor_Grid grid;
    grid.Build(Make_Anchors(Items_, kMax_Anchor_Verts));
    const auto& anchors = grid.Anchors();
    // Counts the anchors of uncut objects per cell, so that the search can pass over used-up
    // cells.
    std::vector<int> live(size_t(grid.Cell_Count()), 0);
    std::vector<int> anchor_cell(anchors.size());
    std::vector<std::vector<int>> own(static_cast<size_t>(N_));
    for (int a = 0; a < static_cast<int>(anchors.size()); ++a) own[size_t(anchors[size_t(a)].Item)].push_back(a);
    for (int c = 0; c < grid.Cell_Count(); ++c)
        for (const int* q = grid.Cell_Begin(c); q != grid.Cell_End(c); ++q) {
            anchor_cell[size_t(*q)] = c;
            ++live[size_t(c)];
        }
    std::vector<int> waiting(static_cast<size_t>(N_));
    // An object may be chosen once its count is zero. An entry repeated in Before_ is repeated in
    // After_ as well, so the countdown still comes out even.
    for (int i = 0; i < N_; ++i) waiting[size_t(i)] = static_cast<int>(Before_[size_t(i)].size());
    std::vector<char> done(static_cast<size_t>(N_), 0);
    Tour_.clear();
    TfPt p = P_.Origin;
    for (int k = 0; k < N_; ++k) {
        int cx, cy;
        grid.Cell_Of(p, cx, cy);
        double best = INFINITY;
        int best_a = -1;
        for (int r = 0; r <= grid.Rings(); ++r) {
            // Tested before ring r is scanned, hence r - 1: with cells of 10 and a best of 12,
            // ring 2 is still searched (10 < 12), but ring 3 is not (20 >= 12).
            if (best_a >= 0 && best <= (r - 1) * grid.Cell()) break;
            grid.For_Ring(cx, cy, r, [&](int cell) {
                if (live[size_t(cell)] == 0) return;
                for (const int* q = grid.Cell_Begin(cell); q != grid.Cell_End(cell); ++q) {
                    const TBest_Anchor& b = anchors[size_t(*q)];
                    if (done[size_t(b.Item)] || waiting[size_t(b.Item)] > 0) continue;
                    double d = Dist(p, b.Pt);
                    // On equal distances the lower anchor index wins, whichever cell is scanned
                    // first.
                    if (d < best || (d == best && *q < best_a)) {
                        best = d;
                        best_a = *q;
                    }
                }
            });
        }
        if (best_a < 0) {
            // Only reachable with a cycle in the precedence; take any left.
            for (int i = 0; i < N_; ++i)
                if (!done[size_t(i)]) {
                    // Taking an object despite its count guarantees progress, so the tour still
                    // ends up with all N_ objects.
                    best_a = own[size_t(i)].front();
                    break;
                }
        }
        const TBest_Anchor& b = anchors[size_t(best_a)];
        int x = b.Item;
        // Vert is read the way Make_Anchors wrote it; a fixed object has 0 there and so stays
        // unflipped.
        if (Items_[size_t(x)].Closed && !Items_[size_t(x)].Fixed)
            Entry_[size_t(x)] = b.Vert;
        else
            Flip_[size_t(x)] = b.Vert == 1 ? 1 : 0;
        done[size_t(x)] = 1;
        // All anchors of x leave the counts, not just the chosen one, or its other cells would
        // never reach zero.
        for (int a : own[size_t(x)]) --live[size_t(anchor_cell[size_t(a)])];
        // Cutting the last enclosed object brings its enclosure to zero, which makes it a
        // candidate from the next step on.
        for (int parent : After_[size_t(x)]) --waiting[size_t(parent)];
        // Pos_ is the inverse of Tour_; the later moves rely on the two agreeing and update them
        // together.
        Pos_[size_t(x)] = k;
        Tour_.push_back(x);
        p = E(x);
    }
}

}  // namespace best_detail
