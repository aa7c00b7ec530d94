// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/neighbors.h"

#include "core/units.h"

#include <algorithm>

// Borders are widened in points, since tol_mm is converted first; Box_Meets then counts boxes that
// merely touch the widened border.
TfRect Search_Box(const TfRect& box, float tol_mm)
{
    float g = Mm_To_Pt(tol_mm);
    return {box.Left - g, box.Top - g, box.Right + g, box.Bottom + g};
}

int Mark_Neighbors(TObj_List& list, int i, float tol_mm)
{
    if (i < 0 || i >= static_cast<int>(list.size())) return 0;
    TfRect s = Search_Box(list[size_t(i)]->Box, tol_mm);
    for (auto& obj : list) obj->Nearby = false;
    int count = 0;
    for (size_t j = 0; j < list.size(); ++j) {
        if (static_cast<int>(j) == i || !Box_Meets(list[j]->Box, s)) continue;
        list[j]->Nearby = true;
        ++count;
    }
    return count;
}

namespace {

std::vector<TfRect> Boxes_Of(const TObj_List& list)
{
    std::vector<TfRect> boxes;
    boxes.reserve(list.size());
    for (const auto& obj : list) boxes.push_back(obj->Box);
    return boxes;
}

}  // namespace

// The finder keeps a reference to list and indexes its boxes once, so the list must outlive it and
// keep its length and order between calls.
TNeighbor_Finder::TNeighbor_Finder(TObj_List& list) : List_(list) { Grid_.Grid_Build(Boxes_Of(list)); }

int TNeighbor_Finder::Find(int i, float tol_mm, std::vector<int>& out)
{
    out.clear();
    // Leaving before any flag is touched keeps Marked_ in step with the Nearby flags still set.
    if (i < 0 || i >= static_cast<int>(List_.size())) return 0;
    // Only the first call of a pass finds flags it did not set itself.
    if (!Cleared_) {
        for (auto& obj : List_) obj->Nearby = false;
        Cleared_ = true;
    } else {
        for (int j : Marked_) List_[size_t(j)]->Nearby = false;
    }
    TfRect s = Search_Box(List_[size_t(i)]->Box, tol_mm);
    Cand_.clear();
    Grid_.Grid_Query(s, Cand_);
    for (int j : Cand_)
        if (j != i && Box_Meets(List_[size_t(j)]->Box, s)) out.push_back(j);
    // Optimize_Line relies on ascending neighbours: the first mark an operation gets is final, so
    // another order could change the marks.
    std::sort(out.begin(), out.end());
    for (int j : out) List_[size_t(j)]->Nearby = true;
    // Kept as a copy because out belongs to the caller, who may change it before the next call
    // clears these flags.
    Marked_ = out;
    return static_cast<int>(out.size());
}
