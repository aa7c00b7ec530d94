// SPDX-License-Identifier: AGPL-3.0-or-later
// The best route's exact choice of entries and directions for a fixed order:
// a shortest path through the choices of consecutive objects.
#include "route/best_search.h"

#include <algorithm>
#include <numeric>

namespace best_detail {

namespace {

// Below this many pairs of choices between two neighbours in the order every
// pair is tried; above it the pairs are tried in an order that can stop early.
constexpr int kPlain_Pairs = 64;

// One layer of the shortest path: where each choice enters and leaves.
struct TLayer {
    int First = 0, Count = 0;
};

}  // namespace

// The points of choice c of item x: closed objects enter and leave at their
// entry vertex, open ones at one end or the other, fixed ones as drawn.
void TBest_Search::Choice_Pts(int x, int c, TfPt& in, TfPt& out) const
{
    const TBest_Item& it = Items_[size_t(x)];
    if (it.Fixed) {
        in = it.Verts.front();
        out = it.Verts.back();
    } else if (!it.Closed) {
        in = c ? it.Verts.back() : it.Verts.front();
        out = c ? it.Verts.front() : it.Verts.back();
    } else {
        in = out = it.Verts[size_t(c)];
    }
}

int TBest_Search::Choice_Count(int x) const
{
    const TBest_Item& it = Items_[size_t(x)];
    if (it.Fixed) return 1;
    if (!it.Closed) return 2;
    return static_cast<int>(it.Verts.size());
}

// The cheapest way into each choice of the next layer from the choices of
// the previous one. Every way from u to v is at least cost[u] + |v - c| -
// |out[u] - c| for any point c; taking c as the previous object's centre
// and trying u in the order of cost[u] - |out[u] - c| stops as soon as
// that bound reaches the best way found, which keeps the work near linear
// in the vertices on pages of far-apart objects, and the result exact.
void TBest_Search::Relax_Layer(int p_first, int p_count, int first, int count)
{
    if (p_count * count <= kPlain_Pairs) {
        for (int v = 0; v < count; ++v) {
            double best = INFINITY;
            int arg = 0;
            for (int u = 0; u < p_count; ++u) {
                double d = Dp_Cost_[size_t(p_first + u)] + Dist(Dp_Out_[size_t(p_first + u)], Dp_In_[size_t(first + v)]);
                if (d < best) {
                    best = d;
                    arg = u;
                }
            }
            Dp_Cost_[size_t(first + v)] = best;
            Dp_Back_[size_t(first + v)] = arg;
        }
        return;
    }
    double cx = 0, cy = 0;
    for (int u = 0; u < p_count; ++u) {
        cx += Dp_Out_[size_t(p_first + u)].X;
        cy += Dp_Out_[size_t(p_first + u)].Y;
    }
    const TfPt c{static_cast<float>(cx / p_count), static_cast<float>(cy / p_count)};
    Dp_Key_.resize(size_t(p_count));
    Dp_Order_.resize(size_t(p_count));
    for (int u = 0; u < p_count; ++u) Dp_Key_[size_t(u)] = Dp_Cost_[size_t(p_first + u)] - Dist(Dp_Out_[size_t(p_first + u)], c);
    std::iota(Dp_Order_.begin(), Dp_Order_.end(), 0);
    std::sort(Dp_Order_.begin(), Dp_Order_.end(), [&](int a, int b) {
        return Dp_Key_[size_t(a)] < Dp_Key_[size_t(b)] || (Dp_Key_[size_t(a)] == Dp_Key_[size_t(b)] && a < b);
    });
    for (int v = 0; v < count; ++v) {
        const TfPt in = Dp_In_[size_t(first + v)];
        // Float centre against double distances: a little slack keeps the
        // bound a bound.
        const double dc = Dist(in, c) - 1e-9 * (1 + std::fabs(c.X) + std::fabs(c.Y));
        double best = INFINITY;
        int arg = 0;
        for (int u : Dp_Order_) {
            if (Dp_Key_[size_t(u)] + dc > best) break;
            double d = Dp_Cost_[size_t(p_first + u)] + Dist(Dp_Out_[size_t(p_first + u)], in);
            if (d < best || (d == best && u < arg)) {
                best = d;
                arg = u;
            }
        }
        Dp_Cost_[size_t(first + v)] = best;
        Dp_Back_[size_t(first + v)] = arg;
    }
}

// For the order as it stands, the entry of every closed object (over all its
// vertices) and the direction of every open one that together give the
// shortest travel. Returns true when it changed anything.
bool TBest_Search::Best_Entries()
{
    std::vector<TLayer> layers(static_cast<size_t>(N_));
    int total = 0;
    for (int k = 0; k < N_; ++k) {
        layers[size_t(k)] = {total, Choice_Count(Tour_[size_t(k)])};
        total += layers[size_t(k)].Count;
    }
    Dp_In_.resize(size_t(total));
    Dp_Out_.resize(size_t(total));
    Dp_Cost_.assign(size_t(total), 0);
    Dp_Back_.assign(size_t(total), 0);
    for (int k = 0; k < N_; ++k)
        for (int c = 0; c < layers[size_t(k)].Count; ++c)
            Choice_Pts(Tour_[size_t(k)], c, Dp_In_[size_t(layers[size_t(k)].First + c)], Dp_Out_[size_t(layers[size_t(k)].First + c)]);
    for (int c = 0; c < layers[0].Count; ++c) Dp_Cost_[size_t(c)] = Dist(P_.Origin, Dp_In_[size_t(c)]);
    for (int k = 1; k < N_; ++k)
        Relax_Layer(layers[size_t(k) - 1].First, layers[size_t(k) - 1].Count, layers[size_t(k)].First, layers[size_t(k)].Count);
    const TLayer& last = layers.back();
    int c = 0;
    double best = INFINITY;
    for (int j = 0; j < last.Count; ++j)
        if (Dp_Cost_[size_t(last.First + j)] < best) {
            best = Dp_Cost_[size_t(last.First + j)];
            c = j;
        }
    if (!(best < Window_Cost(0, N_ - 1) - kEps)) return false;
    for (int k = N_ - 1; k >= 0; --k) {
        int x = Tour_[size_t(k)];
        const TBest_Item& it = Items_[size_t(x)];
        int prev_c = Dp_Back_[size_t(layers[size_t(k)].First + c)];
        if (!it.Fixed) {
            if (!it.Closed) {
                if (Flip_[size_t(x)] != c) Push(x);
                Flip_[size_t(x)] = static_cast<char>(c);
            } else {
                if (Entry_[size_t(x)] != c) Push(x);
                Entry_[size_t(x)] = c;
            }
        }
        c = prev_c;
    }
    return true;
}

}  // namespace best_detail
