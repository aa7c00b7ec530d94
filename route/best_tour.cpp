// SPDX-License-Identifier: AGPL-3.0-or-later
// The best route's search: a greedy tour over entry points that honours
// the cut-inside-first order, improved by 2-opt and Or-opt moves (with
// path reversal and entry re-pick) over neighbour lists with don't-look
// bits, then by small perturbations that are kept only when they shorten
// the travel.
#include "route/best_tour.h"

#include "route/best_anchor_grid.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <queue>
#include <random>

namespace {

double Dist(TfPt a, TfPt b)
{
    double dx = double(a.X) - b.X, dy = double(a.Y) - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// Changes below this many points are rounding noise, not improvements.
constexpr double kEps = 1e-6;
// Neighbours kept per object.
constexpr int kNeighbours = 10;
// Vertices of a closed object offered to the nearest searches; the entry
// re-pick still looks at all of them.
constexpr int kMax_Anchor_Verts = 16;
// Vertices of a closed object the neighbour search starts from.
constexpr int kMax_Nbr_Verts = 8;
// Vertices a move may try as a new entry while it places a closed object.
constexpr int kMax_Move_Verts = 32;
// Positions one perturbation mixes and then repairs.
constexpr int kKick_Window = 40;
// Longest stretch an Or-opt move carries: a nest of rings must fit.
constexpr int kMax_Or_Len = 8;
// Longest stretch turned group by group.
constexpr int kMax_Group_Len = 100;
// Closed objects with more vertices keep their entry in Best_Entries.
constexpr int kMax_DP_Verts = 32;
// Perturbation rounds every page of up to 200 objects gets in full.
constexpr long kMin_Kicks = 8000;

class TBest_Search {
public:
    TBest_Search(const std::vector<TBest_Item>& items, const std::vector<std::vector<int>>& before,
                 const TBest_Params& params);
    TBest_Result Run();

private:
    // Where the knife enters and leaves an item as it is now cut.
    TfPt S(int i) const
    {
        const TBest_Item& it = Items_[size_t(i)];
        if (it.Closed && !it.Fixed) return it.Verts[size_t(Entry_[size_t(i)])];
        return Flip_[size_t(i)] ? it.Verts.back() : it.Verts.front();
    }
    TfPt E(int i) const
    {
        const TBest_Item& it = Items_[size_t(i)];
        if (it.Closed && !it.Fixed) return it.Verts[size_t(Entry_[size_t(i)])];
        return Flip_[size_t(i)] ? it.Verts.front() : it.Verts.back();
    }
    // The end point before position k (the origin before the first).
    TfPt Prev_End(int k) const { return k == 0 ? P_.Origin : E(Tour_[size_t(k - 1)]); }
    double In_Cost(int k) const { return Dist(Prev_End(k), S(Tour_[size_t(k)])); }
    bool Reversible(int i) const { return !Items_[size_t(i)].Fixed; }
    bool Can_Reenter(int i) const
    {
        const TBest_Item& it = Items_[size_t(i)];
        return it.Closed && !it.Fixed && it.Verts.size() > 1;
    }

    void Build_Neighbours();
    void Greedy();
    bool Time_Up();

    // Moves; each works inside the positions [Lo_, Hi_].
    bool Improve(int a);
    bool Try_Reverse(int a);
    bool Try_Or_Opt(int a);
    bool Try_Entry(int a);
    bool Try_Group_Reverse(int lo, int hi);
    void Inside_First(int lo, int hi);
    bool Best_Entries();
    double Reverse_Delta(int lo, int hi) const;
    bool Reverse_Ok(int lo, int hi) const;
    void Reverse(int lo, int hi);
    bool Move_Ok(int lo, int hi, int g, bool rev) const;
    void Move(int lo, int hi, int g, bool rev, int entry);
    void Push(int item);
    void Push_Pos(int k);
    void Local_Search();
    double Window_Cost(int lo, int hi) const;
    void Kicks();
    bool Kick(std::mt19937& rng);

    const std::vector<TBest_Item>& Items_;
    const std::vector<std::vector<int>>& Before_;
    std::vector<std::vector<int>> After_;
    TBest_Params P_;
    int N_ = 0;
    std::vector<int> Tour_, Pos_, Entry_;
    std::vector<char> Flip_;
    std::vector<std::vector<int>> Nbr_;
    std::deque<int> Queue_;
    std::vector<char> Queued_;
    int Lo_ = 0, Hi_ = 0;
    // Reversals and shifts longer than this are left out on huge lists.
    int Max_Shift_ = 0;
    std::chrono::steady_clock::time_point Deadline_;
    bool Stopped_ = false;
    int Clock_Count_ = 0;
};

TBest_Search::TBest_Search(const std::vector<TBest_Item>& items, const std::vector<std::vector<int>>& before,
                           const TBest_Params& params)
    : Items_(items), Before_(before), P_(params), N_(static_cast<int>(items.size()))
{
    After_.assign(size_t(N_), {});
    for (int i = 0; i < N_; ++i)
        for (int c : Before_[size_t(i)]) After_[size_t(c)].push_back(i);
    Entry_.assign(size_t(N_), 0);
    Flip_.assign(size_t(N_), 0);
    Pos_.assign(size_t(N_), 0);
    Queued_.assign(size_t(N_), 0);
    Max_Shift_ = std::max(1000, static_cast<int>(1e8 / std::max(1, N_)));
    auto limit = std::chrono::duration<double>(std::max(0.0, P_.Time_Limit_S));
    Deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
}

bool TBest_Search::Time_Up()
{
    if (Stopped_) return true;
    if (++Clock_Count_ % 64 == 0 && std::chrono::steady_clock::now() > Deadline_) Stopped_ = true;
    return Stopped_;
}

std::vector<TBest_Anchor> Make_Anchors(const std::vector<TBest_Item>& items, int max_verts)
{
    std::vector<TBest_Anchor> anchors;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const TBest_Item& it = items[size_t(i)];
        if (it.Closed && !it.Fixed) {
            int m = static_cast<int>(it.Verts.size());
            int step = std::max(1, (m + max_verts - 1) / max_verts);
            for (int v = 0; v < m; v += step) anchors.push_back({it.Verts[size_t(v)], i, v});
        } else {
            anchors.push_back({it.Verts.front(), i, 0});
            if (!it.Fixed) anchors.push_back({it.Verts.back(), i, 1});
        }
    }
    return anchors;
}

// The kNeighbours items nearest to each item, by the nearest pair of their
// anchors, nearest first.
void TBest_Search::Build_Neighbours()
{
    TBest_Anchor_Grid grid;
    grid.Build(Make_Anchors(Items_, kMax_Nbr_Verts));
    const auto& anchors = grid.Anchors();
    std::vector<std::vector<int>> own(static_cast<size_t>(N_));
    for (int a = 0; a < static_cast<int>(anchors.size()); ++a) own[size_t(anchors[size_t(a)].Item)].push_back(a);
    Nbr_.assign(size_t(N_), {});
    // Per other item: its nearest distance so far, valid while seen = i.
    std::vector<double> near(size_t(N_), 0);
    std::vector<int> seen(size_t(N_), -1), found;
    for (int i = 0; i < N_; ++i) {
        found.clear();
        for (int a : own[size_t(i)]) {
            TfPt p = anchors[size_t(a)].Pt;
            int cx, cy;
            grid.Cell_Of(p, cx, cy);
            for (int r = 0; r <= grid.Rings(); ++r) {
                grid.For_Ring(cx, cy, r, [&](int cell) {
                    for (const int* q = grid.Cell_Begin(cell); q != grid.Cell_End(cell); ++q) {
                        const TBest_Anchor& b = anchors[size_t(*q)];
                        if (b.Item == i) continue;
                        double d = Dist(p, b.Pt);
                        if (seen[size_t(b.Item)] != i) {
                            seen[size_t(b.Item)] = i;
                            near[size_t(b.Item)] = d;
                            found.push_back(b.Item);
                        } else if (d < near[size_t(b.Item)]) {
                            near[size_t(b.Item)] = d;
                        }
                    }
                });
                // Cells beyond ring r lie at least r cells away: stop once
                // enough items are nearer than that.
                if (static_cast<int>(found.size()) < kNeighbours) continue;
                const double reach = r * grid.Cell();
                int within = 0;
                for (int j : found) within += near[size_t(j)] <= reach;
                if (within >= kNeighbours) break;
            }
        }
        auto closer = [&](int a, int b) { return near[size_t(a)] < near[size_t(b)] || (near[size_t(a)] == near[size_t(b)] && a < b); };
        size_t keep = std::min(found.size(), size_t(kNeighbours));
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end(), closer);
        Nbr_[size_t(i)].assign(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep));
    }
}

