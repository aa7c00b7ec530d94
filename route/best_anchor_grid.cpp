// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/best_anchor_grid.h"

#include <algorithm>
#include <cmath>

void TBest_Anchor_Grid::Build(std::vector<TBest_Anchor> anchors)
{
    Anchors_ = std::move(anchors);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (const TBest_Anchor& a : Anchors_) {
        // Points that are not numbers are kept in the grid's first cell.
        if (!std::isfinite(a.Pt.X) || !std::isfinite(a.Pt.Y)) continue;
        if (first) {
            x0 = x1 = a.Pt.X;
            y0 = y1 = a.Pt.Y;
            first = false;
        }
        x0 = std::min<double>(x0, a.Pt.X);
        y0 = std::min<double>(y0, a.Pt.Y);
        x1 = std::max<double>(x1, a.Pt.X);
        y1 = std::max<double>(y1, a.Pt.Y);
    }
    const double w = std::max(x1 - x0, 1e-3), h = std::max(y1 - y0, 1e-3);
    // About two anchors per cell, and never more cells than anchors allow.
    const double n = std::max<double>(1, static_cast<double>(Anchors_.size()));
    Cell_ = std::max(std::sqrt(w * h * 2 / n), std::max(w, h) / (2 * n + 1));
    Nx_ = std::max(1, static_cast<int>(std::min(w / Cell_, 4 * n)) + 1);
    Ny_ = std::max(1, static_cast<int>(std::min(h / Cell_, 4 * n)) + 1);
    X0_ = x0;
    Y0_ = y0;
    Start_.assign(static_cast<size_t>(Nx_) * Ny_ + 1, 0);
    std::vector<int> cell_of(Anchors_.size());
    for (size_t i = 0; i < Anchors_.size(); ++i) {
        int cx, cy;
        Cell_Of(Anchors_[i].Pt, cx, cy);
        cell_of[i] = cy * Nx_ + cx;
        ++Start_[static_cast<size_t>(cell_of[i]) + 1];
    }
    for (size_t c = 1; c < Start_.size(); ++c) Start_[c] += Start_[c - 1];
    Items_.assign(Anchors_.size(), 0);
    std::vector<int> fill(Start_.begin(), Start_.end() - 1);
    for (size_t i = 0; i < Anchors_.size(); ++i) Items_[static_cast<size_t>(fill[static_cast<size_t>(cell_of[i])]++)] = static_cast<int>(i);
}

void TBest_Anchor_Grid::Cell_Of(TfPt p, int& cx, int& cy) const
{
    double fx = (p.X - X0_) / Cell_, fy = (p.Y - Y0_) / Cell_;
    cx = std::isfinite(fx) ? static_cast<int>(std::clamp(fx, 0.0, double(Nx_ - 1))) : 0;
    cy = std::isfinite(fy) ? static_cast<int>(std::clamp(fy, 0.0, double(Ny_ - 1))) : 0;
}
