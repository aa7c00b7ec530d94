// SPDX-License-Identifier: AGPL-3.0-or-later
#include "contour/contour_build.h"

#include <algorithm>
#include <cmath>

using namespace ClipperLib;

namespace {

struct TKeep_Rules {
    double Min_Size;   // clip units
    double Min_Hole;   // square clip units
};

bool Too_Small(const Path& p, const TKeep_Rules& rules)
{
    const IntRect box = [&] {
        IntRect r{p[0].X, p[0].Y, p[0].X, p[0].Y};
        for (const IntPoint& q : p) {
            r.left = std::min(r.left, q.X);
            r.right = std::max(r.right, q.X);
            r.top = std::min(r.top, q.Y);
            r.bottom = std::max(r.bottom, q.Y);
        }
        return r;
    }();
    return double(box.right - box.left) < rules.Min_Size && double(box.bottom - box.top) < rules.Min_Size;
}

// An outer contour, then its large holes, then what lies inside those
// holes (islands) the same way.
void Take_Outer(const PolyNode& node, const TKeep_Rules& rules, Paths& out, TContour_Count& count)
{
    if (Too_Small(node.Contour, rules)) {
        ++count.Small_Dropped;
        return;
    }
    out.push_back(node.Contour);
    ++count.Outlines;
    for (const PolyNode* hole : node.Childs) {
        if (std::fabs(Area(hole->Contour)) > rules.Min_Hole) {
            out.push_back(hole->Contour);
            ++count.Holes;
        } else {
            ++count.Holes_Left;
        }
        for (const PolyNode* island : hole->Childs)
            Take_Outer(*island, rules, out, count);
    }
}

}  // namespace

Paths Build_Contours(const Paths& area, const TContour_Settings& settings, TContour_Count* count)
{
    TContour_Count local;
    TContour_Count& n = count ? *count : local;
    n = {};
    Paths merged;
    {
        Clipper c;
        c.AddPaths(area, ptSubject, true);
        c.Execute(ctUnion, merged, pftNonZero, pftNonZero);
    }
    const double tolerance = Clip_Units_Of_mm(std::max(0.001f, settings.Tolerance_mm));
    ClipperOffset grow(2, 0.25 * tolerance);
    grow.AddPaths(merged, jtRound, etClosedPolygon);
    PolyTree tree;
    grow.Execute(tree, Clip_Units_Of_mm(std::max(0.0f, settings.Offset_mm)));
    const double mm2 = Clip_Units_Of_mm(1) * Clip_Units_Of_mm(1);
    const TKeep_Rules rules{Clip_Units_Of_mm(settings.Min_Size_mm), settings.Min_Hole_mm2 * mm2};
    Paths out;
    for (const PolyNode* outer : tree.Childs)
        Take_Outer(*outer, rules, out, n);
    return out;
}
