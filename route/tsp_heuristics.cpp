// SPDX-License-Identifier: AGPL-3.0-or-later
// The tour heuristics of the TSP router: farthest insertion, 2-opt and 3-opt
// over a successor table (succ[c] is the point after c; the tour is a cycle).
//
// Every sum is formed in long double and stored as float before it is
// compared, so a given point set always yields the same tours.
#include "route/router_tsp.h"

#include <cmath>
#include <cstddef>

namespace {

float Sum3(float a, float b, float c) { return static_cast<float>(static_cast<long double>(a) + b + c); }

}  // namespace

void TRouter_TSP::Build_Matrix()
{
    const int n = static_cast<int>(Pts_.size());
    for (TTour& t : Tours_) {
        t.Nodes.resize(n);
        for (int k = 0; k < n; ++k)
            t.Nodes[k] = k;
        t.Tour_Len = 0;
        t.Tour_Ms = 0;
        t.Tour_Ok = false;
    }
    Succ_.assign(n, 0);
    for (int j = 0; j < n; ++j) {
        float* row = &Dist_[static_cast<std::size_t>(j) * kMax_Pts];
        const TfPt pj = Pts_[j].Pt;
        for (int k = j + 1; k < n; ++k) {
            const TfPt pk = Pts_[k].Pt;
            long double dx = static_cast<long double>(pk.X) - pj.X;
            long double dy = static_cast<long double>(pk.Y) - pj.Y;
            row[k] = static_cast<float>(std::sqrt(dx * dx + dy * dy));
            Dist_[static_cast<std::size_t>(k) * kMax_Pts + j] = row[k];
        }
        row[j] = 0;
    }
}

void TRouter_TSP::Succ_From_Nodes(const TTour& tour)
{
    const std::size_t n = tour.Nodes.size();
    for (std::size_t k = 0; k + 1 < n; ++k)
        Succ_[tour.Nodes[k]] = tour.Nodes[k + 1];
    Succ_[tour.Nodes[n - 1]] = tour.Nodes[0];
}

void TRouter_TSP::Nodes_From_Succ(TTour& tour, int s) const
{
    int c = s;
    for (int& node : tour.Nodes) {
        node = c;
        c = Succ_[c];
    }
}

// Length of the open route: the edge back to the start is not travelled.
float TRouter_TSP::Open_Len(const TTour& tour) const
{
    float len = 0;
    for (std::size_t k = 1; k < tour.Nodes.size(); ++k)
        len = static_cast<float>(static_cast<long double>(len) + D(tour.Nodes[k - 1], tour.Nodes[k]));
    return len;
}

void TRouter_TSP::Farthest_Insertion(TTour& tour)
{
    const int n = static_cast<int>(Pts_.size());
    const int s = 0;
    const float big = 999999;
    std::vector<char> in(n, 0);
    std::vector<float> near(n);
    auto& succ = Succ_;
    in[s] = 1;
    succ[s] = s;
    for (int i = 0; i < n; ++i)
        near[i] = D(s, i);

    tour.Tour_Len = 0;
    for (int m = 0; m < n - 1; ++m) {
        // The point farthest from the tour; the lowest index among equals.
        int l = -1;
        float far = -big;
        for (int i = 0; i < n; ++i)
            if (!in[i] && near[i] > far) {
                far = near[i];
                l = i;
            }
        // Only NaN distances (a point without coordinates) leave no choice:
        // the first point outside the tour goes next.
        for (int i = 0; l < 0 && i < n; ++i)
            if (!in[i])
                l = i;

        // The cheapest edge to insert it into; the first from s among equals.
        int a = s, b = succ[s];
        float best_c = big, first_c = 0;
        bool kept = false;
        int u = s;
        for (int e = 0; e <= m; ++e) {
            int v = succ[u];
            float c = static_cast<float>(static_cast<long double>(D(u, l)) + D(l, v) - D(u, v));
            if (e == 0)
                first_c = c;
            if (c < best_c) {
                best_c = c;
                a = u;
                b = v;
                kept = true;
            }
            u = v;
        }
        // No edge below the start value (coordinates far beyond any page, or
        // NaN): the first edge from s takes the point at its own cost.
        if (!kept)
            best_c = first_c;

        succ[l] = b;
        succ[a] = l;
        in[l] = 1;
        tour.Tour_Len = static_cast<float>(static_cast<long double>(tour.Tour_Len) + best_c);
        for (int i = 0; i < n; ++i)
            if (!in[i] && D(l, i) < near[i])
                near[i] = D(l, i);
    }
    Nodes_From_Succ(tour, s);
}

