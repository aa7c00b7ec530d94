// SPDX-License-Identifier: AGPL-3.0-or-later
// The duplicate test of the same-object pass.
#pragma once

#include "core/path_obj.h"

// Q repeats P: the same operation count, cut lengths and centres within
// 0.01 point, and for a single segment (two operations) start near start and
// end near end within 0.2 mm. Every object repeats itself.
bool Same_Obj(const TPath_Obj& p, const TPath_Obj& q);