// From the origin, always to the nearest entry point of an object whose
// enclosed objects are all cut already.
void TBest_Search::Greedy()
{
    TBest_Anchor_Grid grid;
    grid.Build(Make_Anchors(Items_, kMax_Anchor_Verts));
    const auto& anchors = grid.Anchors();
    std::vector<int> live(size_t(grid.Cell_Count()), 0);
    std::vector<int> anchor_cell(anchors.size());
    std::vector<std::vector<int>> own(static_cast<size_t>(N_));
    for (int a = 0; a < static_cast<int>(anchors.size()); ++a) own[size_t(anchors[size_t(a)].Item)].push_back(a);
    for (int c = 0; c < grid.Cell_Count(); ++c)
        for (const int* q = grid.Cell_Begin(c); q != grid.Cell_End(c); ++q) {
            anchor_cell[size_t(*q)] = c;
            ++live[size_t(c)];
        }
    std::vector<int> waiting(static_cast<size_t>(N_));
    for (int i = 0; i < N_; ++i) waiting[size_t(i)] = static_cast<int>(Before_[size_t(i)].size());
    std::vector<char> done(static_cast<size_t>(N_), 0);
    Tour_.clear();
    TfPt p = P_.Origin;
    for (int k = 0; k < N_; ++k) {
        int cx, cy;
        grid.Cell_Of(p, cx, cy);
        double best = INFINITY;
        int best_a = -1;
        for (int r = 0; r <= grid.Rings(); ++r) {
            if (best_a >= 0 && best <= (r - 1) * grid.Cell()) break;
            grid.For_Ring(cx, cy, r, [&](int cell) {
                if (live[size_t(cell)] == 0) return;
                for (const int* q = grid.Cell_Begin(cell); q != grid.Cell_End(cell); ++q) {
                    const TBest_Anchor& b = anchors[size_t(*q)];
                    if (done[size_t(b.Item)] || waiting[size_t(b.Item)] > 0) continue;
                    double d = Dist(p, b.Pt);
                    if (d < best || (d == best && *q < best_a)) {
                        best = d;
                        best_a = *q;
                    }
                }
            });
        }
        if (best_a < 0) {
            // Only reachable with a cycle in the precedence; take any left.
            for (int i = 0; i < N_; ++i)
                if (!done[size_t(i)]) {
                    best_a = own[size_t(i)].front();
                    break;
                }
        }
        const TBest_Anchor& b = anchors[size_t(best_a)];
        int x = b.Item;
        if (Items_[size_t(x)].Closed && !Items_[size_t(x)].Fixed)
            Entry_[size_t(x)] = b.Vert;
        else
            Flip_[size_t(x)] = b.Vert == 1 ? 1 : 0;
        done[size_t(x)] = 1;
        for (int a : own[size_t(x)]) --live[size_t(anchor_cell[size_t(a)])];
        for (int parent : After_[size_t(x)]) --waiting[size_t(parent)];
        Pos_[size_t(x)] = k;
        Tour_.push_back(x);
        p = E(x);
    }
}

