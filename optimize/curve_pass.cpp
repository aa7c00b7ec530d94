// SPDX-License-Identifier: AGPL-3.0-or-later
// The adjacent-curve pass: curves that run along a chain of a neighbour's
// consecutive curves get Curve_Mark 1 (same ends) or 2 (other ends).
//
// The candidates of one run [first, last] of the neighbour are the chains
// [s, e] in order of s and then e; a chain takes the curve when its box
// holds the curve's and every point of the curve has a close point in it.
// Rather than testing every chain point by point, the pass records once per
// run which operation holds a close point for which curve point; the
// earliest chain end e that covers every point then follows per start s,
// and each candidate is decided in constant time, in the same order and
// with the same answer as the test of each chain.
#include "core/time_lap.h"
#include "optimize/curve_chain.h"
#include "optimize/curve_point_grid.h"
#include "optimize/near_pass.h"
#include "optimize/neighbors.h"
#include "optimize/op_pts_cache.h"
#include "optimize/passes.h"
#include "optimize/path_pair.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kNo_Op = 1 << 30;

bool Has_Curve(const TPath_Obj& obj)
{
    return std::any_of(obj.Ops.begin(), obj.Ops.end(), [](const TPath_Op& op) { return op.Kind == okCurve; });
}

// The point grids of the neighbours, made once per pass when first asked
// for: the operations do not move while the pass runs.
using TGrid_Cache = std::unordered_map<const TPath_Obj*, std::unique_ptr<TCurve_Point_Grid>>;

class TCurve_Run_Test {
public:
    // q is object q_index of the list whose points pts holds.
    TCurve_Run_Test(const TPath_Obj& q, size_t q_index, const TPath_Op& r, const TfPt_ArrayD& r_pts,
                    const TCurve_Tols& c, TGrid_Cache& grids, TOp_Pts_Cache& pts)
        : Q_(q), Q_Index_(q_index), R_(r), R_Pts_(r_pts), C_(c), Grids_(grids), Pts_(pts)
    {
    }

    // The mark of the first candidate chain of run [first, last] that r
    // runs along, or 0.
    int Run_Mark(int first, int last)
    {
        bool measured = false;
        for (int s = first; s <= last; ++s) {
            if (!Rect_Touch(Q_.Ops[size_t(s)].Box, R_.Box, C_.Touch)) continue;
            if (!measured) Measure(first, last), measured = true;
            int m = Start_Mark(s, last);
            if (m != 0) return m;
        }
        return 0;
    }

private:
    // Need_[s - first]: the smallest e for which chain [s, e] holds a close
    // point for every point of r (kNo_Op when none does). The close
    // (operation, point) pairs come from the neighbour's point grid; as soon
    // as one point of r is close to no operation of the run, no chain of
    // the run can hold r and the search stops there.
    void Measure(int first, int last)
    {
        const TCurve_Point_Grid& grid = Grid();
        const TfPt_ArrayD& pts = R_Pts_;
        const int n = last - first + 1;
        First_ = first;
        Need_.assign(size_t(n), kNo_Op);
        Stamp_.assign(size_t(n), 0);
        Hits_.clear();
        for (size_t k = 0; k < pts.size(); ++k) {
            const std::uint32_t stamp = static_cast<std::uint32_t>(k) + 1;
            bool any = false;
            grid.Close_Ops(pts[k], first, last, [&](int s) {
                if (Stamp_[size_t(s - first)] == stamp) return;
                Stamp_[size_t(s - first)] = stamp;
                Hits_.push_back({s, static_cast<int>(k)});
                any = true;
            });
            if (!any) return;
        }
        Fill_Need(first, last, pts.size());
    }

    // Walks the run backwards keeping, per point of r, the nearest operation
    // from s on that holds a close point; Need_ is their largest. The
    // largest only falls as s falls, so a count per operation finds it.
    void Fill_Need(int first, int last, size_t n_pts)
    {
        std::sort(Hits_.begin(), Hits_.end(), [](const THit& a, const THit& b) { return a.Op > b.Op; });
        std::vector<int> next(n_pts, kNo_Op);
        std::vector<size_t> count(size_t(last - first + 1), 0);
        size_t unmatched = n_pts;
        int top = last;
        size_t h = 0;
        for (int s = last; s >= first; --s) {
            for (; h < Hits_.size() && Hits_[h].Op == s; ++h) {
                int& nk = next[size_t(Hits_[h].Pt)];
                if (nk == kNo_Op) --unmatched;
                else --count[size_t(nk - first)];
                nk = s;
                ++count[size_t(s - first)];
            }
            if (unmatched > 0) continue;
            while (top > s && count[size_t(top - first)] == 0) --top;
            Need_[size_t(s - first)] = n_pts == 0 ? 0 : top;
        }
    }

