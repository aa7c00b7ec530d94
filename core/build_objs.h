// The "Build Objs" step and the statistics text of a report: below the
// pipeline, since the route driver measures its lists with them too.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"

// Builds every object at res and measures the list (cut length, travel from
// the registration origin) into report.
void Build_Objs(TPDF_PathCore& core, TObj_List& list, TReport& report, float res);
void Format_Report(const TObj_List& objs, TReport& r);
