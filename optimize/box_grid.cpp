// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/box_grid.h"

#include <algorithm>
#include <cmath>

namespace {

bool Has_NaN(const TfRect& b)
{
    return std::isnan(b.Left) || std::isnan(b.Top) || std::isnan(b.Right) || std::isnan(b.Bottom);
}

bool Is_Finite(const TfRect& b)
{
    return std::isfinite(b.Left) && std::isfinite(b.Top) && std::isfinite(b.Right) &&
           std::isfinite(b.Bottom);
}

// A box a level can hold: finite, not inverted.
bool Is_Regular(const TfRect& b) { return Is_Finite(b) && b.Left <= b.Right && b.Top <= b.Bottom; }

// Grid index of v: floor((v - origin) / cell) clamped to [0, n - 1]. It is
// monotone in v (also for infinite v), which is all the queries rely on.
int Cell_Index(double v, double origin, double cell, int n)
{
    double q = std::floor((v - origin) / cell);
    if (!(q > 0)) return 0;
    if (q > n - 1) return n - 1;
    return static_cast<int>(q);
}

}  // namespace

int TBox_Grid::Col_Of(const TLevel& lv, double x) const { return Cell_Index(x, X0_, lv.Cell, lv.Nx); }

int TBox_Grid::Row_Of(const TLevel& lv, double y) const { return Cell_Index(y, Y0_, lv.Cell, lv.Ny); }

void TBox_Grid::Make_Levels(double w, double h, double cell)
{
    // Up to the level whose single cell is twice the whole extent, so every
    // regular box fits on some level.
    double span = std::max(w, h);
    for (;;) {
        TLevel lv;
        lv.Cell = cell;
        lv.Nx = static_cast<int>(std::floor(w / cell)) + 1;
        lv.Ny = static_cast<int>(std::floor(h / cell)) + 1;
        Levels_.push_back(std::move(lv));
        if (cell >= 2 * span && Levels_.back().Nx == 1 && Levels_.back().Ny == 1) break;
        cell *= 2;
    }
}

int TBox_Grid::Level_Of(const TfRect& b) const
{
    double size = std::max(double(b.Right) - b.Left, double(b.Bottom) - b.Top);
    for (size_t l = 0; l < Levels_.size(); ++l)
        if (size <= Levels_[l].Cell / 2) return static_cast<int>(l);
    return -1;
}

void TBox_Grid::Grid_Build(const std::vector<TfRect>& boxes)
{
    Levels_.clear();
    Wide_.clear();
    Count_ = 0;
    double x1 = 0, y1 = 0;
    bool any = false;
    for (const TfRect& b : boxes) {
        if (!Is_Regular(b)) continue;
        if (!any) {
            X0_ = b.Left, Y0_ = b.Top, x1 = b.Right, y1 = b.Bottom;
            any = true;
        }
        X0_ = std::min<double>(X0_, b.Left), Y0_ = std::min<double>(Y0_, b.Top);
        x1 = std::max<double>(x1, b.Right), y1 = std::max<double>(y1, b.Bottom);
    }
    double w = x1 - X0_, h = y1 - Y0_;
    // About one finest cell per box over the extent; a flat extent still
    // gets at most about as many cells as boxes along its long side.
    double n = std::max<double>(1, double(boxes.size()));
    double cell = std::max(std::sqrt(w * h / n), std::max(w, h) / n);
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    Make_Levels(w, h, cell);

    // Two passes per level: count per cell, then fill (ids stay ascending).
    std::vector<int> level(boxes.size(), -1);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TfRect& b = boxes[i];
        if (Has_NaN(b)) continue;
        ++Count_;
        level[i] = Is_Regular(b) ? Level_Of(b) : -1;
        if (level[i] < 0) Wide_.push_back(static_cast<int>(i));
    }
    for (size_t l = 0; l < Levels_.size(); ++l) {
        TLevel& lv = Levels_[l];
        lv.Start.assign(static_cast<size_t>(lv.Nx) * lv.Ny + 1, 0);
        for (size_t i = 0; i < boxes.size(); ++i)
            if (level[i] == static_cast<int>(l))
                ++lv.Start[size_t(Row_Of(lv, boxes[i].Top)) * lv.Nx + Col_Of(lv, boxes[i].Left) + 1];
        for (size_t c = 1; c < lv.Start.size(); ++c) lv.Start[c] += lv.Start[c - 1];
        lv.Items.resize(static_cast<size_t>(lv.Start.back()));
        std::vector<int> fill(lv.Start.begin(), lv.Start.end() - 1);
        for (size_t i = 0; i < boxes.size(); ++i)
            if (level[i] == static_cast<int>(l)) {
                size_t c = size_t(Row_Of(lv, boxes[i].Top)) * lv.Nx + Col_Of(lv, boxes[i].Left);
                lv.Items[static_cast<size_t>(fill[c]++)] = static_cast<int>(i);
            }
    }
}

void TBox_Grid::Grid_Query(const TfRect& r, std::vector<int>& out) const
{
    if (Has_NaN(r)) return;
    out.insert(out.end(), Wide_.begin(), Wide_.end());
    for (const TLevel& lv : Levels_) {
        if (lv.Items.empty()) continue;
        // A box meeting r has its corner at most half a cell left of / above
        // r, so one more column and row on that side are enough.
        int c0 = std::max(0, Col_Of(lv, r.Left) - 1), c1 = Col_Of(lv, r.Right);
        int r0 = std::max(0, Row_Of(lv, r.Top) - 1), r1 = Row_Of(lv, r.Bottom);
        if (c0 > c1) continue;  // an inverted query box meets no regular box
        for (int row = r0; row <= r1; ++row) {
            size_t base = size_t(row) * lv.Nx;
            auto first = lv.Items.begin() + lv.Start[base + c0];
            auto last = lv.Items.begin() + lv.Start[base + c1 + 1];
            out.insert(out.end(), first, last);
        }
    }
}

void TBox_Grid::Grid_All(std::vector<int>& out) const
{
    out.insert(out.end(), Wide_.begin(), Wide_.end());
    for (const TLevel& lv : Levels_) out.insert(out.end(), lv.Items.begin(), lv.Items.end());
}
