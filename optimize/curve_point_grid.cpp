// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/curve_point_grid.h"

#include <algorithm>
#include <cfloat>

TCurve_Point_Grid::TCurve_Point_Grid(const TPath_Obj& q, const TCurve_Tols& c,
                                     const std::vector<TfPt_ArrayD>* op_pts)
    : C_(c)
{
    // With T2 a normal float, dx * dx + dy * dy < T2 bounds |dx| and |dy|
    // by T and a few roundings, well within one cell of 2 T.
    const bool cells = std::isfinite(c.T) && c.T > 0 && std::isfinite(c.T2) && c.T2 >= FLT_MIN && c.Win >= c.T;
    Cell_ = cells ? 2.0 * double(c.T) : 0;
    Reach_ = cells ? 1 : 0;
    for (size_t s = 0; s < q.Ops.size(); ++s) {
        const TPath_Op& op = q.Ops[s];
        if (op.Kind != okCurve) continue;
        auto add = [&](TfPt pt) {
            if (std::isfinite(pt.X) && std::isfinite(pt.Y))
                Entries_.push_back({Key(Cell_Of(pt.Y), Cell_Of(pt.X)), pt, static_cast<int>(s)});
        };
        if (op_pts)
            for (TfPt pt : (*op_pts)[s]) add(pt);
        else
            for (TfPt pt : op.Res_Pts()) add(pt);
    }
    std::stable_sort(Entries_.begin(), Entries_.end(), [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
}

std::vector<TCurve_Point_Grid::TEntry>::const_iterator TCurve_Point_Grid::Seek(std::uint64_t key) const
{
    return std::lower_bound(Entries_.begin(), Entries_.end(), key,
                            [](const TEntry& e, std::uint64_t k) { return e.Key < k; });
}
