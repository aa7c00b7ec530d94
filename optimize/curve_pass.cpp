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
#include "optimize/near_pass.h"
#include "optimize/neighbors.h"
#include "optimize/passes.h"
#include "optimize/path_pair.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The bounds of an operation's flattened points (NaN points left out).
TfRect Pts_Bounds(const TfPt_ArrayD& pts)
{
    TfRect b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const TfPt& q : pts) {
        b.Left = std::fmin(b.Left, q.X), b.Right = std::fmax(b.Right, q.X);
        b.Top = std::fmin(b.Top, q.Y), b.Bottom = std::fmax(b.Bottom, q.Y);
    }
    return b;
}

// Whether op (its points bounded by b) holds a point within the window and
// the squared distance of p, as the chain test looks for one. A point more
// than twice the window outside the bounds cannot pass the window test, so
// such operations are not searched.
bool Op_Has_Close(const TPath_Op& op, const TfRect& b, TfPt p, const TCurve_Tols& c)
{
    double far = 2.0 * c.Win;
    if (p.X < b.Left - far || p.X > b.Right + far || p.Y < b.Top - far || p.Y > b.Bottom + far)
        return false;
    for (const TfPt& q : op.Res_Pts) {
        float dx = p.X - q.X, dy = p.Y - q.Y;
        if (!(std::fabs(dx) <= c.Win && std::fabs(dy) <= c.Win)) continue;
        if (dx * dx + dy * dy < c.T2) return true;
    }
    return false;
}

// The points of an operation filed for the close-point test, NaN points left
// out (they match nothing). A curve stretched across the page holds
// hundreds of thousands of points, and testing every point of a neighbour
// against all of them would take hours. The points are cut into bands one
// window wide across the wider side of the operation's bounds and sorted by
// band, then along the band, so that a test looks only at the points within
// the window of p in both directions. Small operations are scanned as they
// are.
constexpr std::size_t kSort_Min_Pts = 256;

struct TSorted_Pts {
    struct TEntry {
        std::int64_t Band;
        float Along;
        TfPt Pt;
    };
    bool By_X = true;
    double Band_W = 0;  // 0: no bands (a window that is no width), plain scan
    std::vector<TEntry> Pts;

    float Key(const TfPt& q) const { return By_X ? q.X : q.Y; }
    float Along(const TfPt& q) const { return By_X ? q.Y : q.X; }

    // Far out (|key| beyond 2^50 windows) bands lose their precision; such
    // a point is matched by the plain scan.
    static constexpr double kMax_Bands = 1125899906842624.0;
    std::int64_t Band_Of(double key) const
    {
        return static_cast<std::int64_t>(std::clamp(std::floor(key / Band_W), -kMax_Bands, kMax_Bands));
    }

    void Sort(const TfPt_ArrayD& pts, const TfRect& b, float win)
    {
        By_X = !(b.Right - b.Left < b.Bottom - b.Top);
        Band_W = win > 0 && std::isfinite(win) ? win : 0;
        Pts.clear();
        for (const TfPt& q : pts)
            if (!std::isnan(q.X) && !std::isnan(q.Y)) Pts.push_back({Band_W > 0 ? Band_Of(Key(q)) : 0, Along(q), q});
        std::sort(Pts.begin(), Pts.end(),
                  [](const TEntry& a, const TEntry& c) { return a.Band < c.Band || (a.Band == c.Band && a.Along < c.Along); });
    }

    static bool Close(TfPt p, TfPt q, const TCurve_Tols& c)
    {
        float dx = p.X - q.X, dy = p.Y - q.Y;
        if (!(std::fabs(dx) <= c.Win && std::fabs(dy) <= c.Win)) return false;
        return dx * dx + dy * dy < c.T2;
    }

    // Op_Has_Close over the filed points. A point is matched only within
    // T = Win / 3 of p, so looking within one window of p in each direction
    // misses none, rounding included.
    bool Has_Close(TfPt p, const TCurve_Tols& c) const
    {
        if (std::isnan(p.X) || std::isnan(p.Y)) return false;
        const double v = Key(p), w = Along(p);
        if (Band_W == 0 || !(std::fabs(v) / Band_W < kMax_Bands / 2)) {
            return std::any_of(Pts.begin(), Pts.end(), [&](const TEntry& e) { return Close(p, e.Pt, c); });
        }
        for (std::int64_t band = Band_Of(v - Band_W), last = Band_Of(v + Band_W); band <= last; ++band) {
            auto it = std::lower_bound(Pts.begin(), Pts.end(), std::pair{band, w - Band_W},
                                       [](const TEntry& e, const std::pair<std::int64_t, double>& k) {
                                           return e.Band < k.first || (e.Band == k.first && e.Along < k.second);
                                       });
            for (; it != Pts.end() && it->Band == band && it->Along <= w + Band_W; ++it)
                if (Close(p, it->Pt, c)) return true;
        }
        return false;
    }
};

