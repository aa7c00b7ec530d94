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

// Round_Pixel of p * zoom + d in extended precision, mostly without it: the
// product of two floats is exact in double, and below 2^22 the double sum
// is within 2^-31 of the exact one, so its nearest integer is the extended
// one's unless the sum lies about that near a half. Only such sums, large
// ones and undefined ones take the extended way, which was most of the
// time of a redraw.
int Pixel_Of(float p, float zoom, float d)
{
    const double v = static_cast<double>(p) * zoom + d;
    if (std::fabs(v) < 0x1p22) {
        // Adding and taking away 1.5 * 2^52 rounds to an integer, halves to
        // even, in the default rounding mode.
        const double r = (v + 0x1.8p52) - 0x1.8p52;
        if (std::fabs(std::fabs(v - r) - 0.5) > 0x1p-28)
            return static_cast<int>(r);
    }
    return Round_Pixel(static_cast<long double>(p) * zoom + d);
}

}  // namespace

TiPt To_Screen(const TView_Xform& x, TfPt p)
{
    return {Pixel_Of(p.X, x.Zoom, x.Dx), Pixel_Of(p.Y, x.Zoom, x.Dy)};
}

TfPt From_Screen(const TView_Xform& x, TiPt q)
{
    return {static_cast<float>((static_cast<long double>(q.X) - x.Dx) / x.Zoom),
            static_cast<float>((static_cast<long double>(q.Y) - x.Dy) / x.Zoom)};
}
