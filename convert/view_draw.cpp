// SPDX-License-Identifier: AGPL-3.0-or-later
// The page picture: paper, dot grid, the shown lists, then route, object
// numbers, start points and cluster boxes on top.
#include "convert/view_draw.h"

#include "core/view_labels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

TiPt Offset_Pt(TiPt p, int dx, int dy) { return {p.X + dx, p.Y + dy}; }

TiPt Centred_On(TiPt p, TiPt ext)
{
    return {static_cast<int>(Round_Even(p.X - ext.X / 2.0)), static_cast<int>(Round_Even(p.Y - ext.Y / 2.0))};
}

// p lies in clip grown by margin pixels.
bool In_Clip(const TiRect& clip, TiPt p, int margin)
{
    return p.X >= clip.Left - margin && p.X < clip.Right + margin && p.Y >= clip.Top - margin &&
           p.Y < clip.Bottom + margin;
}

// The line from a to b lies wholly left, right, above or below clip grown
// by margin pixels, so drawing it would change no pixel.
bool Beside_Clip(const TiRect& clip, TiPt a, TiPt b, int margin)
{
    return (a.X < clip.Left - margin && b.X < clip.Left - margin) ||
           (a.X >= clip.Right + margin && b.X >= clip.Right + margin) ||
           (a.Y < clip.Top - margin && b.Y < clip.Top - margin) ||
           (a.Y >= clip.Bottom + margin && b.Y >= clip.Bottom + margin);
}

// The travel from the mark origin through every cut object in cut order,
// with the object numbers; numbering runs on from ObjHs_ into ObjFs_.
// half_starts: the start pixel of every half-cut object, for the start
// marks drawn over it all (a big job's objects are read once).
void Draw_Route(const TPDF_PathCore& core, TCanvas& canvas, const TView_Xform& xf, TLabel_Space* space,
                std::vector<TiPt>& half_starts)
{
    const TCoreOptions& o = core.Options;
    canvas.Set_Pen(Draw_Clr_Red, 1);
    canvas.Set_Brush(Draw_Clr_White, bsClear);
    TiPt at = To_Screen(xf, core.Reg.Origin);
    canvas.Move_To(at);
    TLabel_Space& labels = *space;
    const TiRect clip = canvas.Clip_Rect();
    int n = 0;
    half_starts.clear();
    half_starts.reserve(core.ObjHs_.size());
    auto walk = [&](const TObj_List& list, bool shown) {
        for (const auto& obj : list) {
            ++n;
            const TiPt start = To_Screen(xf, Obj_Start_Pt(*obj));
            if (&list == &core.ObjHs_)
                half_starts.push_back(start);
            // Zoomed in on a large job, most travel lies off the view: a
            // line wholly to one side of it is passed over, not clipped.
            if (o.Has(coRender_Show_Route) && !Beside_Clip(clip, at, start, 2))
                canvas.Line_To(start);
            if (shown) {
                const std::string num = std::to_string(n);
                if (o.Has(coRender_Show_iObj)) {
                    // Placed from the measured digits first: most numbers of
                    // a crowded page are skipped without measuring them.
                    const TiPt ext = labels.Number_Extent(num);
                    const TiPt at = Offset_Pt(Centred_On(start, ext), -5, -5);
                    const TiRect box{at.X, at.Y, at.X + ext.X, at.Y + ext.Y};
                    if (labels.Take(box) && labels.In_Clip(box)) {
                        canvas.Set_Font_Color(Draw_Clr_Red);
                        canvas.Text_Out(Offset_Pt(Text_Centred(canvas, start, num), -5, -5), num);
                    }
                }
                // Warnings are never thinned out; only those off the view
                // are skipped.
                if (o.Has(coRender_Warn_Opened) && Obj_Is_Open(*obj) && In_Clip(clip, start, 64)) {
                    canvas.Set_Font_Color(core.Colors.Clr_Opened);
                    canvas.Set_Edge(Edge_Color(core.Colors.Clr_Opened), Warn_Edge_Width);
                    canvas.Text_Out(Text_Centred(canvas, start, num), num);
                    canvas.Set_Edge(0, 0);
                }
            }
            at = To_Screen(xf, Obj_End_Pt(*obj));
            canvas.Move_To(at);
        }
    };
    walk(core.ObjHs_, core.Renders.Has(roHalfCut));
    walk(core.ObjFs_, core.Renders.Has(roFullCut));
}

// Every half-cut object shows where the knife goes in, whether or not
// its list is drawn.
void Draw_Start_Points(TCanvas& canvas, const std::vector<TiPt>& half_starts)
{
    canvas.Set_Pen(Draw_Clr_Red, 1);
    canvas.Set_Brush(Draw_Clr_Red, bsSolid);
    const TiRect clip = canvas.Clip_Rect();
    for (const TiPt p : half_starts)
        if (In_Clip(clip, p, 3))
            canvas.Ellipse({p.X - 2, p.Y - 2, p.X + 2, p.Y + 2});
}

void Draw_Clusters(const TPDF_PathCore& core, TCanvas& canvas, const TView_Xform& xf)
{
    canvas.Set_Pen(Draw_Clr_Red, 1);
    canvas.Set_Brush(Draw_Clr_White, bsClear);
    for (const TfRect& box : core.Clusters.Boxes) {
        const TiPt a = To_Screen(xf, {box.Left, box.Top});
        const TiPt b = To_Screen(xf, {box.Right, box.Bottom});
        canvas.Rectangle({a.X, a.Y, b.X, b.Y});
    }
}

}  // namespace

