// SPDX-License-Identifier: AGPL-3.0-or-later
// Start-point adjustment of closed objects.
#include "core/path_obj.h"

#include <algorithm>
#include <cmath>

namespace {

long double Origin_Dist(const TPath_Op& op)
{
    long double x = op.Pt[0].X, y = op.Pt[0].Y;
    return std::sqrt(x * x + y * y);
}

}  // namespace

void Obj_Adjust_Start(TPath_Obj& obj)
{
    // An open object must start where it was drawn from; only a closed one
    // can begin anywhere along itself.
    if (obj.Ops.size() < 3 || Obj_Is_Open(obj)) return;
    size_t best = 1;
    long double best_d = Origin_Dist(obj.Ops[1]);
    for (size_t i = 2; i < obj.Ops.size(); ++i) {
        long double d = Origin_Dist(obj.Ops[i]);
        if (d <= best_d) {  // ties go to the later operation
            best = i;
            best_d = d;
        }
    }
    if (best <= 2) return;
    // Op 0 (the move) stays; ops best..last come before ops 1..best-1.
    std::rotate(obj.Ops.begin() + 1, obj.Ops.begin() + static_cast<std::ptrdiff_t>(best), obj.Ops.end());
    TfPt start = obj.Ops[1].Pt[0];
    obj.Ops[0].Pt[0] = start;
    obj.Ops[0].Pt[1] = start;
}
