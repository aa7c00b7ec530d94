// SPDX-License-Identifier: AGPL-3.0-or-later
// Joint angles of an object's consecutive lines and curves.
#pragma once

#include "core/path_obj.h"

// For each pair of consecutive lines/curves: the first one's Angle (180 is
// straight on, small a sharp turn, 0 next to a zero-length piece) and
// Angle_Len (the shorter length), from the last piece of the first one and
// the first piece of the second one. The same measure as Obj_Build's.
void Obj_Joint_Angles(TPath_Obj& obj);
