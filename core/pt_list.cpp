// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/path_obj.h"

#include <cmath>

void TPt_List::Pts_Add(TfPt p, float tol)
{
    // Flattened curves put many points close together; only the first of a
    // run within tol is kept.
    if (!Pts_.empty()) {
        const TfPt& last = Pts_.back();
        if (std::fabs(double(last.X) - p.X) <= tol && std::fabs(double(last.Y) - p.Y) <= tol) return;
    }
    Pts_.push_back(p);
}

TfPt TPt_List::Pts_Get(int i) const
{
    if (i < 0 || i >= Pts_Count()) return {};
    return Pts_[static_cast<size_t>(i)];
}
