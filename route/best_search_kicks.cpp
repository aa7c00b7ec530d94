// SPDX-License-Identifier: AGPL-3.0-or-later
// The best route's perturbation rounds (iterated local search): a double
// bridge, repaired by the local search from its seams and undone unless the
// travel got shorter.
#include "route/best_search.h"

#include <algorithm>

namespace best_detail {

// The travel into the positions lo..hi and out of hi into the next one.
double TBest_Search::Window_Cost(int lo, int hi) const
{
    double c = 0;
    for (int k = lo; k <= hi + 1 && k < N_; ++k) c += In_Cost(k);
    return c;
}

void TBest_Search::Log_Span(int lo, int hi)
{
    if (!Journal_ || lo > hi) return;
    Spans_.push_back({lo, hi - lo + 1, Span_Data_.size()});
    Span_Data_.insert(Span_Data_.end(), Tour_.begin() + lo, Tour_.begin() + hi + 1);
}

void TBest_Search::Set_Entry(int x, int v)
{
    if (Journal_) Entry_Log_.push_back({x, Entry_[size_t(x)]});
    Entry_[size_t(x)] = v;
}

void TBest_Search::Toggle_Flip(int x)
{
    if (Journal_) Flip_Log_.push_back({x, Flip_[size_t(x)]});
    Flip_[size_t(x)] ^= 1;
}

// Back to the state the journal started from: the logs undone newest first.
void TBest_Search::Rollback()
{
    for (size_t s = Spans_.size(); s-- > 0;) {
        const TSpan& sp = Spans_[s];
        for (int k = 0; k < sp.Len; ++k) {
            int x = Span_Data_[sp.Off + size_t(k)];
            Tour_[size_t(sp.Lo + k)] = x;
            Pos_[size_t(x)] = sp.Lo + k;
        }
    }
    for (size_t i = Entry_Log_.size(); i-- > 0;) Entry_[size_t(Entry_Log_[i].first)] = Entry_Log_[i].second;
    for (size_t i = Flip_Log_.size(); i-- > 0;) Flip_[size_t(Flip_Log_[i].first)] = static_cast<char>(Flip_Log_[i].second);
}

void TBest_Search::Journal_Start()
{
    Spans_.clear();
    Span_Data_.clear();
    Entry_Log_.clear();
    Flip_Log_.clear();
    Gain_ = 0;
    Journal_ = true;
}

// The travel of the link from the object at position p (the origin before
// the first) into the one at q; nothing after the last.
double TBest_Search::Link(int p, int q) const
{
    if (q >= N_) return 0;
    return Dist(p < 0 ? P_.Origin : E(Tour_[size_t(p)]), S(Tour_[size_t(q)]));
}

// Three cuts for a double bridge: either inside a short stretch of the tour,
// or after objects that lie near each other wherever the tour puts them, so
// that the order of whole groups (clusters) changes too.
bool TBest_Search::Pick_Cuts(std::mt19937& rng, int c[3])
{
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
        int w = std::min(N_, kKick_Window);
        int lo = std::uniform_int_distribution<int>(0, N_ - w)(rng), hi = lo + w - 1;
        std::uniform_int_distribution<int> cut(lo + 1, hi);
        for (int i = 0; i < 3; ++i) c[i] = cut(rng);
    } else {
        int a = std::uniform_int_distribution<int>(0, N_ - 1)(rng);
        const auto& na = Nbr_[size_t(a)];
        if (na.empty()) return false;
        int b = na[size_t(std::uniform_int_distribution<int>(0, static_cast<int>(na.size()) - 1)(rng))];
        const auto& nb = Nbr_[size_t(b)];
        int d = nb[size_t(std::uniform_int_distribution<int>(0, static_cast<int>(nb.size()) - 1)(rng))];
        std::uniform_int_distribution<int> side(0, 1);
        c[0] = Pos_[size_t(a)] + 1;
        c[1] = Pos_[size_t(b)] + side(rng);
        c[2] = Pos_[size_t(d)] + side(rng);
    }
    std::sort(c, c + 3);
    return c[0] >= 1 && c[0] < c[1] && c[1] < c[2] && c[2] <= N_ && c[2] - c[0] <= Max_Shift_;
}

// A C B D from A B C D, B = c0..c1-1 and C = c1..c2-1. Objects of B lying
// inside objects of C are sorted back before them on short stretches; a
// long one with such a pair is left alone. Adds the change to Gain_.
bool TBest_Search::Bridge(const int c[3])
{
    const bool sort_back = Has_Before_ && c[2] - c[0] <= kMax_Group_Len;
    if (Has_Before_ && !sort_back) {
        for (int k = c[0]; k < c[1]; ++k)
            for (int parent : After_[size_t(Tour_[size_t(k)])])
                if (Pos_[size_t(parent)] >= c[1] && Pos_[size_t(parent)] < c[2]) return false;
    }
    double before = sort_back ? Window_Cost(c[0], c[2] - 1) : Link(c[0] - 1, c[0]) + Link(c[1] - 1, c[1]) + Link(c[2] - 1, c[2]);
    double after = sort_back ? 0 : Link(c[0] - 1, c[1]) + Link(c[2] - 1, c[0]) + Link(c[1] - 1, c[2]);
    Log_Span(c[0], c[2] - 1);
    std::rotate(Tour_.begin() + c[0], Tour_.begin() + c[1], Tour_.begin() + c[2]);
    for (int k = c[0]; k < c[2]; ++k) Pos_[size_t(Tour_[size_t(k)])] = k;
    if (sort_back) {
        Inside_First(c[0], c[2] - 1);
        after = Window_Cost(c[0], c[2] - 1);
    }
    Gain_ += after - before;
    return true;
}

bool TBest_Search::Kick(std::mt19937& rng)
{
    int c[3];
    if (!Pick_Cuts(rng, c)) return false;
    Journal_Start();
    bool kept = false;
    if (Bridge(c)) {
        for (int k : {c[0] - 1, c[0], c[1] - 1, c[1], c[2] - 1, c[2]}) Push_Pos(k);
        Local_Search();
        kept = Gain_ < -kEps;
    }
    if (!kept) Rollback();
    Journal_ = false;
    return kept;
}

// Small pages get a fixed number of rounds at least (they are cheap); then
// rounds go on until the search has done the work that fits the time it
// was given on a typical machine, so the clock ends it only on a slow or
// busy one and the tour is otherwise the same from run to run.
void TBest_Search::Kicks()
{
    if (N_ < 8 || P_.Kicks_Per_Item <= 0) return;
    std::mt19937 rng(P_.Seed);
    const long min_rounds = std::max(static_cast<long>(P_.Kicks_Per_Item * N_), std::min(kMin_Kicks, 40L * N_));
    const long max_rounds = std::max(min_rounds, kMax_Kicks_Per_Item * N_);
    for (long r = 0; r < max_rounds && (r < min_rounds || Work_ < Work_Budget_) && !Time_Up(); ++r) Kick(rng);
}

}  // namespace best_detail