double TBest_Search::Reverse_Delta(int lo, int hi) const
{
    TfPt a = Prev_End(lo);
    int first = Tour_[size_t(lo)], last = Tour_[size_t(hi)];
    double d = Dist(a, E(last)) - Dist(a, S(first));
    if (hi + 1 < N_) {
        int nxt = Tour_[size_t(hi + 1)];
        d += Dist(S(first), S(nxt)) - Dist(E(last), S(nxt));
    }
    return d;
}

// Reversing a stretch keeps every enclosed object before its enclosure only
// when no such pair lies inside the stretch; fixed objects cannot turn.
bool TBest_Search::Reverse_Ok(int lo, int hi) const
{
    if (lo < Lo_ || hi > Hi_ || hi - lo > Max_Shift_) return false;
    for (int k = lo; k <= hi; ++k) {
        int x = Tour_[size_t(k)];
        if (!Reversible(x)) return false;
        for (int parent : After_[size_t(x)])
            if (Pos_[size_t(parent)] <= hi) return false;  // it lies after x, so inside the stretch
    }
    return true;
}

void TBest_Search::Reverse(int lo, int hi)
{
    std::reverse(Tour_.begin() + lo, Tour_.begin() + hi + 1);
    for (int k = lo; k <= hi; ++k) {
        int x = Tour_[size_t(k)];
        Pos_[size_t(x)] = k;
        if (!(Items_[size_t(x)].Closed)) Flip_[size_t(x)] ^= 1;
    }
}

