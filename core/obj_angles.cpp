// SPDX-License-Identifier: AGPL-3.0-or-later
// Joint angles of an object's consecutive lines and curves, measured by
// Obj_Build and again by the angle pass.
#include "core/path_obj.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool Is_Drawn(const TPath_Op& op) { return op.Kind == okLine || op.Kind == okCurve; }

// Angle at the joint of op and next, measured between the last piece of op
// and the first piece of next: 180 is straight on, small is a sharp turn.
void Set_Angle(TPath_Op& op, const TPath_Op& next)
{
    const TOp_Pts pts = op.Res_Pts(), next_pts = next.Res_Pts();
    size_t n = pts.size();
    if (n < 2 || next_pts.size() < 2) return;
    TfPt v = pts[n - 1], a = pts[n - 2], b = next_pts[1];
    TfPt d1{a.X - v.X, a.Y - v.Y};
    TfPt d2{b.X - v.X, b.Y - v.Y};
    long double l1 = std::sqrt(static_cast<long double>(d1.X) * d1.X + static_cast<long double>(d1.Y) * d1.Y);
    long double l2 = std::sqrt(static_cast<long double>(d2.X) * d2.X + static_cast<long double>(d2.Y) * d2.Y);
    float m = static_cast<float>(l1 * l2);
    if (m < 0.001f) {
        op.Angle = 0;  // a zero-length piece has no direction
    } else {
        long double dot = static_cast<long double>(d1.X) * d2.X + static_cast<long double>(d1.Y) * d2.Y;
        long double c = std::clamp(dot / m, -1.0L, 1.0L);
        op.Angle = static_cast<float>(std::acos(c) * 180.0L / std::numbers::pi_v<long double>);
    }
    op.Angle_Len = std::min(op.Len, next.Len);
}

}  // namespace

void Obj_Joint_Angles(TPath_Obj& obj)
{
    for (size_t i = 0; i + 1 < obj.Ops.size(); ++i)
        if (Is_Drawn(obj.Ops[i]) && Is_Drawn(obj.Ops[i + 1])) Set_Angle(obj.Ops[i], obj.Ops[i + 1]);
}
