// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/router_ysweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The order in which a cell gives up its elements: smallest key first, the
// later element first among equal keys. Keys past 2^31 come after the others
// by the same rule and NaN keys last, so that every element is taken once.
bool Takes_Before(float ka, int ia, float kb, int ib)
{
    bool na = std::isnan(ka), nb = std::isnan(kb);
    if (na != nb)
        return nb;
    if (!na && ka != kb)
        return ka < kb;
    return ia > ib;
}

// Cell of a coordinate: the fraction of the extent times the cell count,
// rounded half to even, kept inside 0 .. cells-1. Points sharing one x (or
// one y) leave no extent to divide by: they all go to cell 0.
int Cell_Index(float v, float min_v, float extent, int cells)
{
    if (extent == 0)
        return 0;
    long double t = (static_cast<long double>(v) - min_v) / extent * cells;
    if (std::isnan(t))
        return 0;
    long double r = std::nearbyint(t);
    if (r >= cells)
        r = cells - 1;
    if (r <= 0)
        r = 0;
    return static_cast<int>(r);
}

}  // namespace

float TRouter_Grid::Cell_Key(TfPt p)
{
    float xx = p.X * p.X;
    float yy = p.Y * p.Y;
    return xx + yy;
}

int TRouter_Grid::Cell_First(const TGrid_Cell& cell)
{
    const int m = static_cast<int>(cell.size());
    if (m == 0)
        return -1;
    int best = 0;
    for (int j = 1; j < m; ++j)
        if (Takes_Before(Cell_Key(cell[j].Pt), j, Cell_Key(cell[best].Pt), best))
            best = j;
    return best;
}

int TRouter_Grid::Cell_Next(const TGrid_Cell& cell, int prev)
{
    int result = -1;
    for (int j = 0; j < static_cast<int>(cell.size()); ++j) {
        if (j == prev || cell[j].Used)
            continue;
        if (result < 0 || Takes_Before(Cell_Key(cell[j].Pt), j, Cell_Key(cell[result].Pt), result))
            result = j;
    }
    return result < 0 ? prev : result;
}

void TRouter_Grid::Clear()
{
    for (TGrid_Cell& cell : Grid_)
        cell.clear();
}

bool TRouter_Grid::Build_Grid(const TObj_List& objs, int rows, int cols)
{
    Clear();
    Count = 0;
    const int n = static_cast<int>(objs.size());
    if (n < 2)
        return false;
    Rows = std::min(rows, kMax_Cells);
    Cols = std::min(cols, kMax_Cells);

    Pts_.resize(n);
    for (int i = 0; i < n; ++i)
        Pts_[i] = Obj_Start_Pt(*objs[i]);
    float min_x = Pts_[0].X, max_x = Pts_[0].X, min_y = Pts_[0].Y, max_y = Pts_[0].Y;
    for (TfPt p : Pts_) {
        if (p.X < min_x) min_x = p.X;
        if (p.X > max_x) max_x = p.X;
        if (p.Y < min_y) min_y = p.Y;
        if (p.Y > max_y) max_y = p.Y;
    }
    const float w = max_x - min_x;
    const float h = max_y - min_y;

    Cell_Of_.resize(n);
    Elem_Of_.resize(n);
    for (int i = 0; i < n; ++i) {
        int id = Cell_Id(Cell_Index(Pts_[i].X, min_x, w, Cols), Cell_Index(Pts_[i].Y, min_y, h, Rows));
        TGrid_Cell& cell = Grid_[id];
        cell.push_back({Pts_[i], objs[i].get(), false});
        Cell_Of_[i] = id;
        Elem_Of_[i] = static_cast<int>(cell.size()) - 1;
        ++Count;
    }
    Prepare_Take_Order();
    return Count == n;
}

// Taking the elements of a cell one by one with Cell_First and Cell_Next is
// quadratic in the cell's size. Elements sit in their cell in list order, so
// the order of (key, list index) over the whole list, cut by cell, is the
// order every cell gives up its elements. It does not depend on the grid
// size, so the search over grid sizes sorts once and reuses it while the
// keys stay the same.
void TRouter_Grid::Prepare_Take_Order()
{
    const int n = static_cast<int>(Pts_.size());
    std::vector<float> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = Cell_Key(Pts_[i]);
    bool same = keys.size() == Keys_.size() &&
                std::memcmp(keys.data(), Keys_.data(), keys.size() * sizeof(float)) == 0;
    if (same && static_cast<int>(Take_Rank_.size()) == n)
        return;
    Keys_ = std::move(keys);
    Take_Rank_.resize(n);
    for (int i = 0; i < n; ++i)
        Take_Rank_[i] = i;
    std::sort(Take_Rank_.begin(), Take_Rank_.end(),
              [&](int a, int b) { return Takes_Before(Keys_[a], a, Keys_[b], b); });
}

// Groups the take order by cell (a counting sort, linear in the count).
void TRouter_Grid::Bucket_Take_Order()
{
    const int cells = kMax_Cells * kMax_Cells;
    Take_Start_.assign(cells + 1, 0);
    for (int i : Take_Rank_)
        ++Take_Start_[Cell_Of_[i] + 1];
    for (int c = 0; c < cells; ++c)
        Take_Start_[c + 1] += Take_Start_[c];
    Take_Items_.resize(Take_Rank_.size());
    std::vector<int> fill(Take_Start_.begin(), Take_Start_.end() - 1);
    for (int i : Take_Rank_)
        Take_Items_[fill[Cell_Of_[i]]++] = i;
}

bool TRouter_Grid::Sweep_Rows(int row_count)
{
    Length = 0;
    if (Count == 0)
        return false;
    Bucket_Take_Order();
    Order.assign(Count, nullptr);
    Order_IDs.assign(Count, -1);
    int k = 0;
    for (int row = 0; row < row_count; ++row) {
        const bool forward = row % 2 == 0;
        for (int c = 0; c < Cols; ++c) {
            const int id = Cell_Id(forward ? c : Cols - 1 - c, row);
            TGrid_Cell& cell = Grid_[id];
            for (int t = Take_Start_[id]; t < Take_Start_[id + 1]; ++t) {
                const int i = Take_Items_[t];
                TObj_Grid& e = cell[Elem_Of_[i]];
                e.Used = true;
                Order[k] = e.Obj;
                Order_IDs[k] = i;
                ++k;
            }
        }
    }
    const bool ok = k == Count;
    if (!ok)
        return false;
    if (Count >= 2) {
        Length = Pt_Dist(TfPt{0, 0}, Pts_[Order_IDs[0]]);
        for (int i = 0; i + 1 < Count; ++i)
            Length += Pt_Dist(Pts_[Order_IDs[i]], Pts_[Order_IDs[i + 1]]);
    }
    return ok;
}

bool TRouter_Ymin::Sweep() { return Sweep_Rows(Rows / 2 * 2); }

bool TRouter_YOpt::Sweep() { return Sweep_Rows(Rows); }
