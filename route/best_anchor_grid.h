// A uniform grid over the points where the knife can enter or leave an
// object (open ends, closed vertices), for the nearest-object searches of
// the best route.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <vector>

struct TBest_Anchor {
    TfPt Pt;
    int Item = 0;
    // Closed item: the vertex index; open item: 0 for its start, 1 for its end.
    int Vert = 0;
};

class TBest_Anchor_Grid {
public:
    void Build(std::vector<TBest_Anchor> anchors);

    const std::vector<TBest_Anchor>& Anchors() const { return Anchors_; }
    int Rings() const { return Nx_ > Ny_ ? Nx_ : Ny_; }
    double Cell() const { return Cell_; }
    int Cell_Count() const { return Nx_ * Ny_; }
    void Cell_Of(TfPt p, int& cx, int& cy) const;
    // Calls f(cell index) for every cell on the square ring r around (cx, cy).
    template <typename F>
    void For_Ring(int cx, int cy, int r, F&& f) const
    {
        auto visit = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < Nx_ && y < Ny_) f(y * Nx_ + x);
        };
        if (r == 0) {
            visit(cx, cy);
            return;
        }
        for (int x = cx - r; x <= cx + r; ++x) {
            visit(x, cy - r);
            visit(x, cy + r);
        }
        for (int y = cy - r + 1; y <= cy + r - 1; ++y) {
            visit(cx - r, y);
            visit(cx + r, y);
        }
    }
    // Anchors of one cell: indices into Anchors().
    const int* Cell_Begin(int cell) const { return Items_.data() + Start_[static_cast<size_t>(cell)]; }
    const int* Cell_End(int cell) const { return Items_.data() + Start_[static_cast<size_t>(cell) + 1]; }

private:
    std::vector<TBest_Anchor> Anchors_;
    std::vector<int> Start_, Items_;
    double X0_ = 0, Y0_ = 0, Cell_ = 1;
    int Nx_ = 1, Ny_ = 1;
};
