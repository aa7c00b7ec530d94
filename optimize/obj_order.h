// SPDX-License-Identifier: AGPL-3.0-or-later
// A list order that the layer pass rearranges entry by entry: a linked list
// over the original indices with order labels, so that moving an entry and
// asking which of two entries comes first take constant time (amortized)
// where a list of pointers would shift all entries behind the move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TObj_Order {
public:
    explicit TObj_Order(int n);
    int Head() const { return Head_; }
    // -1 past either end.
    int Next(int id) const { return Next_[size_t(id)]; }
    int Prev(int id) const { return Prev_[size_t(id)]; }
    bool Before(int a, int b) const { return Label_[size_t(a)] < Label_[size_t(b)]; }
    // Moves id so that it stands directly before at.
    void Move_Before(int id, int at);
    // Moves id to the end.
    void Move_Last(int id);
    // The ids in list order.
    std::vector<int> Ids() const;

private:
    void Unlink(int id);
    void Relabel();

    std::vector<int> Next_, Prev_;
    std::vector<std::uint64_t> Label_;
    int Head_ = -1, Tail_ = -1;
};