void TBest_Search::Push(int item)
{
    if (item < 0 || Queued_[size_t(item)]) return;
    int k = Pos_[size_t(item)];
    if (k < Lo_ || k > Hi_) return;
    Queued_[size_t(item)] = 1;
    Queue_.push_back(item);
}

void TBest_Search::Push_Pos(int k)
{
    if (k >= 0 && k < N_) Push(Tour_[size_t(k)]);
}

// 2-opt: a new link from a's end to another object's end, or from a's start
// to another's start; the stretch between is cut backwards. A single open
// object cut the other way round is the shortest such stretch.
bool TBest_Search::Try_Reverse(int a)
{
    int i = Pos_[size_t(a)];
    double best = -kEps;
    int b_lo = -1, b_hi = -1;
    auto consider = [&](int lo, int hi) {
        if (lo > hi || lo < Lo_ || hi > Hi_) return;
        double d = Reverse_Delta(lo, hi);
        if (d < best && Reverse_Ok(lo, hi)) {
            best = d;
            b_lo = lo;
            b_hi = hi;
        }
    };
    if (!Items_[size_t(a)].Closed) consider(i, i);
    for (int c : Nbr_[size_t(a)]) {
        int j = Pos_[size_t(c)];
        consider(std::min(i, j) + 1, std::max(i, j));  // end of a to end of c
        consider(std::min(i, j), std::max(i, j) - 1);  // start of a to start of c
    }
    if (b_lo < 0) {
        // A stretch holding an enclosure with what it encloses cannot simply
        // turn; it can turn with each such group kept in its order.
        for (int c : Nbr_[size_t(a)]) {
            int j = Pos_[size_t(c)];
            for (auto [lo, hi] : {std::pair{std::min(i, j) + 1, std::max(i, j)}, std::pair{std::min(i, j), std::max(i, j) - 1}})
                if (lo < hi && lo >= Lo_ && hi <= Hi_ && Reverse_Delta(lo, hi) < -kEps && Try_Group_Reverse(lo, hi))
                    return true;
        }
        return false;
    }
    Reverse(b_lo, b_hi);
    Push_Pos(b_lo - 1);
    Push_Pos(b_lo);
    Push_Pos(b_hi);
    Push_Pos(b_hi + 1);
    return true;
}

// Sorts lo..hi into inside-first order, each object as early as its order
// there allows (a stable topological sort): groups of enclosed objects and
// their enclosures stay where they are, each group in its own order.
void TBest_Search::Inside_First(int lo, int hi)
{
    const int len = hi - lo + 1;
    std::vector<int> seq(Tour_.begin() + lo, Tour_.begin() + hi + 1);
    std::vector<int> waiting(size_t(len), 0);
    for (int k = 0; k < len; ++k)
        for (int child : Before_[size_t(seq[size_t(k)])])
            if (Pos_[size_t(child)] >= lo && Pos_[size_t(child)] <= hi) ++waiting[size_t(k)];
    std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
    for (int k = 0; k < len; ++k)
        if (waiting[size_t(k)] == 0) ready.push(k);
    int out = lo;
    while (!ready.empty()) {
        int k = ready.top();
        ready.pop();
        int x = seq[size_t(k)];
        Tour_[size_t(out++)] = x;
        for (int parent : After_[size_t(x)]) {
            int pp = Pos_[size_t(parent)];
            if (pp >= lo && pp <= hi && --waiting[size_t(pp - lo)] == 0) ready.push(pp - lo);
        }
    }
    for (int k = lo; k <= hi; ++k) Pos_[size_t(Tour_[size_t(k)])] = k;
}