    const TCurve_Point_Grid& Grid()
    {
        auto [at, added] = Grids_.try_emplace(&Q_);
        if (added) at->second = std::make_unique<TCurve_Point_Grid>(Q_, C_, &Pts_.Obj_Pts(Q_Index_));
        return *at->second;
    }

    int Start_Mark(int s, int last)
    {
        int need = Need_[size_t(s - First_)];
        if (need > last) return 0;  // some point of r is near no chain from s
        TfRect u = Q_.Ops[size_t(s)].Box;
        for (int e = s; e <= last; ++e) {
            if (e > s) u = Rect_Union(u, Q_.Ops[size_t(e)].Box);
            if (e < need || R_Pts_.empty() || !Rect_Inside(u, R_.Box, C_.Box)) continue;
            return Ends_Mark(s, e);
        }
        return 0;
    }

    int Ends_Mark(int s, int e) const
    {
        TfPt a = R_Pts_.front(), b = R_Pts_.back();
        Pts_Order(a, b);
        TfPt c = Q_.Ops[size_t(s)].Res_Pts().front(), d = Q_.Ops[size_t(e)].Res_Pts().back();
        Pts_Order(c, d);
        return Pt_Dist(a, c) < C_.T && Pt_Dist(b, d) < C_.T ? 1 : 2;
    }

    const TPath_Obj& Q_;
    size_t Q_Index_;
    const TPath_Op& R_;
    const TfPt_ArrayD& R_Pts_;  // R_'s flattened points
    const TCurve_Tols& C_;
    struct THit {
        int Op, Pt;
    };

    TGrid_Cache& Grids_;
    TOp_Pts_Cache& Pts_;
    int First_ = 0;
    std::vector<int> Need_;
    std::vector<std::uint32_t> Stamp_;
    std::vector<THit> Hits_;
};

// Marks r from the chains of q, scanning q's runs of curves in order.
void Mark_Curve(TPath_Op& r, const TfPt_ArrayD& r_pts, const TPath_Obj& q, size_t q_index, const TCurve_Tols& c,
                TGrid_Cache& grids, TOp_Pts_Cache& pts)
{
    TCurve curve;
    TCurve_Run_Test test(q, q_index, r, r_pts, c, grids, pts);
    int pos = 0, first = 0, last = 0;
    int n = static_cast<int>(q.Ops.size());
    do {
        if (!curve.Find_Run(q, pos, first, last)) return;
        int m = test.Run_Mark(first, last);
        if (m != 0) {
            r.Curve_Mark = static_cast<std::uint8_t>(m);
            return;
        }
        ++pos;
    } while (pos < n - 1);
}

// p and q are objects i and j of the list whose points pts holds.
void Mark_Pair(TPath_Obj& p, size_t i, const TPath_Obj& q, size_t j, const TCurve_Tols& c, TGrid_Cache& grids,
               TOp_Pts_Cache& pts)
{
    for (size_t k = 0; k < p.Ops.size(); ++k) {
        TPath_Op& r = p.Ops[k];
        // A curve marked already can gain nothing more.
        if (r.Kind != okCurve || r.Curve_Mark != 0) continue;
        if (!Rect_Inside(q.Box, r.Box, c.Box)) continue;
        Mark_Curve(r, pts.Pts(i, k), q, j, c, grids, pts);
    }
}

}  // namespace

void Optimize_Curve(const TLog_Sink& log, TObj_List& list, float curve_mm)
{
    if (curve_mm == 0 || list.size() > size_t(kPass_Max_Objs)) return;
    TTime_Lap lap;
    lap.Lap_Start();
    TCurve_Tols c = Curve_Tols(curve_mm);
    TPath_Pair pairs;
    TNeighbor_Finder finder(list);
    std::vector<int> near;
    TGrid_Cache grids;
    // A curve is tested against each neighbour and filed in its grid: its
    // points are worked out once for the pass.
    TOp_Pts_Cache pts(list, &TPath_Op::Res_Pts);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        TPath_Obj& p = *list[size_t(i)];
        if (!Has_Curve(p)) continue;
        if (finder.Find(i, curve_mm, near) == 0) continue;
        for (int j : near)
            if (pairs.Pair_New(i, j)) Mark_Pair(p, size_t(i), *list[size_t(j)], size_t(j), c, grids, pts);
    }
    log("  Optimize Curve ( " + Ms_Text(lap.Lap_Ms()) + " ms )");
}
