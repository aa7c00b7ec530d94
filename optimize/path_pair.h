// SPDX-License-Identifier: AGPL-3.0-or-later
// The registry of unordered index pairs that the near and curve passes use
// so that each pair of neighbouring objects is examined only once.
#pragma once

#include <cstdint>
#include <unordered_set>

class TPath_Pair {
public:
    // True, and (a, b) is registered, when neither (a, b) nor (b, a) is
    // registered yet; false, registering nothing, otherwise.
    bool Pair_New(int a, int b);
    int Pair_Count() const { return static_cast<int>(Keys_.size()); }
    void Pair_Clear() { Keys_.clear(); }

private:
    // Ordered pairs packed into one key: a hash look-up per question keeps
    // the passes linear in the number of neighbour pairs.
    static std::uint64_t Key(int a, int b)
    {
        return (std::uint64_t{static_cast<std::uint32_t>(a)} << 32) | static_cast<std::uint32_t>(b);
    }
    std::unordered_set<std::uint64_t> Keys_;
};
