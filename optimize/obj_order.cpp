// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/obj_order.h"

namespace {

// Room between neighbouring labels after a relabelling: 32 insertions into
// one gap before the next relabelling, and room for 2^28 entries plus as many
// appends.
constexpr std::uint64_t kGap = std::uint64_t{1} << 32;

}  // namespace

TObj_Order::TObj_Order(int n) : Next_(size_t(n)), Prev_(size_t(n)), Label_(size_t(n))
{
    for (int i = 0; i < n; ++i) {
        Next_[size_t(i)] = i + 1 < n ? i + 1 : -1;
        Prev_[size_t(i)] = i - 1;
    }
    Head_ = n > 0 ? 0 : -1;
    Tail_ = n - 1;
    Relabel();
}

void TObj_Order::Relabel()
{
    // Starting at kGap rather than 0 leaves room to insert before the head, whose lower bound is
    // 0.
    std::uint64_t label = kGap;
    for (int id = Head_; id >= 0; id = Next_[size_t(id)]) {
        Label_[size_t(id)] = label;
        label += kGap;
    }
}

// The label of id is left stale, so both callers must link id again and give it a new label before
// Before is asked about it.
void TObj_Order::Unlink(int id)
{
    int p = Prev_[size_t(id)], n = Next_[size_t(id)];
    (p >= 0 ? Next_[size_t(p)] : Head_) = n;
    (n >= 0 ? Prev_[size_t(n)] : Tail_) = p;
    Next_[size_t(id)] = Prev_[size_t(id)] = -1;
}

void TObj_Order::Move_Before(int id, int at)
{
    // Without this, id would be linked to itself and walks over Next_ would not end.
    if (id == at) return;
    Unlink(id);
    // Read only after Unlink, which changes this link when id already stood directly before at.
    int p = Prev_[size_t(at)];
    Prev_[size_t(id)] = p;
    Next_[size_t(id)] = at;
    Prev_[size_t(at)] = id;
    (p >= 0 ? Next_[size_t(p)] : Head_) = id;
    std::uint64_t lo = p >= 0 ? Label_[size_t(p)] : 0, hi = Label_[size_t(at)];
    // No whole number fits between labels such as 4 and 5; id is already linked, so Relabel labels
    // it too.
    if (hi - lo < 2) {
        Relabel();
        return;
    }
    // Between labels 100 and 200 id gets 150; halving the difference avoids overflow of the sum.
    Label_[size_t(id)] = lo + (hi - lo) / 2;
}

void TObj_Order::Move_Last(int id)
{
    if (id == Tail_) return;
    Unlink(id);
    Prev_[size_t(id)] = Tail_;
    Next_[size_t(id)] = -1;
    (Tail_ >= 0 ? Next_[size_t(Tail_)] : Head_) = id;
    std::uint64_t last = Tail_ >= 0 ? Label_[size_t(Tail_)] : 0;
    Tail_ = id;
    // Adding kGap here would wrap around and sort the new tail before the others.
    if (last > ~std::uint64_t{0} - kGap) {
        Relabel();
        return;
    }
    Label_[size_t(id)] = last + kGap;
}

std::vector<int> TObj_Order::Ids() const
{
    std::vector<int> ids;
    ids.reserve(Next_.size());
    for (int id = Head_; id >= 0; id = Next_[size_t(id)]) ids.push_back(id);
    return ids;
}
