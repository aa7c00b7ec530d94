// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/route_nearest.h"

#include "optimize/box_grid.h"
#include "route/list_order.h"
#include "route/nearest_chain.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// True when the box of some other object lies inside the box of objs[i]; the
// index narrows the objects to those whose boxes can meet it.
bool Holds_Other_Box(const TObj_List& objs, const TBox_Grid& grid, int i, std::vector<int>& cand)
{
    const TfRect& box = objs[i]->Box;
    cand.clear();
    grid.Grid_Query(box, cand);
    for (int j : cand)
        if (j != i && Rect_Inside(box, objs[j]->Box, 0))
            return true;
    return false;
}

}  // namespace

int Find_Start_Obj(const TObj_List& objs)
{
    // Scanning in list order and testing each object that beats the best
    // distance so far picks the qualifying object with the smallest
    // (distance, index). Testing candidates in that order instead stops at
    // the first qualifying one, so a list ordered away from the origin does
    // not cost a box scan per object.
    const float start_best = 3.4e38f;
    std::vector<std::pair<float, int>> cand;
    cand.reserve(objs.size());
    for (int i = 0; i < static_cast<int>(objs.size()); ++i) {
        float d = Pt_Dist(TfPt{0, 0}, Obj_Near_Origin_Op(*objs[i]));
        if (d < start_best)
            cand.push_back({d, i});
    }
    std::sort(cand.begin(), cand.end());
    if (cand.empty())
        return -1;
    std::vector<TfRect> boxes;
    boxes.reserve(objs.size());
    for (const auto& obj : objs)
        boxes.push_back(obj->Box);
    TBox_Grid grid;
    grid.Grid_Build(boxes);
    std::vector<int> near;
    for (auto [d, i] : cand)
        if (!Holds_Other_Box(objs, grid, i, near))
            return i;
    return -1;
}

float Next_Obj_Bound(TfPt page_size)
{
    return static_cast<float>(100.0L * Pt_Dist(TfPt{0, 0}, page_size));
}

int Find_Next_Obj(TfPt page_size, const TObj_List& objs, int i)
{
    const int count = static_cast<int>(objs.size());
    if (count == 0 || i > count - 1 || i < 0)
        return -1;
    if (i == count - 1)
        return i;
    if (i == count - 2)
        return i + 1;
    float best = Next_Obj_Bound(page_size);
    int result = -1;
    // From the start point of the object at i: every routing decision looks
    // at start points only.
    TfPt from = Obj_Start_Pt(*objs[i]);
    for (int j = i + 1; j < count; ++j) {
        float d = Pt_Dist(from, Obj_Start_Pt(*objs[j]));
        if (d < best) {
            best = d;
            result = j;
        }
    }
    return result;
}

void Swap_Objs(TObj_List& objs, int i, int j)
{
    const int count = static_cast<int>(objs.size());
    if (i == j || i < 0 || j < 0 || i >= count || j >= count)
        return;
    std::swap(objs[i], objs[j]);
}

void Route_Nearest(TfPt page_size, TObj_List& objs)
{
    std::vector<TfPt> pts;
    pts.reserve(objs.size());
    for (const auto& obj : objs)
        pts.push_back(Obj_Start_Pt(*obj));
    Apply_Order(objs, Nearest_Chain(pts, Next_Obj_Bound(page_size)));
}
