// SPDX-License-Identifier: AGPL-3.0-or-later
// One object of the page picture with its operation marks and warnings.
#include "convert/view_draw.h"
#include "core/path_walk.h"

#include "core/view_labels.h"

#include <algorithm>
#include <string>

namespace {

// What every operation of one object is drawn with.
struct TObj_Pen {
    const TPDF_PathCore& Core;
    const TPath_Obj& Obj;
    TCanvas& Canvas;
    const TView_Xform& Xf;
    int Mode;
    const TCoreOptions& Options;
    TColor Color;      // the object's own pen colour
    float Near;        // near-warning distance, points
    float Angle_Len;   // shortest joint leg the angle warning looks at, points
    TLabel_Space* Labels;  // room for node numbers; null: every number

    TiPt Px(TfPt p) const { return To_Screen(Xf, p); }
    bool Plot_Owned() const { return Obj.Owner == &Core.Plts_; }
};

TColor Obj_Color(const TPDF_PathCore& core, const TPath_Obj& obj, int mode, const TCoreOptions& options)
{
    if (options.Has(coRender_Show_Layer) && mode == dmCutObj)
        return core.Colors.Clr_Layer[std::clamp(obj.Nest, 0, 9)];
    return obj.Has_Stroke ? obj.Stroke_Color : Draw_Clr_Black;
}

void Line(TCanvas& c, TiPt a, TiPt b)
{
    c.Move_To(a);
    c.Line_To(b);
}

// The points in pixels, in a buffer reused from curve to curve: a big
// page has hundreds of thousands of them.
const std::vector<TiPt>& Screen_Pts(const TObj_Pen& d, const TOp_Pts& pts)
{
    // All points at once: one by one, each curve point would set up its
    // weights again.
    thread_local TfPt_ArrayD flat;
    thread_local std::vector<TiPt> out;
    pts.Copy_To(flat);
    out.clear();
    for (const TfPt& p : flat)
        out.push_back(d.Px(p));
    return out;
}

void Polyline(TCanvas& c, const std::vector<TiPt>& pts)
{
    if (pts.size() >= 2)
        c.Polyline(pts);
}

// Overlay lines show where each one ends, so their direction can be read.
void End_Marker(const TObj_Pen& d, TfPt p)
{
    const TiPt q = d.Px(p);
    d.Canvas.Set_Brush(Draw_Clr_Red, bsSolid);
    d.Canvas.Fill_Rect({q.X - 1, q.Y - 1, q.X + 1, q.Y + 1});
    d.Canvas.Set_Brush(Draw_Clr_White, bsClear);
}

void End_Point_Square(const TObj_Pen& d, TfPt p, TColor color)
{
    const TiPt q = d.Px(p);
    d.Canvas.Set_Pen(color, 1);
    d.Canvas.Rectangle({q.X - 1, q.Y - 1, q.X + 2, q.Y + 2});
}

// The operation number with its lower right corner on p.
void Op_Number(const TObj_Pen& d, int k, TfPt p)
{
    const std::string text = std::to_string(k);
    const TiPt q = d.Px(p);
    if (d.Labels) {
        const TiPt e = d.Labels->Number_Extent(text);
        const TiRect box{q.X - e.X, q.Y - e.Y, q.X, q.Y};
        if (!d.Labels->Take(box) || !d.Labels->In_Clip(box))
            return;
    }
    const TiPt ext = d.Canvas.Text_Extent(text);
    d.Canvas.Set_Font_Color(Draw_Clr_Op_Number);
    d.Canvas.Text_Out({q.X - ext.X, q.Y - ext.Y}, text);
}

// The pen of a warning mark, with the edge that lets it stand out on the
// paper and on the cut line it lies on.
void Warn_Pen(TCanvas& c, TColor color, int width)
{
    c.Set_Pen(color, width);
    c.Set_Edge(Edge_Color(color), Warn_Edge_Width);
}

void Angle_Warning(const TObj_Pen& d, const TPath_Op& op, bool with_accent)
{
    if (!(op.Angle <= d.Core.Warn_Angle && op.Angle_Len >= d.Angle_Len))
        return;
    const TiPt q = d.Px(Op_End_Pt(op));
    Warn_Pen(d.Canvas, d.Core.Colors.Clr_Angle, 1);
    d.Canvas.Rectangle({q.X - 2, q.Y - 2, q.X + 2, q.Y + 2});
    std::string text = std::to_string(Round_Even(op.Angle));
    if (with_accent)
        text += '`';
    d.Canvas.Set_Font_Color(Draw_Clr_Angle_Text);
    d.Canvas.Set_Edge(Edge_Color(Draw_Clr_Angle_Text), Warn_Edge_Width);
    d.Canvas.Text_Out(Text_Centred(d.Canvas, q, text), text);
    d.Canvas.Set_Edge(0, 0);
}

void Draw_Line_Op(const TObj_Pen& d, const TPath_Op& op, int k, bool warnings)
{
    const TCoreOptions& o = d.Options;
    TCanvas& c = d.Canvas;
    const TiPt a = d.Px(op.Pt[0]), b = d.Px(op.Pt[1]);
    c.Set_Pen(d.Color, 1);
    Line(c, a, b);
    if (d.Plot_Owned())
        End_Marker(d, op.Pt[1]);
    if (d.Mode == dmPlot) {
        End_Point_Square(d, op.Pt[0], Draw_Clr_Red);
        End_Point_Square(d, op.Pt[1], Draw_Clr_Red);
    } else if (o.Has(coRender_Show_ptOp)) {
        const TColor sq = d.Plot_Owned() ? Draw_Clr_Red : Draw_Clr_Gray;
        End_Point_Square(d, op.Pt[1], sq);
        End_Point_Square(d, op.Pt[0], sq);
    }
    if (o.Has(coRender_Show_iOp))
        Op_Number(d, k, op.Mid);
    if (warnings) {
        if (o.Has(coRender_Warn_Angle))
            Angle_Warning(d, op, true);
        if (o.Has(coRender_Warn_Line)) {
            Warn_Pen(c, d.Core.Colors.Clr_Line, 2);
            if (Wholly_Covered(op.Line_Mark))
                Line(c, a, b);
            else if (Partly_Covered_Mark(op.Line_Mark))
                Line(c, d.Px(op.Mark_A), d.Px(op.Mark_B));
        }
        if (o.Has(coRender_Warn_Near) && op.Near_Dist <= d.Near) {
            Warn_Pen(c, d.Core.Colors.Clr_Near, 2);
            Line(c, a, b);
        }
        c.Set_Edge(0, 0);
    }
    c.Set_Pen(d.Color, 1);
}

void Draw_Curve_Op(const TObj_Pen& d, const TPath_Op& op, int k, bool warnings)
{
    const TCoreOptions& o = d.Options;
    TCanvas& c = d.Canvas;
    const std::vector<TiPt>& pts = Screen_Pts(d, op.Res_Pts());
    c.Set_Pen(d.Color, 1);
    Polyline(c, pts);
    if (d.Mode == dmPlot) {
        End_Point_Square(d, op.Pt[0], Draw_Clr_Red);
        End_Point_Square(d, op.Pt[3], Draw_Clr_Red);
    } else if (o.Has(coRender_Show_ptOp)) {
        const TColor sq = d.Plot_Owned() ? Draw_Clr_Red : Draw_Clr_Gray;
        End_Point_Square(d, op.Pt[0], sq);
        End_Point_Square(d, op.Pt[3], sq);
    }
    if (o.Has(coRender_Show_iOp))
        Op_Number(d, k, op.Pt[0]);
    if (warnings) {
        if (o.Has(coRender_Warn_Angle))
            Angle_Warning(d, op, false);
        if (o.Has(coRender_Warn_Curve) && (op.Curve_Mark == 1 || op.Curve_Mark == 2)) {
            Warn_Pen(c, d.Core.Colors.Clr_Curve, 2);
            Polyline(c, pts);
        }
        if (o.Has(coRender_Warn_Near) && op.Near_Dist <= d.Near) {
            Warn_Pen(c, d.Core.Colors.Clr_Near, 2);
            Polyline(c, pts);
        }
        c.Set_Edge(0, 0);
    }
    c.Set_Pen(d.Color, 1);
}

}  // namespace

