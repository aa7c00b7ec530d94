// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/plot_writers.h"
#include "output/writer_common.h"

#include <cmath>

namespace {

// A curve from the points of the last geometry build: every one of them up
// to a curve parameter of 0.2 mm, above that every Trunc(param / 0.2)-th
// one and always the last.
void Write_UD_Curve(const TPath_Op& op, TStrings& lines, float curve_param,
                    const std::function<std::string(TfPt)>& Q)
{
    const TOp_Pts pts = op.Res_Pts();
    const size_t n = pts.size();
    std::string text = "D ";
    if (curve_param <= 0.2f) {
        for (const TfPt& p : pts)
            text += Q(p);
    } else if (n > 0) {
        size_t step = static_cast<size_t>(std::trunc(curve_param / 0.2));
        if (step < 1)
            step = 1;
        for (size_t i = 0; i + 1 < n; i += step)
            text += Q(pts[i]);
        text += Q(pts[n - 1]);
    }
    lines.push_back(std::move(text));
}

}  // namespace

void Write_PLT_UD(const TPlot_Frame& frame, const TObj_List& objects, TStrings& lines, float curve_param,
                  TPlot_Unit unit)
{
    const TfPt o = frame.Reg.Origin;
    auto Q = [&](TfPt p) { return UD_Point_Text(p, o, unit); };
    Write_UD_Objs(objects, lines, Q,
                  [&](const TPath_Op& op) { Write_UD_Curve(op, lines, curve_param, Q); });
}
