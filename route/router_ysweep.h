// The serpentine grid routers: a grid over the box of the start points, rows
// (bands of y) from the top of the page down, alternately left to right and
// right to left, each cell's objects nearest to the page origin first.
// TRouter_Ymin visits rows in pairs (an even number of rows); TRouter_YOpt
// visits every row. Everything else is shared.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_obj.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// One object placed in a cell.
struct TObj_Grid {
    TfPt Pt;                   // the object's start point
    TPath_Obj* Obj = nullptr;  // not owned
    bool Used = false;         // taken by the sweep
};
using TGrid_Cell = std::vector<TObj_Grid>;

class TRouter_Grid {
public:
    static constexpr int kMax_Cells = 40;

    int Rows = 0;  // of the last grid, at most 40
    int Cols = 0;
    // The objects in the order of the last sweep, and the list index of each.
    std::vector<TPath_Obj*> Order = std::vector<TPath_Obj*>(10, nullptr);
    std::vector<int> Order_IDs;
    int Count = 0;     // objects placed by the last Build_Grid
    float Length = 0;  // travel of the last sweep in points; 0 when it failed

    TRouter_Grid(const TRouter_Grid&) = delete;
    TRouter_Grid& operator=(const TRouter_Grid&) = delete;

    // Empties the cells.
    void Clear();
    // Places every object in a cell; rows and cols above 40 are cut to 40.
    // False for fewer than 2 objects. The same as Load, then Place.
    bool Build_Grid(const TObj_List& objs, int rows, int cols);

    // Reads the start points of objs. Nothing here depends on the grid
    // size, so a search over sizes loads once and places many times; objs
    // must not change in between.
    void Load(const TObj_List& objs);
    // Places the loaded objects in a grid of rows x cols.
    bool Place(int rows, int cols);

    // Grid[col, row]: the elements of a cell in list order.
    TGrid_Cell Cell(int col, int row) const;

    // Which element of a cell the sweep takes first and after prev: smallest
    // squared distance from the page origin, later elements first among
    // equals; -1 for an empty cell, prev when nothing is left.
    static int Cell_First(const TGrid_Cell& cell);
    static int Cell_Next(const TGrid_Cell& cell, int prev);
    // X² + Y² in float arithmetic.
    static float Cell_Key(TfPt p);

    // The grid size YOpt keeps: of rows 2..40 (outer) by columns 2..20
    // (inner), the first size whose every-row sweep is strictly shortest,
    // as placing and sweeping them one after another picks it. The sizes
    // are swept side by side on the worker threads; the objects must be
    // loaded.
    std::pair<int, int> Best_Sweep_Size();

protected:
    TRouter_Grid() = default;
    // Sweeps rows 0 .. row_count-1, even rows with columns increasing.
    bool Sweep_Rows(int row_count);

private:
    static int Cell_Id(int col, int row) { return col * kMax_Cells + row; }
    const std::vector<std::uint8_t>& Axis_Cells(int axis, int cells);

    // Per list index, from Load.
    std::vector<TPath_Obj*> Objs_;
    std::vector<TfPt> Pts_;
    std::array<std::vector<long double>, 2> Frac_;  // (v - min) / extent per axis
    std::array<bool, 2> Flat_{};                    // no extent on that axis
    std::vector<int> Take_Rank_;  // list indices in the order cells give them up
    // Cell of every object per axis and cell count, made when first needed.
    std::array<std::array<std::vector<std::uint8_t>, kMax_Cells + 1>, 2> Axis_Cells_;
    // Per list index, from Place and Sweep.
    std::vector<std::uint16_t> Cell_Of_;
    std::vector<char> Used_;
};

class TRouter_Ymin : public TRouter_Grid {
public:
    TRouter_Ymin() = default;
    // Rows 2p left to right and 2p+1 right to left; an odd last row is left
    // out, so its objects are missing and the sweep fails.
    bool Sweep();
};

class TRouter_YOpt : public TRouter_Grid {
public:
    TRouter_YOpt() = default;
    // Every row, even rows left to right.
    bool Sweep();
};
