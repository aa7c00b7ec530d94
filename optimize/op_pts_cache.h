// SPDX-License-Identifier: AGPL-3.0-or-later
// Flattened points of a list's operations, worked out once for a pass that
// walks them many times: the operations themselves only know how to compute
// them (core/op_points.h).
#pragma once

#include "core/path_obj.h"

#include <vector>

class TOp_Pts_Cache {
public:
    using TWhich = TOp_Pts (TPath_Op::*)() const;
    // which: &TPath_Op::Res_Pts or &TPath_Op::Div_Pts.
    TOp_Pts_Cache(const TObj_List& list, TWhich which) : List_(list), Which_(which), Pts_(list.size()) {}

    // The points of operation op of object obj of the list; an object's
    // points are worked out on the first call that concerns it.
    const TfPt_ArrayD& Pts(size_t obj, size_t op) { return Obj_Pts(obj)[op]; }
    // The points of every operation of object obj, in operation order.
    const std::vector<TfPt_ArrayD>& Obj_Pts(size_t obj)
    {
        std::vector<TfPt_ArrayD>& ops = Pts_[obj];
        if (ops.empty()) {
            const TPath_Obj& o = *List_[obj];
            ops.resize(o.Ops.size());
            for (size_t k = 0; k < o.Ops.size(); ++k)
                (o.Ops[k].*Which_)().Copy_To(ops[k]);
        }
        return ops;
    }

private:
    const TObj_List& List_;
    TWhich Which_;
    std::vector<std::vector<TfPt_ArrayD>> Pts_;
};
