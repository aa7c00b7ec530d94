// SPDX-License-Identifier: AGPL-3.0-or-later
// The near-object pass's measure of one operation against another object.
#pragma once

#include "core/path_obj.h"

// Objects above this count are too many for the near and curve passes.
constexpr int kPass_Max_Objs = 1000;

// For a line or curve op: finds other's line or curve whose Mid is nearest
// to op's Mid (the first of equal ones) and lowers op's Near_Dist to the
// smallest distance between the two operations' division points.
void Near_Op(TPath_Op& op, const TPath_Obj& other);
