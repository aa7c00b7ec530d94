// SPDX-License-Identifier: AGPL-3.0-or-later
// Path objects for the routing tests: routing looks only at start points,
// boxes and the operation point nearest the origin, so the objects are small
// polylines built directly.
#pragma once

#include "core/path_obj.h"
#include "support/poly_objs.h"

#include <memory>
#include <random>
#include <vector>

// A closed rectangle starting at its top-left corner, measured.
inline std::unique_ptr<TPath_Obj> Rect_Obj(float l, float t, float r, float b)
{
    return Poly_Obj({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
}

// A short open stroke from p to the right, measured.
inline std::unique_ptr<TPath_Obj> Start_Obj(TfPt p)
{
    auto obj = std::make_unique<TPath_Obj>();
    TPath_Op mv(okMove);
    mv.Pt[0] = p;
    mv.Pt[1] = p;
    obj->Ops.push_back(mv);
    TPath_Op ln(okLine);
    ln.Pt[0] = p;
    ln.Pt[1] = {p.X + 1, p.Y};
    obj->Ops.push_back(ln);
    Obj_Build(*obj, 0.2f);
    return obj;
}

inline TObj_List Start_Objs(const std::vector<TfPt>& pts)
{
    TObj_List list;
    for (TfPt p : pts)
        list.push_back(Start_Obj(p));
    return list;
}

inline std::vector<const TPath_Obj*> Identities(const TObj_List& list)
{
    std::vector<const TPath_Obj*> ids;
    for (const auto& o : list)
        ids.push_back(o.get());
    return ids;
}

// Random points made to collide: coordinates on a coarse lattice (many equal
// distances), a share of exact duplicates of earlier points, and a few
// scattered float values.
inline std::vector<TfPt> Tie_Heavy_Points(std::mt19937& rng, int n, float step, int span)
{
    std::uniform_int_distribution<int> cell(0, span);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<float> any(0, step * static_cast<float>(span));
    std::vector<TfPt> pts;
    for (int i = 0; i < n; ++i) {
        int k = kind(rng);
        if (k < 2 && !pts.empty())
            pts.push_back(pts[std::uniform_int_distribution<std::size_t>(0, pts.size() - 1)(rng)]);
        else if (k < 3)
            pts.push_back({any(rng), any(rng)});
        else
            pts.push_back({step * static_cast<float>(cell(rng)), step * static_cast<float>(cell(rng))});
    }
    return pts;
}
