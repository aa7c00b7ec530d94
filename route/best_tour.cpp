// SPDX-License-Identifier: AGPL-3.0-or-later
// The best route's search: a greedy tour over entry points that honours
// the cut-inside-first order, improved by 2-opt and Or-opt moves (with
// path reversal and entry re-pick) over neighbour lists (the nearest
// objects by their vertices, and the nearest in each quadrant) with
// don't-look bits, an exact choice of entries for the order found, then
// double bridges repaired by the same moves and kept only when they
// shorten the travel.
#include "route/best_tour.h"

#include "route/best_search.h"

#include <cmath>

using best_detail::Dist;
using best_detail::TBest_Search;

TBest_Result Best_Tour(const std::vector<TBest_Item>& items, const std::vector<std::vector<int>>& before,
                       const TBest_Params& params)
{
    TBest_Search search(items, before, params);
    return search.Run();
}

double Best_Travel(const std::vector<TBest_Item>& items, const TBest_Result& r, TfPt origin)
{
    double t = 0;
    TfPt p = origin;
    for (int i : r.Order) {
        const TBest_Item& it = items[size_t(i)];
        TfPt s, e;
        if (it.Closed && !it.Fixed) {
            s = e = it.Verts[size_t(r.Entry[size_t(i)])];
        } else {
            s = r.Reversed[size_t(i)] ? it.Verts.back() : it.Verts.front();
            e = r.Reversed[size_t(i)] ? it.Verts.front() : it.Verts.back();
        }
        t += Dist(p, s);
        p = e;
    }
    return t;
}

double Greedy_Travel(const std::vector<TBest_Item>& items, TfPt origin)
{
    std::vector<char> done(items.size(), 0);
    double t = 0;
    TfPt p = origin;
    for (size_t k = 0; k < items.size(); ++k) {
        double best = INFINITY;
        size_t bi = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (done[i]) continue;
            double d = Dist(p, items[i].Verts.front());
            if (d < best) {
                best = d;
                bi = i;
            }
        }
        done[bi] = 1;
        t += best;
        const TBest_Item& it = items[bi];
        p = it.Closed ? it.Verts.front() : it.Verts.back();
    }
    return t;
}
