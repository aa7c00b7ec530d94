// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/text_format.h"
#include "core/units.h"
#include "output/plot_writers.h"
#include "output/writer_common.h"

#include <algorithm>
#include <cmath>

void Write_UD_Line(const TPath_Op& op, TStrings& lines, const std::function<std::string(TfPt)>& Q)
{
    if (!Partly_Covered(op)) {
        lines.push_back("D " + Q(op.Pt[1]));
        return;
    }
    TCut_Split s = Split_Covered_Line(op.Pt[0], op.Pt[1], op.Mark_A, op.Mark_B);
    lines.push_back((s.Cut1 ? "D " : "U ") + Q(s.Mid));
    lines.push_back((s.Cut2 ? "D " : "U ") + Q(s.Finish));
}

void Write_UD_Objs(const TObj_List& objects, TStrings& lines, const std::function<std::string(TfPt)>& Q,
                   const std::function<void(const TPath_Op&)>& curve)
{
    for (const auto& obj : objects) {
        for (const TPath_Op& op : obj->Ops) {
            if (op.Kind == okMove)
                lines.push_back("U " + Q(op.Pt[1]));
            else if (op.Kind == okLine)
                Write_UD_Line(op, lines, Q);
            else if (op.Kind == okCurve)
                curve(op);
        }
    }
}

namespace {

// How many pieces a curve is re-sampled into: about 0.45 per mm beyond a
// base of 7 (11..50), one for a straight curve, and no piece shorter than
// the curve resolution.
long long Dmpl_Pieces(float L, float C, float curve_res)
{
    float r = std::fabs(1 - C / L);
    long long n = std::clamp<long long>(Round_Even(0.445623 * L + 7), 11, 50);
    float seg = L / static_cast<float>(n);
    if (r < 0.0005f)
        return 1;
    if (seg < curve_res) {
        n = Round_Even(static_cast<double>(L) / curve_res);
        if (n < 3)
            n = 4;
    }
    return n;
}

void Write_Dmpl_Curve(const TPath_Op& op, TStrings& lines, float curve_res,
                      const std::function<std::string(TfPt)>& Q)
{
    float L = Pt_To_Mm(op.Len);
    // A curve without length has no shape to sample: its end point is
    // written once so that the tool still gets there.
    if (!(L > 0)) {
        lines.push_back("D " + Q(op.Pt[3]));
        return;
    }
    float C = Pt_To_Mm(Pt_Dist(op.Pt[0], op.Pt[3]));
    long long n = Dmpl_Pieces(L, C, curve_res);
    TdPt4 P = Op_Curve_Pts(op);
    std::string text = "D ", prev;
    int count = 0;
    // Points that round to the text of the point before add nothing.
    for (long long k = 0; k < n; ++k) {
        std::string q = Q(Op_Curve_Point(P, static_cast<double>(k) / n));
        if (q != prev) {
            text += q;
            ++count;
            prev = std::move(q);
        }
    }
    std::string q = Q(Op_Curve_Point(P, 1.0));
    if (q != prev) {
        text += q;
        lines.push_back(std::move(text));
    } else if (count > 1) {
        lines.push_back(std::move(text));
    }
}

}  // namespace

void Write_DMPL(const TPlot_Frame& frame, const TObj_List& objects, TList_Role role, TStrings& lines,
                float curve_res, TPlot_Unit unit)
{
    if (objects.empty())
        return;
    const TfPt o = frame.Reg.Origin;
    const bool as_float = frame.Num_Format == nfFloat;
    auto Q = [&](TfPt p) { return UD_Point_Text(p, o, unit, as_float); };

    // A perforation cuts through between its ties, as the full cut does.
    if (role == lrHalf_Cut || role == lrCrease)
        lines.push_back("P0");
    else if (role == lrFull_Cut || role == lrPerforation)
        lines.push_back("P6");
    Write_UD_Objs(objects, lines, Q,
                  [&](const TPath_Op& op) { Write_Dmpl_Curve(op, lines, curve_res, Q); });
}
