// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route_reference.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::vector<int> Ref_Nearest_Chain(const std::vector<TfPt>& pts, float bound)
{
    const int count = static_cast<int>(pts.size());
    std::vector<int> at(pts.size());
    for (int i = 0; i < count; ++i)
        at[i] = i;
    auto find_next = [&](int i) {
        if (i == count - 1)
            return i;
        if (i == count - 2)
            return i + 1;
        float best = bound;
        int result = -1;
        for (int j = i + 1; j < count; ++j) {
            float d = Pt_Dist(pts[at[i]], pts[at[j]]);
            if (d < best) {
                best = d;
                result = j;
            }
        }
        return result;
    };
    for (int k = 1; k < count; ++k) {
        int j = find_next(k - 1);
        if (j != -1 && j != k)
            std::swap(at[k], at[j]);
    }
    return at;
}

int Ref_Find_Start_Obj(const TObj_List& objs)
{
    if (objs.empty())
        return -1;
    float best = 3.4e38f;
    int result = -1;
    for (int i = 0; i < static_cast<int>(objs.size()); ++i) {
        float d = Pt_Dist(TfPt{0, 0}, Obj_Near_Origin_Op(*objs[i]));
        if (d < best) {
            int inside = 0;
            for (int j = 0; j < static_cast<int>(objs.size()); ++j)
                if (j != i && Rect_Inside(objs[i]->Box, objs[j]->Box, 0))
                    ++inside;
            if (inside == 0) {
                result = i;
                best = d;
            }
        }
    }
    return result;
}

namespace {

struct TRef_Elem {
    TfPt Pt;
    const TPath_Obj* Obj;
    bool Used;
};
using TRef_Cell = std::vector<TRef_Elem>;

float Sq(TfPt p)
{
    float xx = p.X * p.X;
    float yy = p.Y * p.Y;
    return xx + yy;
}

int Ref_Cell_First(const TRef_Cell& cell)
{
    if (cell.empty())
        return -1;
    if (cell.size() == 1)
        return 0;
    int result = 0;
    float best = Sq(cell[0].Pt);
    for (int j = 1; j < static_cast<int>(cell.size()); ++j)
        if (Sq(cell[j].Pt) <= best) {
            best = Sq(cell[j].Pt);
            result = j;
        }
    return result;
}

// As written, plus what happens when nothing is left under the bound: the
// far elements by the same rule, NaN last (later first).
int Ref_Cell_Next(const TRef_Cell& cell, int prev)
{
    float best = 2147483648.0f;
    int result = prev;
    for (int j = 0; j < static_cast<int>(cell.size()); ++j)
        if (j != prev && !cell[j].Used) {
            float d = Sq(cell[j].Pt);
            if (d <= best) {
                best = d;
                result = j;
            }
        }
    if (result != prev)
        return result;
    bool found = false;
    for (int j = 0; j < static_cast<int>(cell.size()); ++j)
        if (j != prev && !cell[j].Used && !std::isnan(Sq(cell[j].Pt)) && (!found || Sq(cell[j].Pt) <= best)) {
            best = Sq(cell[j].Pt);
            result = j;
            found = true;
        }
    if (found)
        return result;
    for (int j = 0; j < static_cast<int>(cell.size()); ++j)
        if (j != prev && !cell[j].Used)
            result = j;
    return result;
}

int Ref_Index(float v, float min_v, float extent, int cells)
{
    if (extent == 0)
        return 0;
    long double t = (static_cast<long double>(v) - min_v) / extent * cells;
    if (std::isnan(t))
        return 0;
    long double c = std::nearbyint(t);
    if (c >= cells)
        c = cells - 1;
    if (c <= 0)
        c = 0;
    return static_cast<int>(c);
}

}  // namespace

TRef_Sweep Ref_Grid_Sweep(const TObj_List& objs, int rows, int cols, bool ymin)
{
    TRef_Sweep out;
    if (objs.size() < 2)
        return out;
    rows = std::min(rows, 40);
    cols = std::min(cols, 40);
    std::vector<std::vector<TRef_Cell>> grid(41, std::vector<TRef_Cell>(41));
    float min_x = Obj_Start_Pt(*objs[0]).X, max_x = min_x;
    float min_y = Obj_Start_Pt(*objs[0]).Y, max_y = min_y;
    for (const auto& o : objs) {
        TfPt p = Obj_Start_Pt(*o);
        if (p.X < min_x) min_x = p.X;
        if (p.X > max_x) max_x = p.X;
        if (p.Y < min_y) min_y = p.Y;
        if (p.Y > max_y) max_y = p.Y;
    }
    float w = max_x - min_x, h = max_y - min_y;
    for (const auto& o : objs) {
        TfPt p = Obj_Start_Pt(*o);
        grid[Ref_Index(p.X, min_x, w, cols)][Ref_Index(p.Y, min_y, h, rows)].push_back({p, o.get(), false});
    }

    auto take = [&](TRef_Cell& cell) {
        int i = -1;
        for (std::size_t m = 0; m < cell.size(); ++m) {
            i = m == 0 ? Ref_Cell_First(cell) : Ref_Cell_Next(cell, i);
            cell[i].Used = true;
            out.Order.push_back(cell[i].Obj);
        }
    };
    if (ymin) {
        for (int p = 0; p < rows / 2; ++p) {
            for (int c = 0; c < cols; ++c)
                take(grid[c][2 * p]);
            for (int c = cols - 1; c >= 0; --c)
                take(grid[c][2 * p + 1]);
        }
    } else {
        for (int r = 0; r < rows; ++r) {
            if (r % 2 == 0)
                for (int c = 0; c < cols; ++c)
                    take(grid[c][r]);
            else
                for (int c = cols - 1; c >= 0; --c)
                    take(grid[c][r]);
        }
    }
    out.Ok = out.Order.size() == objs.size();
    if (!out.Ok) {
        out.Order.clear();
        return out;
    }
    out.Length = Pt_Dist(TfPt{0, 0}, Obj_Start_Pt(*out.Order[0]));
    for (std::size_t i = 0; i + 1 < out.Order.size(); ++i)
        out.Length += Pt_Dist(Obj_Start_Pt(*out.Order[i]), Obj_Start_Pt(*out.Order[i + 1]));
    return out;
}

TRef_Size Ref_YOpt_Size(const TObj_List& objs)
{
    float best = 0;
    TRef_Size size;
    for (int r = 2; r <= 40; ++r)
        for (int c = 2; c <= 20; ++c) {
            float len = Ref_Grid_Sweep(objs, r, c, false).Length;
            if (size.Rows == 0 || len < best) {
                best = len;
                size = {r, c};
            }
        }
    return size;
}

std::vector<const TPath_Obj*> Ref_YOpt_Order(const TObj_List& objs)
{
    TRef_Size size = Ref_YOpt_Size(objs);
    return Ref_Grid_Sweep(objs, 2 * size.Rows, size.Cols, false).Order;
}
