// SPDX-License-Identifier: AGPL-3.0-or-later
// Chains of consecutive curves of a neighbour that one curve may run along,
// for the adjacent-curve pass.
#pragma once

#include "core/core_types.h"
#include "core/path_obj.h"

#include <vector>

// The tolerances of the pass derived from tol (mm), all in points.
struct TCurve_Tols {
    float T = 0;      // ends coincide below this distance
    float Box = 0;    // curve box inside the neighbour's / chain's boxes grown by this
    float Touch = 0;  // a chain starts only at an operation touching the curve within this
    float Win = 0;    // per-coordinate window of a point pair
    float T2 = 0;     // a point is matched below this squared distance
};
TCurve_Tols Curve_Tols(float tol_mm);

// The chain under test: references to a neighbour's operations, not owned.
class TPath_List {
public:
    static constexpr int kStep = 1000;

    TPath_List() : Items(kStep) {}
    void List_Clear() { Count = 0; }
    void List_Add(const TPath_Op* op);

    int Count = 0;
    int Capacity = kStep;
    std::vector<const TPath_Op*> Items;
};

// The chain search and test; holds no state of its own.
class TCurve {
public:
    // Scans q's operations from pos on for a run of consecutive curves: true
    // when one is found, with its first and last index (last stays 0 for a
    // run of a single curve); pos ends on the run's last curve.
    bool Find_Run(const TPath_Obj& q, int& pos, int& first, int& last) const;
    // The number of candidate chains [s, e], first <= s <= e <= last, whose
    // first operation's box touches r's box within touch (points).
    int Count_Chains(int first, int last, float touch, const TPath_Obj& q, const TPath_Op& r) const;
    // Fills chain with candidate number k, counted by s and then by e.
    void Get_Chain(int first, int last, TPath_List& chain, float touch, const TPath_Obj& q,
                   const TPath_Op& r, int k) const;
    // 0: r does not run along the chain; 1: it does, and the ends of both
    // coincide; 2: it does, with different ends. With texts given, every
    // point pair inside the window adds a line of diagnostics.
    int Test_Chain(const TPath_Op& r, const TPath_List& chain, TStrings* texts, float tol_mm) const;
};
