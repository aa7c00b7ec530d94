// SPDX-License-Identifier: AGPL-3.0-or-later
// Random pages that give the passes work: shared and overlapping edges,
// duplicates within and just beyond the tolerances, nested and equal boxes,
// circles drawn in halves and quarters, tiny objects.
#pragma once

#include "core/path_obj.h"

#include <cstdint>

struct TPage_Plan {
    int Count = 300;
    float Size = 300;          // objects lie in [0, Size] (points)
    bool Odd_Boxes = false;    // some boxes, centres and lengths made infinite, NaN or inverted
};

// Pen holds each object's position at creation, to follow it through moves.
TObj_List Random_Page(std::uint32_t seed, const TPage_Plan& plan);
