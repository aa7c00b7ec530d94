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
        if (!Parse_GPGL(lines[i], tkn)) {
            if (!tkn.Bad_Number.empty()) {
                w.Bad_Number(i, tkn.Bad_Number);
                break;
            }
            continue;
        }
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
            bool stop = false;
            for (std::size_t k = 0; k < pairs && !stop; ++k) {
                stop = !w.Take_Op(i);
                if (!stop)
                    core.Obj_Line_To(w.Obj(), w.Cur, w.Cur, 0.2f, {v[2 * k], v[2 * k + 1]});
            }
            if (stop)
                break;
        } else if (tkn.Kind == 4 && v.size() >= 8) {
            if (!w.Take_Op(i))
                break;
            core.Obj_Curve_To(w.Obj(), {v[0], v[1]}, w.Cur, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]});
        }
    }
    w.Finish(unit, mode);
}
