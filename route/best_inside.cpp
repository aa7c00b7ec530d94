// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/best_inside.h"

#include "optimize/box_grid.h"

#include <algorithm>
#include <cmath>

namespace {

double Polygon_Area(const TfPt_ArrayD& poly)
{
    double a = 0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        a += double(poly[j].X) * poly[i].Y - double(poly[i].X) * poly[j].Y;
    return std::fabs(a) / 2;
}

bool Is_Closed(const TPath_Obj& obj) { return obj.Closed || !Obj_Is_Open(obj); }

bool All_Inside(const TfPt_ArrayD& pts, const TfPt_ArrayD& poly)
{
    if (pts.empty()) return false;
    for (TfPt p : pts)
        if (!Pt_In_Polygon(p, poly)) return false;
    return true;
}

}  // namespace

bool Pt_In_Polygon(TfPt p, const TfPt_ArrayD& poly)
{
    bool in = false;
    const double x = p.X, y = p.Y;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        double xi = poly[i].X, yi = poly[i].Y, xj = poly[j].X, yj = poly[j].Y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

std::vector<std::vector<int>> Inside_Lists(const TObj_List& objs)
{
    const int n = static_cast<int>(objs.size());
    std::vector<std::vector<int>> inside(static_cast<size_t>(n));
    std::vector<TfRect> boxes;
    std::vector<double> area(static_cast<size_t>(n), 0);
    std::vector<char> closed(static_cast<size_t>(n), 0);
    boxes.reserve(objs.size());
    for (int i = 0; i < n; ++i) {
        const TPath_Obj& o = *objs[size_t(i)];
        boxes.push_back(o.Box);
        closed[size_t(i)] = Is_Closed(o) && o.Pts.size() >= 3;
        if (closed[size_t(i)]) area[size_t(i)] = Polygon_Area(o.Pts);
    }
    TBox_Grid grid;
    grid.Grid_Build(boxes);
    std::vector<int> cand;
    for (int i = 0; i < n; ++i) {
        if (!closed[size_t(i)]) continue;
        const TPath_Obj& outer = *objs[size_t(i)];
        cand.clear();
        grid.Grid_Query(outer.Box, cand);
        for (int j : cand) {
            if (j == i || !Rect_Inside(outer.Box, boxes[size_t(j)], 0)) continue;
            if (closed[size_t(j)] && !(area[size_t(j)] < area[size_t(i)])) continue;
            if (All_Inside(objs[size_t(j)]->Pts, outer.Pts)) inside[size_t(i)].push_back(j);
        }
        std::sort(inside[size_t(i)].begin(), inside[size_t(i)].end());
    }
    return inside;
}