// The sorted points of the large operations, made once per pass: the
// operations do not move while the pass runs.
using TSorted_Cache = std::unordered_map<const TPath_Op*, TSorted_Pts>;

class TCurve_Run_Test {
public:
    TCurve_Run_Test(const TPath_Obj& q, const TPath_Op& r, const TCurve_Tols& c, TSorted_Cache& sorted)
        : Q_(q), R_(r), C_(c), Sorted_(sorted)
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
    // point for every point of r (kNo_Op when none does).
    void Measure(int first, int last)
    {
        const TfPt_ArrayD& pts = R_.Res_Pts;
        std::vector<int> next(pts.size(), kNo_Op);
        First_ = first;
        Need_.assign(size_t(last - first + 1), kNo_Op);
        for (int s = last; s >= first; --s) {
            const TPath_Op& op = Q_.Ops[size_t(s)];
            TfRect b = Pts_Bounds(op.Res_Pts);
            const TSorted_Pts* sorted = nullptr;
            if (op.Res_Pts.size() >= kSort_Min_Pts) {
                auto [at, added] = Sorted_.try_emplace(&op);
                if (added) at->second.Sort(op.Res_Pts, b, C_.Win);
                sorted = &at->second;
            }
            int need = 0;
            for (size_t k = 0; k < pts.size(); ++k) {
                if (sorted ? sorted->Has_Close(pts[k], C_) : Op_Has_Close(op, b, pts[k], C_)) next[k] = s;
                need = std::max(need, next[k]);
            }
            Need_[size_t(s - first)] = need;
        }
    }

    int Start_Mark(int s, int last)
    {
        int need = Need_[size_t(s - First_)];
        if (need > last) return 0;  // some point of r is near no chain from s
        TfRect u = Q_.Ops[size_t(s)].Box;
        for (int e = s; e <= last; ++e) {
            if (e > s) u = Rect_Union(u, Q_.Ops[size_t(e)].Box);
            if (e < need || R_.Res_Pts.empty() || !Rect_Inside(u, R_.Box, C_.Box)) continue;
            return Ends_Mark(s, e);
        }
        return 0;
    }

    int Ends_Mark(int s, int e) const
    {
        TfPt a = R_.Res_Pts.front(), b = R_.Res_Pts.back();
        Pts_Order(a, b);
        TfPt c = Q_.Ops[size_t(s)].Res_Pts.front(), d = Q_.Ops[size_t(e)].Res_Pts.back();
        Pts_Order(c, d);
        return Pt_Dist(a, c) < C_.T && Pt_Dist(b, d) < C_.T ? 1 : 2;
    }

    const TPath_Obj& Q_;
    const TPath_Op& R_;
    const TCurve_Tols& C_;
    TSorted_Cache& Sorted_;
    int First_ = 0;
    std::vector<int> Need_;
};

// Marks r from the chains of q, scanning q's runs of curves in order.
void Mark_Curve(TPath_Op& r, const TPath_Obj& q, const TCurve_Tols& c, TSorted_Cache& sorted)
{
    TCurve curve;
    TCurve_Run_Test test(q, r, c, sorted);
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

void Mark_Pair(TPath_Obj& p, const TPath_Obj& q, const TCurve_Tols& c, TSorted_Cache& sorted)
{
    for (TPath_Op& r : p.Ops) {
        // A curve marked already can gain nothing more.
        if (r.Kind != okCurve || r.Curve_Mark != 0) continue;
        if (!Rect_Inside(q.Box, r.Box, c.Box)) continue;
        Mark_Curve(r, q, c, sorted);
    }
}

}  // namespace

void Optimize_Curve(TPDF_PathCore& core, TObj_List& list, float curve_mm)
{
    if (curve_mm == 0 || list.size() > size_t(kPass_Max_Objs)) return;
    TTime_Lap lap;
    lap.Lap_Start();
    TCurve_Tols c = Curve_Tols(curve_mm);
    TPath_Pair pairs;
    TNeighbor_Finder finder(list);
    std::vector<int> near;
    TSorted_Cache sorted;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        TPath_Obj& p = *list[size_t(i)];
        if (!Has_Curve(p)) continue;
        if (finder.Find(i, curve_mm, near) == 0) continue;
        for (int j : near)
            if (pairs.Pair_New(i, j)) Mark_Pair(p, *list[size_t(j)], c, sorted);
    }
    core.Debug_Msg("  Optimize Curve ( " + Ms_Text(lap.Lap_Ms()) + " ms )");
}
