// SPDX-License-Identifier: AGPL-3.0-or-later
// The moves of the best route's local search: 2-opt with path reversal,
// group reversal, Or-opt with entry re-pick, entry re-pick alone.
#include "route/best_search.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace best_detail {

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
    Log_Span(lo, hi);
    std::reverse(Tour_.begin() + lo, Tour_.begin() + hi + 1);
    for (int k = lo; k <= hi; ++k) {
        int x = Tour_[size_t(k)];
        Pos_[size_t(x)] = k;
        if (!(Items_[size_t(x)].Closed)) Toggle_Flip(x);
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
    Gain_ += best;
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
    Log_Span(lo, hi);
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
    const double after = Window_Cost(lo, hi);
    if (after < before - kEps) {
        Gain_ += after - before;
        Push_Pos(lo - 1);
        Push_Pos(lo);
        Push_Pos(hi);
        Push_Pos(hi + 1);
        return true;
    }
    Log_Span(lo, hi);
    for (int k = lo; k <= hi; ++k) {
        int x = saved[size_t(k - lo)];
        Tour_[size_t(k)] = x;
        Pos_[size_t(x)] = k;
        if (!Items_[size_t(x)].Closed) Toggle_Flip(x);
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
    Log_Span(std::min(lo, g), std::max(hi, g - 1));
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
    if (entry >= 0) Set_Entry(Tour_[size_t(lo)], entry);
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
    Gain_ += best;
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
    Gain_ += best - cost(cur);
    Set_Entry(a, best_v);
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
        ++Work_;
        if (Improve(a)) Push(a);
    }
    for (int x : Queue_) Queued_[size_t(x)] = 0;
    Queue_.clear();
}

}  // namespace best_detail
