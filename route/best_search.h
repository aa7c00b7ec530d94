// The search behind Best_Tour, shared by its sources: the tour as an array
// of positions, each object's entry or direction, the neighbour lists and
// the moves that shorten the travel under the inside-first order.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "route/best_anchor_grid.h"
#include "route/best_tour.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace best_detail {

inline double Dist(TfPt a, TfPt b)
{
    double dx = double(a.X) - b.X, dy = double(a.Y) - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// Changes below this many points are rounding noise, not improvements.
constexpr double kEps = 1e-6;
// Neighbours kept per object.
constexpr int kNeighbours = 10;
// Neighbours added per quadrant around each object, and how many rings of
// the grid their search looks through at most.
constexpr int kPer_Quadrant = 2;
constexpr int kQuadrant_Rings = 6;
// Above this many objects the quadrant neighbours are left out: the first
// local optimum takes all the time there is.
constexpr int kMax_Quadrant_Items = 50000;
// Vertices of a closed object offered to the nearest searches; the entry
// re-pick still looks at all of them.
constexpr int kMax_Anchor_Verts = 16;
// Vertices of a closed object the neighbour search starts from.
constexpr int kMax_Nbr_Verts = 8;
// Vertices a move may try as a new entry while it places a closed object;
// the shortest-path choice of entries takes all of them afterwards.
constexpr int kMax_Move_Verts = 64;
// Positions the short-stretch perturbation mixes.
constexpr int kKick_Window = 40;
// Longest stretch an Or-opt move carries: a nest of rings must fit.
constexpr int kMax_Or_Len = 8;
// Longest stretch turned group by group.
constexpr int kMax_Group_Len = 100;
// Perturbation rounds every page of up to 200 objects gets in full.
constexpr long kMin_Kicks = 8000;
// Rounds per object at most, so that a tiny page ends early.
constexpr long kMax_Kicks_Per_Item = 1000;
// Moves tried (Improve calls) per second of search on a typical machine,
// counted low so that the rounds end before the clock.
constexpr double kWork_Per_S = 3.5e5;

std::vector<TBest_Anchor> Make_Anchors(const std::vector<TBest_Item>& items, int max_verts);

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
    void Add_Quadrant_Neighbours();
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
    void Choice_Pts(int x, int c, TfPt& in, TfPt& out) const;
    int Choice_Count(int x) const;
    void Relax_Layer(int p_first, int p_count, int first, int count);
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
    bool Pick_Cuts(std::mt19937& rng, int c[3]);
    bool Bridge(const int c[3]);
    double Link(int p, int q) const;
    // The journal of a perturbation round: what the tour held before each
    // change, so that a round that does not pay is undone.
    void Journal_Start();
    void Log_Span(int lo, int hi);
    void Set_Entry(int x, int v);
    void Toggle_Flip(int x);
    void Rollback();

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
    bool Has_Before_ = false;
    // Moves tried so far, and how many the time given allows.
    long Work_ = 0;
    double Work_Budget_ = 0;
    // The travel change since the journal started.
    double Gain_ = 0;
    struct TSpan {
        int Lo, Len;
        size_t Off;
    };
    bool Journal_ = false;
    std::vector<TSpan> Spans_;
    std::vector<int> Span_Data_;
    std::vector<std::pair<int, int>> Entry_Log_, Flip_Log_;
    // Scratch of Best_Entries: per choice of every position.
    std::vector<TfPt> Dp_In_, Dp_Out_;
    std::vector<double> Dp_Cost_, Dp_Key_;
    std::vector<int> Dp_Back_, Dp_Order_;
};

}  // namespace best_detail