void Draw_Obj(const TPDF_PathCore& core, const TPath_Obj& obj, TCanvas& canvas, const TView_Xform& xf, int mode,
              const TCoreOptions& options, TLabel_Space* labels, TMode_Kind kind)
{
    const bool crease = kind == mkCrease && mode == dmCutObj && !options.Has(coRender_Show_Layer);
    const TColor color = mode == dmPlot ? core.Colors.Clr_Plot
                         : crease       ? core.Colors.Clr_Crease
                                        : Obj_Color(core, obj, mode, options);
    const bool dashed = kind == mkPerforate && mode == dmCutObj;
    if (dashed)
        canvas.Set_Dash(true);
    const TObj_Pen d{core,  obj,   canvas, xf, mode, options, color, Mm_To_Pt(core.Warn_Near),
                     Mm_To_Pt(core.Warn_Angle_Len), labels};
    const bool warnings = mode != dmPlot;
    canvas.Set_Brush(Draw_Clr_White, bsClear);
    canvas.Set_Pen(color, 1);
    Walk_Ops(obj.Ops, TOp_Walker{[&](const TPath_Op& op) { canvas.Move_To(d.Px(op.Pt[1])); },
                                 [&](const TPath_Op& op, std::size_t i) {
                                     Draw_Line_Op(d, op, static_cast<int>(i), warnings);
                                 },
                                 [&](const TPath_Op& op, std::size_t i) {
                                     Draw_Curve_Op(d, op, static_cast<int>(i), warnings);
                                 }});
    if (dashed)
        canvas.Set_Dash(false);
}
