// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/curve_piece_counts.h"

#include "core/worker_pool.h"
#include "optimize/curve_toolkit.h"
#include "output/writer_common.h"

namespace {

// Below this many curves a part costs more to hand over than to count.
constexpr int Curves_Per_Part = 64;

std::vector<const TPath_Op*> Curves_Of(const TObj_List& objects, size_t first, size_t end)
{
    std::vector<const TPath_Op*> curves;
    for (size_t i = first; i < end && i < objects.size(); ++i)
        for (const TPath_Op& op : objects[i]->Ops)
            if (op.Kind == okCurve)
                curves.push_back(&op);
    return curves;
}

// Counts (and, with pts given, points) of curves [from, to); each curve
// writes only its own slots.
void Count_Range(const std::vector<const TPath_Op*>& curves, int from, int to, double ratio, std::vector<int>& out,
                 std::vector<std::vector<TdPt>>* pts)
{
    TxCurve curve;
    for (int k = from; k < to; ++k)
        out[size_t(k)] = Curve_Piece_Run(curve, *curves[size_t(k)], ratio, pts ? &(*pts)[size_t(k)] : nullptr);
}

}  // namespace

std::vector<int> Curve_Piece_Counts(const TObj_List& objects, double ratio)
{
    const std::vector<const TPath_Op*> curves = Curves_Of(objects, 0, objects.size());
    std::vector<int> counts(curves.size());
    Parallel_For(static_cast<int>(curves.size()), Curves_Per_Part,
                 [&](int from, int to) { Count_Range(curves, from, to, ratio, counts, nullptr); });
    return counts;
}

TCurve_Pieces Curve_Piece_Points(const TObj_List& objects, double ratio)
{
    return Curve_Piece_Points(objects, 0, objects.size(), ratio);
}

TCurve_Pieces Curve_Piece_Points(const TObj_List& objects, size_t first, size_t end, double ratio)
{
    const std::vector<const TPath_Op*> curves = Curves_Of(objects, first, end);
    TCurve_Pieces r;
    r.Counts.resize(curves.size());
    r.Pts.resize(curves.size());
    Parallel_For(static_cast<int>(curves.size()), Curves_Per_Part,
                 [&](int from, int to) { Count_Range(curves, from, to, ratio, r.Counts, &r.Pts); });
    return r;
}

int Curve_Piece_Run(TxCurve& curve, const TPath_Op& op, double ratio, std::vector<TdPt>* pts)
{
    curve.Set_Curve(1, Op_Curve_Pts(op));
    if (curve.Degenerate()) {
        if (pts)
            pts->clear();
        return 0;
    }
    return pts ? curve.Curve_Segments(ratio, *pts) : curve.Curve_Segments(ratio);
}
