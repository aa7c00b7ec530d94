// SPDX-License-Identifier: AGPL-3.0-or-later
// A spatial index over object boxes for the passes that look for
// neighbouring, enclosing or enclosed objects.
//
// The passes must give the same answers as comparing every object with every
// other one, so the index only narrows the candidates: a query returns every
// box that can meet the query box (and some that do not), and the caller
// applies its own exact test. Boxes are kept in a hierarchy of uniform grids
// whose cell size doubles per level; a box sits once, in the cell of its
// top-left corner, on the finest level whose cells are at least twice its
// size, so a query looks one cell further left and up on every level.
#pragma once

#include "core/geometry.h"

#include <vector>

class TBox_Grid {
public:
    // Indexes boxes[0 .. n-1]; the ids are the positions in boxes.
    void Grid_Build(const std::vector<TfRect>& boxes);
    // Appends, in no particular order and each once, the id of every box that
    // may meet r (borders included). A box with a NaN member meets nothing,
    // so a query box with one gets no candidates.
    void Grid_Query(const TfRect& r, std::vector<int>& out) const;
    // Appends the id of every indexed box.
    void Grid_All(std::vector<int>& out) const;
    int Grid_Count() const { return Count_; }

private:
    struct TLevel {
        double Cell = 1;
        int Nx = 1, Ny = 1;
        std::vector<int> Start;  // Nx * Ny + 1 offsets into Items
        std::vector<int> Items;  // ids, cell by cell, ascending within a cell
    };

    int Col_Of(const TLevel& lv, double x) const;
    int Row_Of(const TLevel& lv, double y) const;
    void Make_Levels(double w, double h, double cell);
    int Level_Of(const TfRect& b) const;

    double X0_ = 0, Y0_ = 0;
    int Count_ = 0;
    std::vector<TLevel> Levels_;
    // Boxes no level can hold (infinite size, inverted): always candidates.
    std::vector<int> Wide_;
};
