// SPDX-License-Identifier: AGPL-3.0-or-later
#include "contour/contour_build.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

struct TBox {
    cInt Left, Top, Right, Bottom;
};

TBox Box_Of(const Path& p)
{
    TBox b{p[0].X, p[0].Y, p[0].X, p[0].Y};
    for (const IntPoint& q : p) {
        b.Left = std::min(b.Left, q.X);
        b.Right = std::max(b.Right, q.X);
        b.Top = std::min(b.Top, q.Y);
        b.Bottom = std::max(b.Bottom, q.Y);
    }
    return b;
}

std::size_t Root(std::vector<std::size_t>& parent, std::size_t i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// The paths in groups that cannot touch one another once grown by reach:
// their boxes, grown so, do not overlap. A sheet of stickers is then many
// small unions instead of one across the page, where every scan line
// would cross the edges of a whole row of stickers.
std::vector<Paths> Apart_Groups(const Paths& area, cInt reach)
{
    std::vector<std::size_t> order, parent(area.size());
    std::vector<TBox> boxes(area.size());
    for (std::size_t i = 0; i < area.size(); ++i) {
        parent[i] = i;
        if (area[i].empty())
            continue;
        const TBox b = Box_Of(area[i]);
        boxes[i] = {b.Left - reach, b.Top - reach, b.Right + reach, b.Bottom + reach};
        order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return boxes[a].Left < boxes[b].Left; });
    // Sweep from the left: the boxes still open are those reaching past
    // the next one's left edge.
    std::vector<std::size_t> open;
    for (const std::size_t i : order) {
        const TBox& b = boxes[i];
        std::erase_if(open, [&](std::size_t k) { return boxes[k].Right < b.Left; });
        for (const std::size_t k : open)
            if (boxes[k].Top <= b.Bottom && b.Top <= boxes[k].Bottom)
                parent[Root(parent, k)] = Root(parent, i);
        open.push_back(i);
    }
    std::vector<Paths> groups;
    std::vector<std::size_t> group_of(area.size(), SIZE_MAX);
    for (const std::size_t i : order) {
        const std::size_t r = Root(parent, i);
        if (group_of[r] == SIZE_MAX) {
            group_of[r] = groups.size();
            groups.emplace_back();
        }
        groups[group_of[r]].push_back(area[i]);
    }
    return groups;
}

}  // namespace

Paths Build_Contours(const Paths& area, const TContour_Settings& settings, TContour_Count* count)
{
    TContour_Count local;
    TContour_Count& n = count ? *count : local;
    n = {};
    const double tolerance = Clip_Units_Of_mm(std::max(0.001f, settings.Tolerance_mm));
    const double offset = Clip_Units_Of_mm(std::max(0.0f, settings.Offset_mm));
    const double mm2 = Clip_Units_Of_mm(1) * Clip_Units_Of_mm(1);
    const TKeep_Rules rules{Clip_Units_Of_mm(settings.Min_Size_mm), settings.Min_Hole_mm2 * mm2};
    Paths out;
    // Grown shapes touch when their gap is up to twice the offset; the
    // margin keeps rounding from parting two that do.
    for (const Paths& group : Apart_Groups(area, static_cast<cInt>(std::ceil(offset)) + 2)) {
        Paths merged;
        {
            Clipper c;
            c.AddPaths(group, ptSubject, true);
            c.Execute(ctUnion, merged, pftNonZero, pftNonZero);
        }
        ClipperOffset grow(2, 0.25 * tolerance);
        grow.AddPaths(merged, jtRound, etClosedPolygon);
        PolyTree tree;
        grow.Execute(tree, offset);
        for (const PolyNode* outer : tree.Childs)
            Take_Outer(*outer, rules, out, n);
    }
    return out;
}
