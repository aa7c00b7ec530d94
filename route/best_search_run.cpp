// SPDX-License-Identifier: AGPL-3.0-or-later
// The best route's search from start to end: local search, exact choice of
// entries and directions for the order found, perturbation rounds, and the
// exact choice once more for the final order.
#include "route/best_search.h"

#include <algorithm>

namespace best_detail {

TBest_Result TBest_Search::Run()
{
    TBest_Result res;
    if (N_ == 0) return res;
    Greedy();
    Lo_ = 0;
    Hi_ = N_ - 1;
    if (N_ > 1) {
        Build_Neighbours();
        if (N_ <= kMax_Quadrant_Items) Add_Quadrant_Neighbours();
        for (int x : Tour_) Push(x);
        Local_Search();
        for (int round = 0; round < 3 && !Time_Up() && Best_Entries(); ++round) Local_Search();
        Kicks();
        // The last moves may leave an entry that the order no longer
        // favours: the exact choice has the last word.
        for (int round = 0; round < 3 && Best_Entries(); ++round) Local_Search();
        Best_Entries();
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
    res.Cut_Short = Stopped_;
    return res;
}

}  // namespace best_detail
