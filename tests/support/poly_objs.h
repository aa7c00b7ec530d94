// A path object through a list of points, built: a move to the first and
// a line to each next one (repeat the first point to close it).
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_obj.h"

#include <memory>
#include <vector>

inline std::unique_ptr<TPath_Obj> Poly_Obj(const std::vector<TfPt>& pts)
{
    auto obj = std::make_unique<TPath_Obj>();
    if (pts.empty())
        return obj;
    TPath_Op mv(okMove);
    mv.Pt[0] = mv.Pt[1] = pts.front();
    obj->Ops.push_back(mv);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        TPath_Op ln(okLine);
        ln.Pt[0] = pts[i];
        ln.Pt[1] = pts[i + 1];
        obj->Ops.push_back(ln);
    }
    Obj_Build(*obj, 0.2f);
    return obj;
}
