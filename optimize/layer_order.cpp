// SPDX-License-Identifier: AGPL-3.0-or-later
// The cutting order of enclosures: an object enclosed by a closed object is
// cut before it, and a closed object that encloses many is cut last.
#include "core/time_lap.h"
#include "optimize/box_grid.h"
#include "optimize/layer_pass.h"
#include "optimize/obj_order.h"
#include "optimize/passes.h"

#include <vector>

void Find_Inside(const TObj_List& list, int i, TID_List& ids)
{
    ids.Ids_Clear();
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    const TfRect& box = list[size_t(i)]->Box;
    for (size_t j = 0; j < list.size(); ++j)
        if (static_cast<int>(j) != i && Rect_Inside(box, list[j]->Box, 0)) ids.Ids_Add(static_cast<int>(j));
}

void Move_Obj(TObj_List& list, int from, int to)
{
    int last = static_cast<int>(list.size()) - 1;
    if (from < 0 || from > last || to < 0 || to > last || from == to) return;
    auto obj = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(obj));
}

namespace {

// An enclosure holding this many objects or more is cut last.
constexpr int kMany_Inside = 5;

// The walk of the layer pass over a list order that it changes as it goes.
class TLayer_Walk {
public:
    explicit TLayer_Walk(const TObj_List& list) : List_(list), Order_(static_cast<int>(list.size()))
    {
        std::vector<TfRect> boxes;
        boxes.reserve(list.size());
        for (const auto& obj : list) boxes.push_back(obj->Box);
        Grid_.Grid_Build(boxes);
    }

    void Walk();
    std::vector<int> Ids() const { return Order_.Ids(); }

private:
    int Step(int cur, int index);
    void Find_Inside_Fast(int c);

    const TObj_List& List_;
    TObj_Order Order_;
    TBox_Grid Grid_;
    std::vector<int> Cand_, Inside_;
};

// The objects inside object c, up to kMany_Inside of them: a box inside c's
// box meets it (unless inverted, and such boxes the index always returns).
void TLayer_Walk::Find_Inside_Fast(int c)
{
    Cand_.clear();
    Inside_.clear();
    const TfRect& box = List_[size_t(c)]->Box;
    Grid_.Grid_Query(box, Cand_);
    for (int j : Cand_) {
        if (j == c || !Rect_Inside(box, List_[size_t(j)]->Box, 0)) continue;
        Inside_.push_back(j);
        if (static_cast<int>(Inside_.size()) == kMany_Inside) return;
    }
}

// Examines the object cur at position index and returns the object at
// position index + 1 after whatever move it made.
int TLayer_Walk::Step(int cur, int index)
{
    int next = Order_.Next(cur);
    if (!List_[size_t(cur)]->Closed) return next;
    Find_Inside_Fast(cur);
    int k = static_cast<int>(Inside_.size());
    if (k == 0) return next;
    if (k >= kMany_Inside) {
        if (next < 0) return next;  // the last entry stays where it is
        Order_.Move_Last(cur);
        return Order_.Next(next);  // the follower took cur's place and is passed over
    }
    if (index == 0) return next;  // there is no position before the first
    int first = Inside_[0];
    for (int j : Inside_)
        if (Order_.Before(j, first)) first = j;
    int before = Order_.Prev(cur);
    if (first == before) return next;
    if (Order_.Before(first, cur)) {
        Order_.Move_Before(first, cur);
        return next;
    }
    // From behind: it lands before cur's predecessor, which pushes cur one
    // place on, where the next step examines it again.
    Order_.Move_Before(first, before);
    return cur;
}

void TLayer_Walk::Walk()
{
    int n = static_cast<int>(List_.size());
    int index = 0, cur = Order_.Head();
    do {
        cur = Step(cur, index);
        ++index;
    } while (index < n - 1);
}

}  // namespace

// The walk goes by positions as they are after each move, as moving entries
// in the list itself would; the list is rearranged once at the end.
void Optimize_Layer(const TLog_Sink& log, TObj_List& list)
{
    if (list.empty()) return;
    TTime_Lap lap;
    lap.Lap_Start();
    TLayer_Walk walk(list);
    walk.Walk();
    std::vector<int> ids = walk.Ids();
    TObj_List ordered;
    ordered.reserve(list.size());
    for (int id : ids) ordered.push_back(std::move(list[size_t(id)]));
    list = std::move(ordered);
    log("  Optimize Layer ( " + Ms_Text(lap.Lap_Ms()) + " ms )");
}