// Reverses lo..hi and puts it back into inside-first order: the groups come
// in reversed order, each in its own. Kept only when the travel gets shorter.
bool TBest_Search::Try_Group_Reverse(int lo, int hi)
{
    if (hi - lo + 1 > kMax_Group_Len) return false;
    for (int k = lo; k <= hi; ++k)
        if (!Reversible(Tour_[size_t(k)])) return false;
    const double before = Window_Cost(lo, hi);
    std::vector<int> saved(Tour_.begin() + lo, Tour_.begin() + hi + 1);
    Reverse(lo, hi);
    Inside_First(lo, hi);
    if (Window_Cost(lo, hi) < before - kEps) {
        Push_Pos(lo - 1);
        Push_Pos(lo);
        Push_Pos(hi);
        Push_Pos(hi + 1);
        return true;
    }
    for (int k = lo; k <= hi; ++k) {
        int x = saved[size_t(k - lo)];
        Tour_[size_t(k)] = x;
        Pos_[size_t(x)] = k;
        if (!Items_[size_t(x)].Closed) Flip_[size_t(x)] ^= 1;
    }
    return false;
}

// Moving the stretch lo..hi into the gap before position g (g = N_: after
// the last) keeps the inside-first order when it passes no enclosure of a
// moved object (forward) and no object one of them encloses (backward).
bool TBest_Search::Move_Ok(int lo, int hi, int g, bool rev) const
{
    if (g < Lo_ || g > Hi_ + 1) return false;
    if (g > hi + 1 ? g - 1 - hi > Max_Shift_ : lo - g > Max_Shift_) return false;
    for (int k = lo; k <= hi; ++k) {
        int x = Tour_[size_t(k)];
        if (rev && !Reversible(x)) return false;
        if (g > hi + 1) {
            for (int parent : After_[size_t(x)]) {
                int pp = Pos_[size_t(parent)];
                if (pp <= hi ? rev : pp < g) return false;
            }
        } else {
            for (int child : Before_[size_t(x)]) {
                int pc = Pos_[size_t(child)];
                if (pc >= lo ? rev : pc >= g) return false;
            }
            if (rev)
                for (int parent : After_[size_t(x)])
                    if (Pos_[size_t(parent)] <= hi) return false;
        }
    }
    return true;
}

void TBest_Search::Move(int lo, int hi, int g, bool rev, int entry)
{
    int len = hi - lo + 1, from, to;
    if (g > hi + 1) {
        std::rotate(Tour_.begin() + lo, Tour_.begin() + hi + 1, Tour_.begin() + g);
        from = lo;
        to = g - 1;
        lo = g - len;
    } else {
        std::rotate(Tour_.begin() + g, Tour_.begin() + lo, Tour_.begin() + hi + 1);
        from = g;
        to = hi;
        lo = g;
    }
    for (int k = from; k <= to; ++k) Pos_[size_t(Tour_[size_t(k)])] = k;
    if (rev) Reverse(lo, lo + len - 1);
    if (entry >= 0) Entry_[size_t(Tour_[size_t(lo)])] = entry;
}