TColor Edge_Color(TColor color)
{
    auto linear = [](unsigned byte) {
        const double c = byte / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * linear(color & 0xFF) + 0.7152 * linear((color >> 8) & 0xFF) +
                     0.0722 * linear((color >> 16) & 0xFF);
    // Contrast with black (l + 0.05) / 0.05 against white 1.05 / (l + 0.05).
    return (l + 0.05) * (l + 0.05) >= 0.05 * 1.05 ? Draw_Clr_Black : Draw_Clr_White;
}

TiPt Text_Centred(TCanvas& canvas, TiPt p, const std::string& text)
{
    const TiPt ext = canvas.Text_Extent(text);
    return {static_cast<int>(Round_Even(p.X - ext.X / 2.0)), static_cast<int>(Round_Even(p.Y - ext.Y / 2.0))};
}

TfRect Visible_Box(const TCanvas& canvas, const TView_Xform& xf, int reach)
{
    const TiRect clip = canvas.Clip_Rect();
    const TfPt a = From_Screen(xf, {clip.Left - reach, clip.Top - reach});
    const TfPt b = From_Screen(xf, {clip.Right + reach, clip.Bottom + reach});
    return {a.X, a.Y, b.X, b.Y};
}

int Draw_Reach(TCanvas& canvas)
{
    // The widest mark: a node number ending on its point or an angle
    // centred on it, with a warning's edge and pen.
    const TiPt e = canvas.Text_Extent("00000`");
    return std::max(e.X, e.Y) + 2 * Warn_Edge_Width + 2;
}

void Draw_Paper(const TPDF_PathCore& core, TCanvas& canvas, const TView_Xform& xf)
{
    const float w = core.Page_Size.X, h = core.Page_Size.Y;
    const TiPt a = To_Screen(xf, {0, 0});
    const TiPt b = To_Screen(xf, {w, h});
    canvas.Set_Brush(Draw_Clr_White, bsSolid);
    canvas.Fill_Rect({a.X, a.Y, b.X, b.Y});
    canvas.Set_Pen(Draw_Clr_Gray, 1);
    canvas.Polyline({To_Screen(xf, {0, 0}), To_Screen(xf, {w, 0}), To_Screen(xf, {w, h}), To_Screen(xf, {0, h}),
                     To_Screen(xf, {0, 0})});
}

void Draw_Grid(TCanvas& canvas, const TView_Xform& xf, TPlot_Unit unit)
{
    if (!(xf.Zoom >= Grid_Zoom_Min && xf.Zoom <= Grid_Zoom_Max) || std::isinf(xf.Zoom))
        return;
    const TfRect v = Visible_Box(canvas, xf);
    const long long left = Round_Even(Pt_To_Unit(unit, v.Left) - 1);
    const long long top = Round_Even(Pt_To_Unit(unit, v.Top) - 1);
    const long long right = Round_Even(Pt_To_Unit(unit, v.Right) + 1);
    const long long bottom = Round_Even(Pt_To_Unit(unit, v.Bottom) + 1);
    for (long long y = top; y <= bottom; ++y) {
        const float py = Unit_To_Pt(unit, static_cast<float>(y));
        for (long long x = left; x <= right; ++x)
            canvas.Set_Pixel(To_Screen(xf, {Unit_To_Pt(unit, static_cast<float>(x)), py}), Draw_Clr_Red);
    }
}

void Draw_List(const TPDF_PathCore& core, const TObj_List& list, TCanvas& canvas, const TView_Xform& xf,
               TLabel_Space* labels)
{
    const int mode = &list == &core.Plts_ ? dmPlot : &list == &core.Regs_ ? dmRegMark : dmCutObj;
    // An object just outside the clip may still draw into it (its numbers,
    // thick warning lines): a picture drawn in pieces has no cut marks.
    const TfRect v = Visible_Box(canvas, xf, Draw_Reach(canvas));
    const TMode_Kind kind = &list == &core.ObjHs_   ? core.Cut_Modes.Half.Mode
                           : &list == &core.ObjFs_ ? core.Cut_Modes.Full.Mode
                                                   : mkCut;
    for (const auto& obj : list)
        if (Rect_Touch(v, obj->Box, 0))
            Draw_Obj(core, *obj, canvas, xf, mode, core.Options, labels, kind);
}

void Draw_View(const TPDF_PathCore& core, TCanvas& canvas, const TView_Xform& xf)
{
    Draw_Paper(core, canvas, xf);
    Draw_Grid(canvas, xf, pu1016);
    // Object numbers and node numbers share the room for numbers.
    TLabel_Space labels(canvas, To_Screen(xf, {0, 0}));
    const TRenderOptions& r = core.Renders;
    if (r.Has(roRegMark))
        Draw_List(core, core.Regs_, canvas, xf, &labels);
    if (r.Has(roHalfCut))
        Draw_List(core, core.ObjHs_, canvas, xf, &labels);
    if (r.Has(roFullCut))
        Draw_List(core, core.ObjFs_, canvas, xf, &labels);
    if (r.Has(roPlotting))
        Draw_List(core, core.Plts_, canvas, xf, &labels);
    std::vector<TiPt> half_starts;
    Draw_Route(core, canvas, xf, &labels, half_starts);
    Draw_Start_Points(canvas, half_starts);
    Draw_Clusters(core, canvas, xf);
}
