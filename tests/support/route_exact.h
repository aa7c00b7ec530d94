// The shortest cutting tour of a small page, found exactly: the reference
// the best route's travel is measured against.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "route/best_tour.h"

#include <optional>
#include <vector>

// The dynamic programme's table may hold this many travels at most (each
// state a set of cut objects, the last of them and its entry or direction):
// 64 MB of doubles.
constexpr size_t kExact_Max_States = size_t(1) << 23;
constexpr int kExact_Max_Items = 20;

// The tour of least travel from origin over every order that cuts each
// object's Before list first, every entry vertex of the closed objects and
// both directions of the open ones (fixed objects as drawn), the travel
// measured as Best_Travel measures it. nullopt when the page has more than
// kExact_Max_Items objects or needs more than kExact_Max_States states, or
// when its Before lists admit no order.
std::optional<TBest_Result> Exact_Tour(const std::vector<TBest_Item>& items,
                                       const std::vector<std::vector<int>>& before, TfPt origin);
