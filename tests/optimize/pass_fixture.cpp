// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pass_fixture.h"

#include <algorithm>

// Builds small path objects for the pass tests and captures what a core reports. Poly, Segment and
// Rect reduce to lists of move and line operations, Circle writes its curves out, and they end in
// Obj_Of, which has Obj_Build measure the new object. TPass_Core collects messages in Lines_. For
// order checks, take Ids_Of before a pass and hand its result to Order_Of afterwards.
TPath_Op Op_Move(TfPt p)
{
    TPath_Op op(okMove);
    op.Pt[0] = op.Pt[1] = p;
    return op;
}

TPath_Op Op_Line(TfPt a, TfPt b)
{
    TPath_Op op(okLine);
    op.Pt[0] = a;
    op.Pt[1] = b;
    return op;
}

TPath_Op Op_Curve(TfPt a, TfPt c1, TfPt c2, TfPt b)
{
    TPath_Op op(okCurve);
    op.Pt = {a, c1, c2, b};
    return op;
}

std::unique_ptr<TPath_Obj> Obj_Of(std::vector<TPath_Op> ops)
{
    auto obj = std::make_unique<TPath_Obj>();
    obj->Clip = 0;
    obj->Has_Stroke = true;
    obj->Ops = std::move(ops);
    Obj_Build(*obj, kTest_Res);
    return obj;
}

std::unique_ptr<TPath_Obj> Poly(const std::vector<TfPt>& pts, bool closed)
{
    // pts must hold at least one point, because front() is read unconditionally. Four points
    // closed give one move and four lines.
    std::vector<TPath_Op> ops{Op_Move(pts.front())};
    for (size_t i = 1; i < pts.size(); ++i) ops.push_back(Op_Line(pts[i - 1], pts[i]));
    if (closed) ops.push_back(Op_Line(pts.back(), pts.front()));
    return Obj_Of(std::move(ops));
}

std::unique_ptr<TPath_Obj> Segment(TfPt a, TfPt b) { return Poly({a, b}, false); }

std::unique_ptr<TPath_Obj> Rect(float l, float t, float r, float b)
{
    return Poly({{l, t}, {r, t}, {r, b}, {l, b}}, true);
}

std::unique_ptr<TPath_Obj> Circle(float cx, float cy, float rad, int pieces)
{
    auto at = [&](float dx, float dy) { return TfPt{cx + dx, cy + dy}; };
    // Built whole: GCC 12 at -O3 warns falsely about push_back on a vector
    // of operations grown from an initialiser list.
    if (pieces == 2) {
        // With both control points at height h, the middle of the cubic lies at 0.75 * h, so 4/3
        // of the radius brings it onto the circle: for rad 30, h is 40 and the middle is at 30.
        const float h = rad * 4 / 3;
        return Obj_Of({Op_Move(at(rad, 0)), Op_Curve(at(rad, 0), at(rad, h), at(-rad, h), at(-rad, 0)),
                       Op_Curve(at(-rad, 0), at(-rad, -h), at(rad, -h), at(rad, 0))});
    }
    // The factor is 4/3 * (sqrt(2) - 1), which puts the middle of each quarter on the circle.
    const float k = rad * 0.5522847498f;
    return Obj_Of({Op_Move(at(rad, 0)), Op_Curve(at(rad, 0), at(rad, k), at(k, rad), at(0, rad)),
                   Op_Curve(at(0, rad), at(-k, rad), at(-rad, k), at(-rad, 0)),
                   Op_Curve(at(-rad, 0), at(-rad, -k), at(-k, -rad), at(0, -rad)),
                   Op_Curve(at(0, -rad), at(k, -rad), at(rad, -k), at(rad, 0))});
}

std::unique_ptr<TPath_Obj> Copy_Obj(const TPath_Obj& obj) { return std::make_unique<TPath_Obj>(obj); }

TObj_List Copy_List(const TObj_List& list)
{
    TObj_List out;
    for (const auto& obj : list) out.push_back(Copy_Obj(*obj));
    return out;
}

TPass_Core::TPass_Core() : Core_(std::make_unique<TPDF_PathCore>())
{
    // The handler captures this, so the fixture must stay at its address while the core can still
    // send messages.
    Core_->OnDebug = [this](TMsg_Code, const std::string& text) { Lines_.push_back(text); };
}

std::vector<const TPath_Obj*> Ids_Of(const TObj_List& list)
{
    std::vector<const TPath_Obj*> ids;
    for (const auto& obj : list) ids.push_back(obj.get());
    return ids;
}

std::vector<int> Order_Of(const TObj_List& list, const std::vector<const TPath_Obj*>& ids)
{
    std::vector<int> pos;
    for (const auto& obj : list) {
        auto it = std::find(ids.begin(), ids.end(), obj.get());
        // If B is erased from A, B, C, the result is {0, 2}; an object absent from ids gives -1.
        // Pointers are compared without being dereferenced, so ids may still name deleted objects.
        pos.push_back(it == ids.end() ? -1 : static_cast<int>(it - ids.begin()));
    }
    return pos;
}
