// SPDX-License-Identifier: AGPL-3.0-or-later
// From file units to page points, the overlay scales, and the flattening
// cost of the measuring step.
#include "output/plot_read_util.h"

#include <algorithm>
#include <cmath>

TfPt Plot_To_Page(const TPDF_PathCore& core, TfPt p, TPlot_Unit unit, int mode)
{
    const TfPt v{Unit_To_Pt(unit, p.X), Unit_To_Pt(unit, p.Y)};
    const TfPt& o = core.Reg.Origin;
    const TfPt& m = core.Reg.Mark_Size;
    const TfPt& e = core.Reg.Extent;
    const TfPt& page = core.Page_Size;
    switch (mode) {
    case 1:  // GP-GL: vertical first, from the mark origin
        return {v.Y + o.X, v.X + o.Y};
    case 2:  // HP-GL/2 pen: vertical first, from the page centre
        return {v.Y + page.X / 2, v.X + page.Y / 2};
    case 3:
        return {page.X - v.X + (14.0f + 0.24f), v.Y + (1.0f - 0.26f)};
    case 4:  // merged runs: y upward
        return {v.X, -v.Y};
    case 5:  // DMPL: vertical first, from the far corner of the mark frame
        return {o.X + m.X + e.X - v.Y, o.Y + m.Y + e.Y - v.X};
    default:
        return v;
    }
}

void Plot_To_Page(const TPDF_PathCore& core, TObj_List& list, TPlot_Unit unit, int mode)
{
    for (auto& obj : list)
        for (TPath_Op& op : obj->Ops) {
            const int n = op.Kind == okCurve ? 4 : (op.Kind == okMove || op.Kind == okLine) ? 2 : 0;
            for (int i = 0; i < n; ++i)
                op.Pt[static_cast<std::size_t>(i)] = Plot_To_Page(core, op.Pt[static_cast<std::size_t>(i)], unit, mode);
        }
}

TPlot_Scale Plot_Scale(int entry)
{
    static constexpr TPlot_Scale Scales[Plot_Scale_Count] = {
        {"No Conversion", puPt, 0},
        {"GPGL : GraphTec / CE-6000-40 (0.1mm/254dpi)", pu254, 1},
        {"DMPL : Summa / D60 (0.025mm/1016dpi)", pu1016, 5},
        {"PLT : Shinohara / LC340DR  (0.025mm/1016dpi)", pu1016, 2},
        {"PLT : Tarvex / Tarvex-F (0.025mm/1016dpi)", pu1016, 4},
        {"TSF : Trotech / Speedy400 (0.0508mm/500dpi)", pu500, 0},
    };
    if (entry >= 0 && entry < Plot_Scale_Count)
        return Scales[entry];
    return {"", pu1016, 0};
}

namespace {

// The segment count of the flattening rule (core/op_flatten.cpp), capped
// the same way.
double Seg_Count(double h, double tol)
{
    if (!(tol > 0) || !std::isfinite(h) || h < tol)
        return 10;
    return std::min(std::trunc(10 * h / tol) + 1, double(1 << 20));
}

double Bezier_Tenth(const TPath_Op& op)
{
    const double t = 0.1, u = 0.9;
    const double w[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
    double x = 0, y = 0;
    for (int k = 0; k < 4; ++k) {
        x += w[k] * op.Pt[static_cast<std::size_t>(k)].X;
        y += w[k] * op.Pt[static_cast<std::size_t>(k)].Y;
    }
    return std::hypot(x - op.Pt[0].X, y - op.Pt[0].Y);
}

}  // namespace

double Plot_Flat_Cost(const TPath_Obj& obj, float res)
{
    const double tol = Mm_To_Pt(res);
    double pts = 0;
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind == okLine) {
            double h = std::hypot(double(op.Pt[1].X) - op.Pt[0].X, double(op.Pt[1].Y) - op.Pt[0].Y) / 2;
            pts += Seg_Count(h, tol) + 1 + 11;
        } else if (op.Kind == okCurve) {
            pts += Seg_Count(Bezier_Tenth(op), tol) + 1 + 11;
        } else {
            pts += 2;
        }
    }
    return pts;
}
