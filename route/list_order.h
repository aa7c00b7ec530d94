// Rewrites the order of an object list from a permutation of its indices.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_obj.h"

#include <vector>

// Position k of list receives the object that stood at index ids[k].
// Returns false and leaves list untouched when ids is not a permutation of
// 0 .. size-1: a router bug must never drop or double an owned object.
bool Apply_Order(TObj_List& list, const std::vector<int>& ids);
