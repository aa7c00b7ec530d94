// SPDX-License-Identifier: AGPL-3.0-or-later
// The near-object pass: each line or curve learns its distance to the
// nearest neighbouring object, for the view's warning.
#include "optimize/near_pass.h"

#include "core/time_lap.h"
#include "optimize/neighbors.h"
#include "optimize/op_pts_cache.h"
#include "optimize/passes.h"
#include "optimize/path_pair.h"

#include <string>
#include <vector>

namespace {

constexpr float kFar = 2147483648.0f;

bool Is_Drawn(const TPath_Op& op) { return op.Kind == okLine || op.Kind == okCurve; }

// Squared distance of the middle points, in float as the choice is made.
float Mid_Dist2(const TPath_Op& a, const TPath_Op& b)
{
    float dx = a.Mid.X - b.Mid.X, dy = a.Mid.Y - b.Mid.Y;
    return dx * dx + dy * dy;
}

const TPath_Op* Nearest_Op(const TPath_Op& op, const TPath_Obj& other)
{
    const TPath_Op* best = nullptr;
    float best_d2 = kFar;
    for (const TPath_Op& o : other.Ops) {
        if (!Is_Drawn(o)) continue;
        float d2 = Mid_Dist2(op, o);
        if (d2 < best_d2) best = &o, best_d2 = d2;
    }
    return best;
}

// Lowers op's Near_Dist to the smallest distance between its division
// points (mine) and those of its nearest operation (theirs).
void Lower_Near_Dist(TPath_Op& op, const TfPt_ArrayD& mine, const TfPt_ArrayD& theirs)
{
    float d = kFar;
    for (const TfPt& a : mine)
        for (const TfPt& b : theirs) {
            float e = Pt_Dist(a, b);
            if (e < d) d = e;
        }
    if (op.Near_Dist > d) op.Near_Dist = d;
}

}  // namespace

void Near_Op(TPath_Op& op, const TPath_Obj& other)
{
    if (!Is_Drawn(op)) return;
    const TPath_Op* near = Nearest_Op(op, other);
    if (!near) return;
    Lower_Near_Dist(op, op.Div_Pts().Vec(), near->Div_Pts().Vec());
}

// Each unordered pair is measured once, from the side of the smaller pivot
// index, and only the pivot's operations are updated.
void Optimize_Near(const TLog_Sink& log, TObj_List& list, float near_mm)
{
    TTime_Lap lap;
    lap.Lap_Start();
    bool skipped = list.size() > size_t(kPass_Max_Objs);
    if (!skipped) {
        TPath_Pair pairs;
        TNeighbor_Finder finder(list);
        std::vector<int> near;
        // Each operation meets many neighbours: its division points are
        // worked out once for the pass (eleven per operation of at most
        // kPass_Max_Objs objects).
        TOp_Pts_Cache div(list, &TPath_Op::Div_Pts);
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            if (finder.Find(i, near_mm, near) == 0) continue;
            std::vector<TPath_Op>& ops = list[size_t(i)]->Ops;
            for (int j : near) {
                if (!pairs.Pair_New(i, j)) continue;
                const TPath_Obj& other = *list[size_t(j)];
                for (size_t k = 0; k < ops.size(); ++k) {
                    // As Near_Op, with the points from the cache.
                    if (!Is_Drawn(ops[k])) continue;
                    const TPath_Op* nearest = Nearest_Op(ops[k], other);
                    if (!nearest) continue;
                    Lower_Near_Dist(ops[k], div.Pts(size_t(i), k),
                                    div.Pts(size_t(j), size_t(nearest - other.Ops.data())));
                }
            }
        }
    }
    std::string s = "  Optimize Near ( " + Ms_Text(lap.Lap_Ms()) + " ms )";
    if (skipped) s += " / Skipped - Too Complex";
    log(s);
}
