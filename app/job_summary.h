// SPDX-License-Identifier: AGPL-3.0-or-later
// The compact job summary of the status bar: what the cutter will do with
// the page read, worked out from the cut lists in cutting order. Free of
// the widget toolkit.
#pragma once

#include "core/path_core.h"

#include <string>

struct TJob_Summary {
    int Objects = 0;
    double Cut_Mm = 0;     // tool down
    double Travel_Mm = 0;  // tool up, from the registration origin
    double Seconds = 0;    // at the rate the job report uses
};

// The half-cut objects, then the full-cut ones, as they are written.
TJob_Summary Job_Summary(const TPDF_PathCore& core);

// "12 objects, cut 1234 mm, travel 567 mm, ~0:38, <format>".
std::string Job_Summary_Text(const TJob_Summary& s, const std::string& format);
