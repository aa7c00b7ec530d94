// SPDX-License-Identifier: AGPL-3.0-or-later
// Helpers of the layer passes (nesting of closed objects, cutting order of
// enclosed objects).
#pragma once

#include "core/path_obj.h"
#include "optimize/id_list.h"

// Fills ids with the indices (ascending, i excluded) of the objects whose box
// lies inside object i's box, borders included. Looks at every object.
void Find_Inside(const TObj_List& list, int i, TID_List& ids);
// Takes the entry at from out of the list and inserts it at to; nothing
// happens unless both are at most the last index and to >= 0.
void Move_Obj(TObj_List& list, int from, int to);
