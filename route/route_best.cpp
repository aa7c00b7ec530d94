// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/route_best.h"

#include "route/best_inside.h"
#include "route/list_order.h"

// Turns the object list into plain points for the tour search, then writes the order, directions
// and entry points found back into the same objects. Item i stands for objs[i] until the final
// reorder.
std::vector<TBest_Item> Best_Items(const TObj_List& objs)
{
    std::vector<TBest_Item> items;
    items.reserve(objs.size());
    for (const auto& obj : objs) {
        TBest_Item it;
        if (Obj_Can_Turn(*obj) && !Obj_Is_Open(*obj)) {
            it.Closed = true;
            for (size_t k = 1; k < obj->Ops.size(); ++k) it.Verts.push_back(Op_Start_Pt(obj->Ops[k]));
        } else {
            // A closed object that cannot turn also lands here: Closed stays false and Fixed is
            // set, so it offers no choice of entry.
            it.Verts = {Obj_Start_Pt(*obj), Obj_End_Pt(*obj)};
            it.Fixed = !Obj_Can_Turn(*obj);
        }
        items.push_back(std::move(it));
    }
    return items;
}

bool Route_Best(const TRoute_Params& params, TObj_List& objs)
{
    std::vector<TBest_Item> items = Best_Items(objs);
    TBest_Params search;
    search.Origin = params.Origin;
    search.Time_Limit_S = params.Time_Limit_S;
    TBest_Result r = Best_Tour(items, Inside_Lists(objs), search);
    // Reversed and Entry are indexed by the old list positions, so this loop must run before
    // Apply_Order moves the objects.
    for (size_t i = 0; i < objs.size(); ++i) {
        if (r.Reversed[i]) Obj_Reverse(*objs[i]);
        // Vertex v is the start of operation v + 1.
        if (items[i].Closed && r.Entry[i] > 0) Obj_Rotate_Start(*objs[i], static_cast<size_t>(r.Entry[i]) + 1);
    }
    Apply_Order(objs, r.Order);
    return !r.Cut_Short;
}
