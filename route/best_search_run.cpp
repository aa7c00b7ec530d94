// SPDX-License-Identifier: AGPL-3.0-or-later
// The best route's search from start to end: local search, shortest-path
// choice of entries and directions, perturbation rounds.
#include "route/best_search.h"

#include <algorithm>

namespace best_detail {

// The travel into the positions lo..hi and out of hi into the next one.
double TBest_Search::Window_Cost(int lo, int hi) const
{
    double c = 0;
    for (int k = lo; k <= hi + 1 && k < N_; ++k) c += In_Cost(k);
    return c;
}

// A double bridge inside a short window (A B C D becomes A C B D), repaired
// by the local search within the window and kept only when the window's
// travel got shorter.
bool TBest_Search::Kick(std::mt19937& rng)
{
    int w = std::min(N_, kKick_Window);
    int lo = std::uniform_int_distribution<int>(0, N_ - w)(rng), hi = lo + w - 1;
    std::uniform_int_distribution<int> cut(lo + 1, hi);
    int c[3] = {cut(rng), cut(rng), cut(rng)};
    std::sort(c, c + 3);
    if (c[0] == c[1] || c[1] == c[2]) return false;
    std::vector<int> saved(Tour_.begin() + lo, Tour_.begin() + hi + 1);
    std::vector<int> saved_entry, saved_flip;
    for (int x : saved) {
        saved_entry.push_back(Entry_[size_t(x)]);
        saved_flip.push_back(Flip_[size_t(x)]);
    }
    double before = Window_Cost(lo, hi);
    // B = c0..c1-1 goes behind C = c1..c2-1; objects of B that lie inside
    // objects of C are then sorted back before them.
    std::rotate(Tour_.begin() + c[0], Tour_.begin() + c[1], Tour_.begin() + c[2]);
    for (int k = c[0]; k < c[2]; ++k) Pos_[size_t(Tour_[size_t(k)])] = k;
    Inside_First(c[0], c[2] - 1);
    Lo_ = lo;
    Hi_ = hi;
    for (int k : {c[0] - 1, c[0], c[1] - 1, c[1], c[2] - 1, c[2]}) Push_Pos(k);
    for (int k = c[0]; k < c[2]; k += 4) Push_Pos(k);
    Local_Search();
    Lo_ = 0;
    Hi_ = N_ - 1;
    if (Window_Cost(lo, hi) < before - kEps) return true;
    for (size_t k = 0; k < saved.size(); ++k) {
        int x = saved[k];
        Tour_[size_t(lo) + k] = x;
        Pos_[size_t(x)] = lo + static_cast<int>(k);
        Entry_[size_t(x)] = saved_entry[k];
        Flip_[size_t(x)] = static_cast<char>(saved_flip[k]);
    }
    return false;
}

void TBest_Search::Kicks()
{
    if (N_ < 8) return;
    std::mt19937 rng(P_.Seed);
    // Small pages get a fixed number of rounds (they are cheap); large ones
    // a number that grows with the page.
    long rounds = std::max(static_cast<long>(P_.Kicks_Per_Item * N_), std::min(kMin_Kicks, 40L * N_));
    if (P_.Kicks_Per_Item <= 0) rounds = 0;
    for (long r = 0; r < rounds && !Time_Up(); ++r) Kick(rng);
}

// For the order as it stands, the entry of every closed object and the
// direction of every open one that together give the shortest travel: a
// shortest path through the choices of consecutive objects. Returns true
// when it changed anything.
bool TBest_Search::Best_Entries()
{
    // Choice c of the object at position k: entry vertex, or 0/1 for the
    // direction; Opt_[k] .. Opt_[k+1] index the choices in Cost/Back.
    std::vector<int> first(size_t(N_) + 1, 0);
    auto choices = [&](int x) {
        const TBest_Item& it = Items_[size_t(x)];
        if (it.Fixed) return 1;
        if (!it.Closed) return 2;
        int v = static_cast<int>(it.Verts.size());
        return v <= kMax_DP_Verts ? v : 1;
    };
    for (int k = 0; k < N_; ++k) first[size_t(k) + 1] = first[size_t(k)] + choices(Tour_[size_t(k)]);
    auto pts = [&](int x, int c, TfPt& in, TfPt& out) {
        const TBest_Item& it = Items_[size_t(x)];
        if (it.Fixed) {
            in = it.Verts.front();
            out = it.Verts.back();
        } else if (!it.Closed) {
            in = c ? it.Verts.back() : it.Verts.front();
            out = c ? it.Verts.front() : it.Verts.back();
        } else {
            in = out = it.Verts.size() <= size_t(kMax_DP_Verts) ? it.Verts[size_t(c)] : S(x);
        }
    };
    std::vector<double> cost(static_cast<size_t>(first[size_t(N_)]));
    std::vector<int> back(cost.size(), 0);
    TfPt in, out, pin, pout;
    for (int k = 0; k < N_; ++k) {
        int x = Tour_[size_t(k)];
        for (int c = 0; c < first[size_t(k) + 1] - first[size_t(k)]; ++c) {
            pts(x, c, in, out);
            double best = INFINITY;
            int arg = 0;
            if (k == 0) {
                best = Dist(P_.Origin, in);
            } else {
                int px = Tour_[size_t(k - 1)];
                for (int pc = 0; pc < first[size_t(k)] - first[size_t(k) - 1]; ++pc) {
                    pts(px, pc, pin, pout);
                    double d = cost[size_t(first[size_t(k) - 1] + pc)] + Dist(pout, in);
                    if (d < best) {
                        best = d;
                        arg = pc;
                    }
                }
            }
            cost[size_t(first[size_t(k)] + c)] = best;
            back[size_t(first[size_t(k)] + c)] = arg;
        }
    }
    int c = 0;
    double best = INFINITY;
    for (int j = 0; j < first[size_t(N_)] - first[size_t(N_) - 1]; ++j)
        if (cost[size_t(first[size_t(N_) - 1] + j)] < best) {
            best = cost[size_t(first[size_t(N_) - 1] + j)];
            c = j;
        }
    if (!(best < Window_Cost(0, N_ - 1) - kEps)) return false;
    for (int k = N_ - 1; k >= 0; --k) {
        int x = Tour_[size_t(k)];
        const TBest_Item& it = Items_[size_t(x)];
        int prev_c = back[size_t(first[size_t(k)] + c)];
        if (!it.Fixed) {
            if (!it.Closed) {
                if (Flip_[size_t(x)] != c) Push(x);
                Flip_[size_t(x)] = static_cast<char>(c);
            } else if (it.Verts.size() <= size_t(kMax_DP_Verts)) {
                if (Entry_[size_t(x)] != c) Push(x);
                Entry_[size_t(x)] = c;
            }
        }
        c = prev_c;
    }
    return true;
}

TBest_Result TBest_Search::Run()
{
    TBest_Result res;
    if (N_ == 0) return res;
    Greedy();
    Lo_ = 0;
    Hi_ = N_ - 1;
    if (N_ > 1) {
        Build_Neighbours();
        for (int x : Tour_) Push(x);
        Local_Search();
        for (int round = 0; round < 3 && !Time_Up() && Best_Entries(); ++round) Local_Search();
        Kicks();
        if (!Time_Up() && Best_Entries()) Local_Search();
    }
    res.Order = Tour_;
    res.Reversed.assign(size_t(N_), 0);
    res.Entry.assign(size_t(N_), 0);
    for (int i = 0; i < N_; ++i) {
        const TBest_Item& it = Items_[size_t(i)];
        if (it.Closed && !it.Fixed)
            res.Entry[size_t(i)] = Entry_[size_t(i)];
        else
            res.Reversed[size_t(i)] = Flip_[size_t(i)];
    }
    res.Travel = Window_Cost(0, N_ - 1);
    res.Cut_Short = Stopped_;
    return res;
}

}  // namespace best_detail
