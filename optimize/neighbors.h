// SPDX-License-Identifier: AGPL-3.0-or-later
// The neighbour search shared by the line, curve and near passes: the
// objects whose box meets the pivot's box grown by a tolerance get their
// Nearby flag, every other object loses it.
#pragma once

#include "core/path_obj.h"
#include "optimize/box_grid.h"

#include <vector>

// The pivot's box grown by Mm_To_Pt(tol_mm) on all sides, rounded to float.
TfRect Search_Box(const TfRect& box, float tol_mm);
// Box b meets the search box s, borders included.
inline bool Box_Meets(const TfRect& b, const TfRect& s)
{
    return b.Left <= s.Right && b.Right >= s.Left && b.Top <= s.Bottom && b.Bottom >= s.Top;
}

// Marks the neighbours of object i (never i itself) and returns their
// count; an invalid i changes nothing and returns 0. Looks at every object.
int Mark_Neighbors(TObj_List& list, int i, float tol_mm);

// The same search for a pass that asks for many pivots of one list whose
// boxes do not change meanwhile: the same counts and the same flags as
// Mark_Neighbors after every call, but the candidates come from a spatial
// index and only the flags of the previous answer are cleared.
class TNeighbor_Finder {
public:
    explicit TNeighbor_Finder(TObj_List& list);
    // As Mark_Neighbors(list, i, tol_mm); also fills out with the
    // neighbours' indices in ascending order.
    int Find(int i, float tol_mm, std::vector<int>& out);

private:
    TObj_List& List_;
    TBox_Grid Grid_;
    std::vector<int> Marked_;
    std::vector<int> Cand_;
    bool Cleared_ = false;
};
