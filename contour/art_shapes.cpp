// SPDX-License-Identifier: AGPL-3.0-or-later
#include "contour/art_shapes.h"

#include <algorithm>
#include <cmath>

using namespace ClipperLib;

namespace {

// The thinnest line a device draws (width 0) still cuts a band this wide.
constexpr double Hairline_Pt = 0.25;

}  // namespace

void TArt_Shapes::Begin_Path() noexcept
{
    Subs_.clear();
    Width_ = 0;
}

void TArt_Shapes::Add_Point(double x, double y)
{
    if (Subs_.empty())
        Subs_.emplace_back();
    const IntPoint p = To_Clip(x, y);
    Path& pts = Subs_.back().Points;
    if (pts.empty() || !(pts.back() == p))
        pts.push_back(p);
    X_ = x;
    Y_ = y;
}

void TArt_Shapes::Move_To(float x, float y) noexcept
{
    try {
        // A lone point left by a close (or a move) is no subpath of its own.
        if (!Subs_.empty() && Subs_.back().Points.size() == 1 && !Subs_.back().Closed)
            Subs_.back().Points.clear();
        else if (Subs_.empty() || !Subs_.back().Points.empty())
            Subs_.emplace_back();
        Add_Point(x, y);
    } catch (...) {
        Failed_ = true;
    }
}

void TArt_Shapes::Line_To(float x, float y) noexcept
{
    try {
        Add_Point(x, y);
    } catch (...) {
        Failed_ = true;
    }
}

void TArt_Shapes::Curve_To(float x1, float y1, float x2, float y2, float x, float y) noexcept
{
    try {
        // Enough steps that the chord of each stays within the flatness: the
        // second differences of the control points bound the curve's bend.
        const double x0 = X_, y0 = Y_;
        const double dd = std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2),
                                   std::hypot(double(x1) - 2 * x2 + x, double(y1) - 2 * y2 + y));
        const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * dd / Flatness_))), 1, 1000);
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            Add_Point(a * x0 + b * x1 + c * x2 + d * x, a * y0 + b * y1 + c * y2 + d * y);
        }
    } catch (...) {
        Failed_ = true;
    }
}

void TArt_Shapes::Close_Path() noexcept
{
    if (Subs_.empty())
        return;
    Subs_.back().Closed = true;
    // A path that goes on after a close starts at the closed one's start.
    if (!Subs_.back().Points.empty()) {
        const IntPoint start = Subs_.back().Points.front();
        try {
            Subs_.emplace_back();
            Subs_.back().Points.push_back(start);
        } catch (...) {
            Failed_ = true;
        }
    }
}

void TArt_Shapes::Fill()
{
    Clipper c;
    for (const TSub& s : Subs_)
        if (s.Points.size() >= 3)
            c.AddPath(s.Points, ptSubject, true);
    Paths filled;
    c.Execute(ctUnion, filled, pftNonZero, pftNonZero);
    Area_.insert(Area_.end(), filled.begin(), filled.end());
}

void TArt_Shapes::Stroke()
{
    ClipperOffset band(2, 0.25 * Flatness_ * Clip_Scale);
    for (const TSub& s : Subs_) {
        if (s.Points.empty())
            continue;
        if (s.Closed && s.Points.size() >= 3)
            band.AddPath(s.Points, jtRound, etClosedLine);
        else
            band.AddPath(s.Points, jtRound, etOpenRound);
    }
    Paths stroked;
    band.Execute(stroked, 0.5 * std::max<double>(Width_, Hairline_Pt) * Clip_Scale);
    Area_.insert(Area_.end(), stroked.begin(), stroked.end());
}

void TArt_Shapes::Paint(TPaint_Kind kind) noexcept
{
    if (Failed_)
        return;
    try {
        if (kind == tpFill)
            Fill();
        else if (kind == tpStroke)
            Stroke();
        // Clips paint nothing.
    } catch (...) {
        Failed_ = true;
    }
}
