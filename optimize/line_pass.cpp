// SPDX-License-Identifier: AGPL-3.0-or-later
// The adjacent-line pass: lines that repeat or overlap a neighbour's line
// are marked so that the cutter passes over them with the tool up.
#include "core/text_format.h"
#include "core/time_lap.h"
#include "optimize/line_marks.h"
#include "optimize/neighbors.h"
#include "optimize/passes.h"

#include <string>
#include <vector>

namespace {

// A mark is written only onto an unmarked operation, so the first one an
// operation gets is final and the second visit of a pair (from the other
// side) confirms instead of marking both copies.
void Apply_Mark(TPath_Op& a, TPath_Op& b, int r, const TfSeg& seg)
{
    switch (r) {
    case lmSame:
        if (a.Line_Mark == lmNone && b.Line_Mark == lmNone) a.Line_Mark = lmSame;
        break;
    case lmOn_Other:
        if (a.Line_Mark == lmNone) a.Line_Mark = lmOn_Other;
        break;
    case lmUnder_Other:
        if (b.Line_Mark == lmNone) b.Line_Mark = lmUnder_Other;
        break;
    case lmOverlap_End:
        if (a.Line_Mark == lmNone) a.Line_Mark = lmOverlap_End, a.Mark_A = seg.A, a.Mark_B = seg.B;
        break;
    case lmOverlap_Start:
        if (b.Line_Mark == lmNone) b.Line_Mark = lmOverlap_Start, b.Mark_A = seg.A, b.Mark_B = seg.B;
        break;
    default:
        break;
    }
}

std::string Line_Report(float ms, int n)
{
    std::string s = "  Optimize Line (" + Ms_Text(ms) + " ms ) / ";
    return s + (n != 0 ? "Total #" + Fmt("%d", n) : std::string("Not Found"));
}

}  // namespace

void Mark_ObjPair(TObj_List& list, int i, float tol_mm, int j)
{
    int n = static_cast<int>(list.size());
    if (i < 0 || i >= n || j < 0 || j >= n) return;
    TPath_Obj& p = *list[size_t(i)];
    TPath_Obj& q = *list[size_t(j)];
    TfSeg seg;
    for (TPath_Op& a : p.Ops) {
        if (a.Kind != okLine) continue;
        for (TPath_Op& b : q.Ops) {
            if (b.Kind != okLine) continue;
            int r = Compare_Ops(a, b, tol_mm, seg);
            if (r != 0) Apply_Mark(a, b, r, seg);
        }
    }
}

// Pivots and their neighbours are visited in list order, as a scan of every
// pair would; the index only spares the pairs whose boxes are apart.
void Optimize_Line(const TLog_Sink& log, TObj_List& list, float line_mm)
{
    TTime_Lap lap;
    lap.Lap_Start();
    int n = 0;
    TNeighbor_Finder finder(list);
    std::vector<int> near;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (finder.Find(i, line_mm, near) == 0) continue;
        for (int j : near) Mark_ObjPair(list, i, line_mm, j);
        n += static_cast<int>(near.size());
    }
    log(Line_Report(lap.Lap_Ms(), n));
}