// Or-opt: one to three objects around a move to a gap next to a neighbour,
// as they are or reversed; a single closed object may take a new entry.
bool TBest_Search::Try_Or_Opt(int a)
{
    int i = Pos_[size_t(a)];
    double best = -kEps;
    int b_lo = -1, b_hi = -1, b_g = -1, b_entry = -1;
    bool b_rev = false;
    for (int len = 1; len <= kMax_Or_Len; ++len)
        for (int side = 0; side < (len == 1 ? 1 : 2); ++side) {
            int lo = side == 0 ? i : i - len + 1, hi = lo + len - 1;
            if (lo < Lo_ || hi > Hi_) continue;
            int f = Tour_[size_t(lo)], l = Tour_[size_t(hi)];
            TfPt pe = Prev_End(lo);
            double rem = Dist(pe, S(f));
            int q = hi + 1 < N_ ? Tour_[size_t(hi + 1)] : -1;
            if (q >= 0) rem += Dist(E(l), S(q)) - Dist(pe, S(q));
            if (rem <= kEps) continue;
            bool reenter = len == 1 && Can_Reenter(f) && Items_[size_t(f)].Verts.size() <= size_t(kMax_Move_Verts);
            for (int end = 0; end < (len == 1 ? 1 : 2); ++end)
                for (int c : Nbr_[size_t(end == 0 ? f : l)]) {
                    int pc = Pos_[size_t(c)];
                    if (pc >= lo && pc <= hi) continue;
                    for (int g : {pc, pc + 1}) {
                        if (g >= lo && g <= hi + 1) continue;
                        TfPt x = g == 0 ? P_.Origin : E(Tour_[size_t(g - 1)]);
                        int y = g < N_ ? Tour_[size_t(g)] : -1;
                        double base = y >= 0 ? Dist(x, S(y)) : 0;
                        double fwd = Dist(x, S(f)) + (y >= 0 ? Dist(E(l), S(y)) : 0) - base - rem;
                        if (fwd < best && Move_Ok(lo, hi, g, false)) {
                            best = fwd;
                            b_lo = lo, b_hi = hi, b_g = g, b_rev = false, b_entry = -1;
                        }
                        if (len > 1 || !Items_[size_t(f)].Closed) {
                            double bwd = Dist(x, E(l)) + (y >= 0 ? Dist(S(f), S(y)) : 0) - base - rem;
                            if (bwd < best && Move_Ok(lo, hi, g, true)) {
                                best = bwd;
                                b_lo = lo, b_hi = hi, b_g = g, b_rev = true, b_entry = -1;
                            }
                        }
                        if (reenter) {
                            const auto& vs = Items_[size_t(f)].Verts;
                            for (int v = 0; v < static_cast<int>(vs.size()); ++v) {
                                double d = Dist(x, vs[size_t(v)]) + (y >= 0 ? Dist(vs[size_t(v)], S(y)) : 0) - base - rem;
                                if (d < best && Move_Ok(lo, hi, g, false)) {
                                    best = d;
                                    b_lo = lo, b_hi = hi, b_g = g, b_rev = false, b_entry = v;
                                }
                            }
                        }
                    }
                }
        }
    if (b_lo < 0) return false;
    Push_Pos(b_lo - 1);
    Push_Pos(b_hi + 1);
    Push_Pos(b_g - 1);
    Push_Pos(b_g);
    int moved_first = Tour_[size_t(b_lo)], moved_last = Tour_[size_t(b_hi)];
    Move(b_lo, b_hi, b_g, b_rev, b_entry);
    Push(moved_first);
    Push(moved_last);
    return true;
}

// A closed object entered at the vertex that shortens the way in and out.
bool TBest_Search::Try_Entry(int a)
{
    if (!Can_Reenter(a)) return false;
    int i = Pos_[size_t(a)];
    TfPt pe = Prev_End(i);
    bool has_next = i + 1 < N_;
    TfPt nx = has_next ? S(Tour_[size_t(i + 1)]) : TfPt{};
    const auto& vs = Items_[size_t(a)].Verts;
    auto cost = [&](int v) { return Dist(pe, vs[size_t(v)]) + (has_next ? Dist(vs[size_t(v)], nx) : 0); };
    int cur = Entry_[size_t(a)], best_v = cur;
    double best = cost(cur) - kEps;
    for (int v = 0; v < static_cast<int>(vs.size()); ++v) {
        double c = cost(v);
        if (c < best) {
            best = c;
            best_v = v;
        }
    }
    if (best_v == cur) return false;
    Entry_[size_t(a)] = best_v;
    Push_Pos(i - 1);
    Push_Pos(i + 1);
    return true;
}

bool TBest_Search::Improve(int a)
{
    return Try_Entry(a) || Try_Reverse(a) || Try_Or_Opt(a);
}

void TBest_Search::Local_Search()
{
    while (!Queue_.empty()) {
        if (Time_Up()) break;
        int a = Queue_.front();
        Queue_.pop_front();
        Queued_[size_t(a)] = 0;
        int k = Pos_[size_t(a)];
        if (k < Lo_ || k > Hi_) continue;
        if (Improve(a)) Push(a);
    }
    for (int x : Queue_) Queued_[size_t(x)] = 0;
    Queue_.clear();
}

// The travel into the positions lo..hi and out of hi into the next one.
double TBest_Search::Window_Cost(int lo, int hi) const
{
    double c = 0;
    for (int k = lo; k <= hi + 1 && k < N_; ++k) c += In_Cost(k);
    return c;
}

