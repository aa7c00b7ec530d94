// SPDX-License-Identifier: AGPL-3.0-or-later
// Shapes for the pass tests, built straight from operations and measured
// with Obj_Build, and a core whose messages are kept for inspection.
#pragma once

#include "core/path_core.h"

#include <memory>
#include <string>
#include <vector>

constexpr float kTest_Res = 0.2f;  // curve resolution of the page reading (mm)

TPath_Op Op_Move(TfPt p);
TPath_Op Op_Line(TfPt a, TfPt b);
TPath_Op Op_Curve(TfPt a, TfPt c1, TfPt c2, TfPt b);

// An object of the given operations, built at kTest_Res.
std::unique_ptr<TPath_Obj> Obj_Of(std::vector<TPath_Op> ops);
// A polyline through pts; closed ones end with a line back to pts[0].
std::unique_ptr<TPath_Obj> Poly(const std::vector<TfPt>& pts, bool closed);
std::unique_ptr<TPath_Obj> Segment(TfPt a, TfPt b);
// A closed rectangle drawn clockwise from its top-left corner.
std::unique_ptr<TPath_Obj> Rect(float l, float t, float r, float b);
// A circle of cubic pieces (2 halves or 4 quarters), starting at (cx + rad, cy).
std::unique_ptr<TPath_Obj> Circle(float cx, float cy, float rad, int pieces);

// Deep copies, so a pass and its plain counterpart can run on equal lists.
std::unique_ptr<TPath_Obj> Copy_Obj(const TPath_Obj& obj);
TObj_List Copy_List(const TObj_List& list);

// Builds a list from objects (moved in).
template <typename... T>
TObj_List List_Of(T&&... objs)
{
    TObj_List list;
    (list.push_back(std::forward<T>(objs)), ...);
    return list;
}

// A core that records every message line.
class TPass_Core {
public:
    TPass_Core();
    TPDF_PathCore& operator*() { return *Core_; }
    TPDF_PathCore* operator->() { return Core_.get(); }
    const std::vector<std::string>& Lines() const { return Lines_; }
    void Clear() { Lines_.clear(); }

private:
    std::unique_ptr<TPDF_PathCore> Core_;
    std::vector<std::string> Lines_;
};

// Positions of objects in list (by identity), for order checks.
std::vector<int> Order_Of(const TObj_List& list, const std::vector<const TPath_Obj*>& ids);
std::vector<const TPath_Obj*> Ids_Of(const TObj_List& list);
