// The "Build Objs" step and the statistics text of a report: below the
// pipeline, since the route driver measures its lists with them too.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/log_sink.h"
#include "core/path_obj.h"

#include <cstdint>

// Whether Build_Objs builds every object, or keeps those last built at the
// same resolution (for a caller that knows it changed none of them since).
enum TBuild_Kind : std::uint8_t { bkBuild_All, bkKeep_Built };

// Builds every object at res and measures the list (cut length, travel from
// the registration origin) into report.
void Build_Objs(TPDF_PathCore& core, TObj_List& list, TReport& report, float res,
                TBuild_Kind kind = bkBuild_All);
// The same from origin, reporting its time to log: for the steps that get
// values instead of the core.
void Build_Objs(const TLog_Sink& log, TObj_List& list, TReport& report, float res, TfPt origin,
                TBuild_Kind kind = bkBuild_All);
void Format_Report(const TObj_List& objs, TReport& r);