// A double bridge inside a short window (A B C D becomes A C B D), repaired
// by the local search within the window and kept only when the window's
// travel got shorter.
bool TBest_Search::Kick(std::mt19937& rng)
{
    int w = std::min(N_, kKick_Window);
    int lo = std::uniform_int_distribution<int>(0, N_ - w)(rng), hi = lo + w - 1;
    std::uniform_int_distribution<int> cut(lo + 1, hi);
    int c[3] = {cut(rng), cut(rng), cut(rng)};
    std::sort(c, c + 3);
    if (c[0] == c[1] || c[1] == c[2]) return false;
    std::vector<int> saved(Tour_.begin() + lo, Tour_.begin() + hi + 1);
    std::vector<int> saved_entry, saved_flip;
    for (int x : saved) {
        saved_entry.push_back(Entry_[size_t(x)]);
        saved_flip.push_back(Flip_[size_t(x)]);
    }
    double before = Window_Cost(lo, hi);
    // B = c0..c1-1 goes behind C = c1..c2-1; objects of B that lie inside
    // objects of C are then sorted back before them.
    std::rotate(Tour_.begin() + c[0], Tour_.begin() + c[1], Tour_.begin() + c[2]);
    for (int k = c[0]; k < c[2]; ++k) Pos_[size_t(Tour_[size_t(k)])] = k;
    Inside_First(c[0], c[2] - 1);
    Lo_ = lo;
    Hi_ = hi;
    for (int k : {c[0] - 1, c[0], c[1] - 1, c[1], c[2] - 1, c[2]}) Push_Pos(k);
    for (int k = c[0]; k < c[2]; k += 4) Push_Pos(k);
    Local_Search();
    Lo_ = 0;
    Hi_ = N_ - 1;
    if (Window_Cost(lo, hi) < before - kEps) return true;
    for (size_t k = 0; k < saved.size(); ++k) {
        int x = saved[k];
        Tour_[size_t(lo) + k] = x;
        Pos_[size_t(x)] = lo + static_cast<int>(k);
        Entry_[size_t(x)] = saved_entry[k];
        Flip_[size_t(x)] = static_cast<char>(saved_flip[k]);
    }
    return false;
}

void TBest_Search::Kicks()
{
    if (N_ < 8) return;
    std::mt19937 rng(P_.Seed);
    // Small pages get a fixed number of rounds (they are cheap); large ones
    // a number that grows with the page.
    long rounds = std::max(static_cast<long>(P_.Kicks_Per_Item * N_), std::min(kMin_Kicks, 40L * N_));
    if (P_.Kicks_Per_Item <= 0) rounds = 0;
    for (long r = 0; r < rounds && !Time_Up(); ++r) Kick(rng);
}

// For the order as it stands, the entry of every closed object and the
// direction of every open one that together give the shortest travel: a
// shortest path through the choices of consecutive objects. Returns true
// when it changed anything.
bool TBest_Search::Best_Entries()
{
    // Choice c of the object at position k: entry vertex, or 0/1 for the
    // direction; Opt_[k] .. Opt_[k+1] index the choices in Cost/Back.
    std::vector<int> first(size_t(N_) + 1, 0);
    auto choices = [&](int x) {
        const TBest_Item& it = Items_[size_t(x)];
        if (it.Fixed) return 1;
        if (!it.Closed) return 2;
        int v = static_cast<int>(it.Verts.size());
        return v <= kMax_DP_Verts ? v : 1;
    };
    for (int k = 0; k < N_; ++k) first[size_t(k) + 1] = first[size_t(k)] + choices(Tour_[size_t(k)]);
    auto pts = [&](int x, int c, TfPt& in, TfPt& out) {
        const TBest_Item& it = Items_[size_t(x)];
        if (it.Fixed) {
            in = it.Verts.front();
            out = it.Verts.back();
        } else if (!it.Closed) {
            in = c ? it.Verts.back() : it.Verts.front();
            out = c ? it.Verts.front() : it.Verts.back();
        } else {
            in = out = it.Verts.size() <= size_t(kMax_DP_Verts) ? it.Verts[size_t(c)] : S(x);
        }
    };
    std::vector<double> cost(size_t(first[size_t(N_)]));
    std::vector<int> back(cost.size(), 0);
    TfPt in, out, pin, pout;
    for (int k = 0; k < N_; ++k) {
        int x = Tour_[size_t(k)];
        for (int c = 0; c < first[size_t(k) + 1] - first[size_t(k)]; ++c) {
            pts(x, c, in, out);
            double best = INFINITY;
            int arg = 0;
            if (k == 0) {
                best = Dist(P_.Origin, in);
            } else {
                int px = Tour_[size_t(k - 1)];
                for (int pc = 0; pc < first[size_t(k)] - first[size_t(k) - 1]; ++pc) {
                    pts(px, pc, pin, pout);
                    double d = cost[size_t(first[size_t(k) - 1] + pc)] + Dist(pout, in);
                    if (d < best) {
                        best = d;
                        arg = pc;
                    }
                }
            }
            cost[size_t(first[size_t(k)] + c)] = best;
            back[size_t(first[size_t(k)] + c)] = arg;
        }
    }
    int c = 0;
    double best = INFINITY;
    for (int j = 0; j < first[size_t(N_)] - first[size_t(N_) - 1]; ++j)
        if (cost[size_t(first[size_t(N_) - 1] + j)] < best) {
            best = cost[size_t(first[size_t(N_) - 1] + j)];
            c = j;
        }
    if (!(best < Window_Cost(0, N_ - 1) - kEps)) return false;
    for (int k = N_ - 1; k >= 0; --k) {
        int x = Tour_[size_t(k)];
        const TBest_Item& it = Items_[size_t(x)];
        int prev_c = back[size_t(first[size_t(k)] + c)];
        if (!it.Fixed) {
            if (!it.Closed) {
                if (Flip_[size_t(x)] != c) Push(x);
                Flip_[size_t(x)] = static_cast<char>(c);
            } else if (it.Verts.size() <= size_t(kMax_DP_Verts)) {
                if (Entry_[size_t(x)] != c) Push(x);
                Entry_[size_t(x)] = c;
            }
        }
        c = prev_c;
    }
    return true;
}

