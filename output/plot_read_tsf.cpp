// SPDX-License-Identifier: AGPL-3.0-or-later
// TSF drawing commands: every family group is one object of polygon lines
// and Bezier curves.
#include "output/plot_read_util.h"

#include <algorithm>

void Read_TSF(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
              const TPlot_Source* src)
{
    if (lines.empty())
        return;
    TPlot_Walk w(core, list, src);
    TTSF_Op_Tkn tkn;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto verdict = w.Parse_Line(Parse_TSF, lines[i], i, tkn);
        if (verdict == TPlot_Walk::lvStop)
            break;
        if (verdict == TPlot_Walk::lvSkip)
            continue;
        const std::vector<float>& v = tkn.Values;
        // Before the first family group there is no object: drawings are ignored.
        const bool fresh = w.Obj() && w.Obj()->Ops.empty();
        if (tkn.Kind == 5) {
            if (w.Obj() && !w.Obj()->Ops.empty())
                w.Flush();
            w.New_Obj();
        } else if (tkn.Kind == 6 && tkn.Count % 2 == 0 && v.size() >= 6) {
            // [0] point count, [1..3] colour, then the points.
            const std::size_t pairs = std::min<std::size_t>(
                static_cast<std::size_t>(std::max(0, Plot_Round_Half(tkn.Count - 4))), (v.size() - 4) / 2);
            if (!w.Take_Op(i))
                break;
            if (fresh)
                core.Obj_Move_To(w.Obj(), w.Cur, w.Cur, {v[4], v[5]});
            if (!w.Line_Pairs(i, v.data() + 4, pairs, 0.2f))
                break;
        } else if (tkn.Kind == 7 && v.size() == 11) {
            // Colour, then start, two control points and end.
            if (!w.Take_Op(i) || !w.Take_Op(i))
                break;
            if (fresh)
                core.Obj_Move_To(w.Obj(), w.Cur, w.Cur, {v[3], v[4]});
            core.Obj_Curve_To(w.Obj(), {v[3], v[4]}, w.Cur, {v[5], v[6]}, {v[7], v[8]}, {v[9], v[10]});
        }
    }
    w.Finish(unit, mode);
}
