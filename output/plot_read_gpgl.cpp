// SPDX-License-Identifier: AGPL-3.0-or-later
// GP-GL (and the body of an MPF file): "M" starts an object, "D" draws
// lines to its pairs, "BZ" draws one Bezier curve.
#include "output/plot_read_util.h"

void Read_GPGL(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
               const TPlot_Source* src)
{
    if (lines.empty())
        return;
    TPlot_Walk w(core, list, src);
    TGPGL_Op_Tkn tkn;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto verdict = w.Parse_Line(Parse_GPGL, lines[i], i, tkn);
        if (verdict == TPlot_Walk::lvStop)
            break;
        if (verdict == TPlot_Walk::lvSkip)
            continue;
        const std::vector<float>& v = tkn.Values;
        if (tkn.Kind == 3) {
            if (v.size() < 2)
                continue;  // a move without its point
            if (!w.Take_Op(i))
                break;
            w.New_Obj();
            core.Obj_Move_To(w.Obj(), w.Cur, w.Cur, {v[0], v[1]});
        } else if (tkn.Kind == 2 && tkn.Count % 2 == 1) {
            // Pairs as the commas promise them, never past the values read.
            const std::size_t pairs = std::min<std::size_t>((tkn.Count + 1) / 2, v.size() / 2);
            if (!w.Line_Pairs(i, v.data(), pairs, 0.2f))
                break;
        } else if (tkn.Kind == 4 && v.size() >= 8) {
            if (!w.Take_Op(i))
                break;
            core.Obj_Curve_To(w.Obj(), {v[0], v[1]}, w.Cur, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]});
        }
    }
    w.Finish(unit, mode);
}