TBest_Result TBest_Search::Run()
{
    TBest_Result res;
    if (N_ == 0) return res;
    Greedy();
    Lo_ = 0;
    Hi_ = N_ - 1;
    if (N_ > 1) {
        Build_Neighbours();
        for (int x : Tour_) Push(x);
        Local_Search();
        for (int round = 0; round < 3 && !Time_Up() && Best_Entries(); ++round) Local_Search();
        Kicks();
        if (!Time_Up() && Best_Entries()) Local_Search();
    }
    res.Order = Tour_;
    res.Reversed.assign(size_t(N_), 0);
    res.Entry.assign(size_t(N_), 0);
    for (int i = 0; i < N_; ++i) {
        const TBest_Item& it = Items_[size_t(i)];
        if (it.Closed && !it.Fixed)
            res.Entry[size_t(i)] = Entry_[size_t(i)];
        else
            res.Reversed[size_t(i)] = Flip_[size_t(i)];
    }
    res.Travel = Window_Cost(0, N_ - 1);
    return res;
}

}  // namespace

TBest_Result Best_Tour(const std::vector<TBest_Item>& items, const std::vector<std::vector<int>>& before,
                       const TBest_Params& params)
{
    TBest_Search search(items, before, params);
    return search.Run();
}

double Best_Travel(const std::vector<TBest_Item>& items, const TBest_Result& r, TfPt origin)
{
    double t = 0;
    TfPt p = origin;
    for (int i : r.Order) {
        const TBest_Item& it = items[size_t(i)];
        TfPt s, e;
        if (it.Closed && !it.Fixed) {
            s = e = it.Verts[size_t(r.Entry[size_t(i)])];
        } else {
            s = r.Reversed[size_t(i)] ? it.Verts.back() : it.Verts.front();
            e = r.Reversed[size_t(i)] ? it.Verts.front() : it.Verts.back();
        }
        t += Dist(p, s);
        p = e;
    }
    return t;
}

double Greedy_Travel(const std::vector<TBest_Item>& items, TfPt origin)
{
    std::vector<char> done(items.size(), 0);
    double t = 0;
    TfPt p = origin;
    for (size_t k = 0; k < items.size(); ++k) {
        double best = INFINITY;
        size_t bi = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (done[i]) continue;
            double d = Dist(p, items[i].Verts.front());
            if (d < best) {
                best = d;
                bi = i;
            }
        }
        done[bi] = 1;
        t += best;
        const TBest_Item& it = items[bi];
        p = it.Closed ? it.Verts.front() : it.Verts.back();
    }
    return t;
}
