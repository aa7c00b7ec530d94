// SPDX-License-Identifier: AGPL-3.0-or-later
// Closed flags and nesting levels of the objects of a list.
#include "core/time_lap.h"
#include "optimize/box_grid.h"
#include "optimize/passes.h"

#include <vector>

namespace {

// A box that can enclose another one meets it (when that one is not
// inverted), so the enclosing closed objects of q are among the closed
// objects whose boxes the index finds around q's box.
void Count_Nest(TObj_List& list, const std::vector<int>& closed)
{
    std::vector<TfRect> boxes;
    boxes.reserve(closed.size());
    for (int i : closed) boxes.push_back(list[size_t(i)]->Box);
    TBox_Grid grid;
    grid.Grid_Build(boxes);
    std::vector<int> cand;
    for (size_t k = 0; k < closed.size(); ++k) {
        const TfRect& q = boxes[k];
        cand.clear();
        if (q.Left <= q.Right && q.Top <= q.Bottom)
            grid.Grid_Query(q, cand);
        else
            grid.Grid_All(cand);
        int nest = 0;
        for (int c : cand)
            if (c != static_cast<int>(k) && Rect_Inside(boxes[size_t(c)], q, 0)) ++nest;
        list[size_t(closed[k])]->Nest = nest;
    }
}

}  // namespace

void Build_Layer(const TLog_Sink& log, TObj_List& list)
{
    TTime_Lap lap;
    lap.Lap_Start();
    std::vector<int> closed;
    for (size_t i = 0; i < list.size(); ++i) {
        TPath_Obj& obj = *list[i];
        obj.Closed = !Obj_Is_Open(obj);
        obj.Nest = 0;
        if (obj.Closed) closed.push_back(static_cast<int>(i));
    }
    Count_Nest(list, closed);
    log("  Build Layer ( " + Ms_Text(lap.Lap_Ms()) + " ms )");
}
