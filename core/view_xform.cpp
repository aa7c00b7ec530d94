// SPDX-License-Identifier: AGPL-3.0-or-later
// Page points to view pixels and back.
#include "core/geometry.h"

#include <cmath>

namespace {

// Nearest integer with halves to even; values far outside (a zoom gone
// wild) are pinned to +-Screen_Far. rint rounds as nearbyint does in the
// default rounding mode without saving and restoring the floating-point
// state, which made it the view's hottest call.
int Round_Pixel(long double v)
{
    if (std::isnan(v)) return 0;
    long double r = std::rint(v);
    if (r >= Screen_Far) return Screen_Far;
    if (r <= -Screen_Far) return -Screen_Far;
    return static_cast<int>(r);
}

}  // namespace

int Pixel_Of_Extended(float p, float zoom, float d)
{
    return Round_Pixel(static_cast<long double>(p) * zoom + d);
}

TfPt From_Screen(const TView_Xform& x, TiPt q)
{
    return {static_cast<float>((static_cast<long double>(q.X) - x.Dx) / x.Zoom),
            static_cast<float>((static_cast<long double>(q.Y) - x.Dy) / x.Zoom)};
}
