// The route step: orders a list of cut objects for tool travel.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"

void Optimize_Route(TPDF_PathCore& core, TObj_List& list, TRoute_Style style, TRoute_Level level);
