// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/path_pair.h"

bool TPath_Pair::Pair_New(int a, int b)
{
    // Key(1, 2) and Key(2, 1) differ, so the reversed pair needs its own look-up.
    if (Keys_.count(Key(b, a)) != 0) return false;
    return Keys_.insert(Key(a, b)).second;
}
