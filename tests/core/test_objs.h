// SPDX-License-Identifier: AGPL-3.0-or-later
// Small builders for path objects in the core tests; they fill the
// operations directly so the tests do not depend on the building operations.
#pragma once

#include "core/path_obj.h"

#include <initializer_list>

inline TPath_Op Move_Op(TfPt from, TfPt to)
{
    TPath_Op op(okMove);
    op.Pt[0] = from;
    op.Pt[1] = to;
    return op;
}

inline TPath_Op Line_Op(TfPt a, TfPt b)
{
    TPath_Op op(okLine);
    op.Pt[0] = a;
    op.Pt[1] = b;
    return op;
}

inline TPath_Op Curve_Op(TfPt p0, TfPt c1, TfPt c2, TfPt p3)
{
    TPath_Op op(okCurve);
    op.Pt = {p0, c1, c2, p3};
    return op;
}

// A move to the first point, then lines through the others.
inline TPath_Obj Polyline(std::initializer_list<TfPt> pts)
{
    TPath_Obj obj;
    const TfPt* prev = nullptr;
    for (const TfPt& p : pts) {
        if (!prev)
            obj.Ops.push_back(Move_Op({}, p));
        else
            obj.Ops.push_back(Line_Op(*prev, p));
        prev = &p;
    }
    return obj;
}
