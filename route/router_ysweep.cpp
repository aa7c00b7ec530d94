// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/router_ysweep.h"

#include <algorithm>
#include <cmath>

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

// Cell of a coordinate from its fraction of the extent: times the cell
// count, rounded half to even, kept inside 0 .. cells-1.
int Cell_Index(long double frac, int cells)
{
    long double t = frac * cells;
    if (std::isnan(t))
        return 0;
    // Rounding to the nearest, halves to even, as nearbyint does in the
    // default mode; t - floor(t) is exact. Values outside (0, cells) end
    // on the border cells whatever their rounding.
    if (t >= cells)
        return cells - 1;
    if (t <= 0)
        return 0;
    const int i = static_cast<int>(t);
    const long double d = t - i;
    const int r = d > 0.5L ? i + 1 : d < 0.5L ? i : i + (i & 1);
    return std::min(r, cells - 1);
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
    Cell_Of_.clear();
    Used_.clear();
}

TGrid_Cell TRouter_Grid::Cell(int col, int row) const
{
    TGrid_Cell cell;
    const int id = Cell_Id(col, row);
    for (std::size_t i = 0; i < Cell_Of_.size(); ++i)
        if (Cell_Of_[i] == id)
            cell.push_back({Pts_[i], Objs_[i], Used_[i] != 0});
    return cell;
}

bool TRouter_Grid::Build_Grid(const TObj_List& objs, int rows, int cols)
{
    Load(objs);
    return Place(rows, cols);
}

void TRouter_Grid::Load(const TObj_List& objs)
{
    const int n = static_cast<int>(objs.size());
    Objs_.resize(n);
    Pts_.resize(n);
    for (int i = 0; i < n; ++i) {
        Objs_[i] = objs[i].get();
        Pts_[i] = Obj_Start_Pt(*objs[i]);
    }
    for (auto& axis : Axis_Cells_)
        for (auto& table : axis)
            table.clear();
    Take_Rank_.clear();
    if (n < 2)
        return;

    // The box of the start points, from the first one on.
    float min_x = Pts_[0].X, max_x = Pts_[0].X, min_y = Pts_[0].Y, max_y = Pts_[0].Y;
    for (TfPt p : Pts_) {
        if (p.X < min_x) min_x = p.X;
        if (p.X > max_x) max_x = p.X;
        if (p.Y < min_y) min_y = p.Y;
        if (p.Y > max_y) max_y = p.Y;
    }
    const float w = max_x - min_x;
    const float h = max_y - min_y;
    // Points sharing one x (or one y) leave no extent to divide by: they
    // all go to the first column (or row).
    Flat_ = {w == 0, h == 0};
    for (auto& f : Frac_)
        f.resize(n);
    for (int i = 0; i < n; ++i) {
        Frac_[0][i] = Flat_[0] ? 0 : (static_cast<long double>(Pts_[i].X) - min_x) / w;
        Frac_[1][i] = Flat_[1] ? 0 : (static_cast<long double>(Pts_[i].Y) - min_y) / h;
    }

    // Taking the elements of a cell one by one with Cell_First and Cell_Next
    // is quadratic in the cell's size. Elements sit in their cell in list
    // order, so the order of (key, list index) over the whole list, cut by
    // cell, is the order in which every cell gives up its elements, whatever
    // the grid size.
    std::vector<float> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = Cell_Key(Pts_[i]);
    Take_Rank_.resize(n);
    for (int i = 0; i < n; ++i)
        Take_Rank_[i] = i;
    std::sort(Take_Rank_.begin(), Take_Rank_.end(),
              [&](int a, int b) { return Takes_Before(keys[a], a, keys[b], b); });
}

const std::vector<std::uint8_t>& TRouter_Grid::Axis_Cells(int axis, int cells)
{
    std::vector<std::uint8_t>& table = Axis_Cells_[axis][cells];
    if (table.empty()) {
        const auto& frac = Frac_[axis];
        table.resize(frac.size());
        for (std::size_t i = 0; i < frac.size(); ++i)
            table[i] = static_cast<std::uint8_t>(Cell_Index(frac[i], cells));
    }
    return table;
}

bool TRouter_Grid::Place(int rows, int cols)
{
    Clear();
    Count = 0;
    const int n = static_cast<int>(Pts_.size());
    if (n < 2)
        return false;
    Rows = std::min(rows, kMax_Cells);
    Cols = std::min(cols, kMax_Cells);
    Cell_Of_.assign(n, 0);
    Used_.assign(n, 0);
    // A grid without columns or rows still holds every object, in its
    // first cell.
    const std::vector<std::uint8_t>* cx = Cols >= 1 ? &Axis_Cells(0, Cols) : nullptr;
    const std::vector<std::uint8_t>* cy = Rows >= 1 ? &Axis_Cells(1, Rows) : nullptr;
    for (int i = 0; i < n; ++i)
        Cell_Of_[i] = static_cast<std::uint16_t>(Cell_Id(cx ? (*cx)[i] : 0, cy ? (*cy)[i] : 0));
    Count = n;
    return true;
}

bool TRouter_Grid::Sweep_Rows(int row_count)
{
    Length = 0;
    if (Count == 0)
        return false;
    // Place in the sweep of every cell; -1 for cells not visited.
    constexpr int kCells = kMax_Cells * kMax_Cells;
    std::array<int, kCells> seq;
    seq.fill(-1);
    int visits = 0;
    for (int row = 0; row < row_count; ++row)
        for (int c = 0; c < Cols; ++c)
            seq[Cell_Id(row % 2 == 0 ? c : Cols - 1 - c, row)] = visits++;

    // A counting sort of the take order by cell place gives the sweep.
    std::vector<int> start(visits + 1, 0);
    for (int i : Take_Rank_) {
        int q = seq[Cell_Of_[i]];
        if (q >= 0)
            ++start[q + 1];
    }
    for (int q = 0; q < visits; ++q)
        start[q + 1] += start[q];
    const int k = start[visits];
    Order.assign(Count, nullptr);
    Order_IDs.assign(Count, -1);
    for (int i : Take_Rank_) {
        int q = seq[Cell_Of_[i]];
        if (q < 0)
            continue;
        int at = start[q]++;
        Order_IDs[at] = i;
        Order[at] = Objs_[i];
        Used_[i] = 1;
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