void TRouter_TSP::Two_Opt(TTour& tour)
{
    const int n = static_cast<int>(Pts_.size());
    auto& succ = Succ_;
    Succ_From_Nodes(tour);
    while (n >= 3) {
        float gain = 0;
        int bi = 0, bi1 = 0, bj = 0, bj1 = 0;
        int i = 1;
        for (int pos = 0; pos <= n - 3; ++pos) {
            int i1 = succ[i];
            int j = succ[i1];
            int limit = pos == 0 ? n - 1 : n;
            for (int r = 0; r < limit - pos - 1; ++r) {
                int j1 = succ[j];
                float g = static_cast<float>(static_cast<long double>(D(i, i1)) + D(j, j1) -
                                             (static_cast<long double>(D(i, j)) + D(i1, j1)));
                if (g > gain) {
                    gain = g;
                    bi = i;
                    bi1 = i1;
                    bj = j;
                    bj1 = j1;
                }
                j = j1;
            }
            i = i1;
        }
        if (!(gain > 0))
            break;
        // Link i to j and walk the section i1 .. j backwards.
        succ[bi] = bj;
        int p = bj1, c = bi1;
        do {
            int next = succ[c];
            succ[c] = p;
            p = c;
            c = next;
        } while (c != bj1);
    }
    Nodes_From_Succ(tour, 0);
    tour.Tour_Len = Open_Len(tour);
}

float TRouter_TSP::Swap_Gain(int x1, int x2, int y1, int y2, int z1, int z2, int& type) const
{
    const float removed = Sum3(D(x1, x2), D(y1, y2), D(z1, z2));
    float gain = 0;
    float g0 = static_cast<float>(removed - (static_cast<long double>(D(y1, x1)) + D(z1, x2) + D(z2, y2)));
    if (g0 > 0) {
        gain = g0;
        type = 0;
    }
    float g1 = static_cast<float>(removed - (static_cast<long double>(D(x1, y2)) + D(z1, x2) + D(y1, z2)));
    if (g1 > gain) {
        gain = g1;
        type = 1;
    }
    return gain;
}

void TRouter_TSP::Reverse_Path(int start, int finish)
{
    if (start == finish)
        return;
    auto& succ = Succ_;
    int p = start, c = succ[start];
    do {
        int next = succ[c];
        succ[c] = p;
        p = c;
        c = next;
    } while (p != finish);
}

bool TRouter_TSP::Three_Opt(TTour& tour)
{
    const int n = static_cast<int>(Pts_.size());
    auto& succ = Succ_;
    Succ_From_Nodes(tour);
    const double start = Clock_();
    auto over_budget = [&] { return Clock_() - start > Three_Opt_Budget_Ms; };
    auto fail = [&] {
        tour.Tour_Len = 0;
        return false;
    };
    for (;;) {
        float best = 0;
        int type = 0, bx1 = 0, bx2 = 0, by1 = 0, by2 = 0, bz1 = 0, bz2 = 0;
        int x1 = 0;
        for (int rep = 0; rep < n; ++rep) {
            int x2 = succ[x1];
            int y1 = x2;
            for (int k = 1; k <= n - 2; ++k) {
                int y2 = succ[y1];
                int z1 = succ[y2];
                for (int r = 0; r < n - k - 2; ++r) {
                    int z2 = succ[z1];
                    int t = 0;
                    float g = Swap_Gain(x1, x2, y1, y2, z1, z2, t);
                    if (g > best) {
                        best = g;
                        type = t;
                        bx1 = x1, bx2 = x2, by1 = y1, by2 = y2, bz1 = z1, bz2 = z2;
                    }
                    z1 = z2;
                }
                y1 = y2;
            }
            x1 = x2;
            if (over_budget())
                return fail();
        }
        if (best > 0) {
            if (type == 0) {
                Reverse_Path(bz2, bx1);
                succ[by1] = bx1;
                succ[bz2] = by2;
            } else {
                succ[bx1] = by2;
                succ[by1] = bz2;
            }
            succ[bz1] = bx2;
        }
        if (over_budget())
            return fail();
        if (!(best > 0))
            break;
    }
    Nodes_From_Succ(tour, 0);
    tour.Tour_Len = Open_Len(tour);
    return true;
}
