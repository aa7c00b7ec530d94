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

}  // namespace best_detail
