// The tour of the "Route Best" style: the order, direction and entry point of
// every object that makes the knife's travel short, with enclosed objects
// cut before their enclosures. Works on plain points so that it can be
// tested and measured without path objects.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <vector>

// One object as the tour sees it.
struct TBest_Item {
    // Open: {start, end} as drawn. Closed: its vertices in drawing order,
    // any of which can be the entry (the object then ends where it starts).
    std::vector<TfPt> Verts;
    bool Closed = false;
    // Cut as drawn, from Verts.front() to Verts.back(): no reversal, no
    // other entry.
    bool Fixed = false;
};

struct TBest_Params {
    TfPt Origin;
    // The search stops after this many seconds with the best tour so far.
    double Time_Limit_S = 2;
    // The perturbation rounds go on for the work a typical machine does in
    // this many seconds (negative: Time_Limit_S), counted in moves tried, not
    // in time: the tour then depends on the page and these values alone
    // unless the clock comes first.
    double Rounds_For_S = -1;
    // Perturbation rounds after the first local optimum, per object (at
    // least 8 000 in all, or 40 per object on smaller pages), at least; 0
    // keeps the first local optimum. The seed makes the rounds repeatable.
    double Kicks_Per_Item = 0.5;
    unsigned Seed = 1;
};

struct TBest_Result {
    std::vector<int> Order;        // item indices in cutting order
    std::vector<char> Reversed;    // per item: open item cut end to start
    std::vector<int> Entry;        // per item: index into Verts of a closed item's entry
    double Travel = 0;             // origin to the first start, then each end to the next start
    // The clock ended the search before its own rounds did: the tour is the
    // best found by then, and another run may find another one.
    bool Cut_Short = false;
};

// Before[i] lists the items that must be cut before item i (the items it
// encloses). The relation must have no cycle.
TBest_Result Best_Tour(const std::vector<TBest_Item>& items, const std::vector<std::vector<int>>& before,
                       const TBest_Params& params);

// The travel of a result, measured the way Best_Tour measures it.
double Best_Travel(const std::vector<TBest_Item>& items, const TBest_Result& r, TfPt origin);

// The plain greedy chain that cutter programs use: from the origin, always to
// the nearest start point of an object not yet cut, objects as drawn, no
// precedence. Returns its travel (end to next start). Quadratic: for tests
// and benchmarks.
double Greedy_Travel(const std::vector<TBest_Item>& items, TfPt origin);
