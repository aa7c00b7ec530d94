// SPDX-License-Identifier: AGPL-3.0-or-later
// The command line that converts one hot-folder file as the window would:
// the window's settings written as vantrel-cli options. Qt-free, so that a
// test reads them back with the command line's own parser.
#pragma once

#include "core/core_types.h"
#include "core/cut_mode.h"
#include "core/cut_sources.h"
#include "core/cutter_options.h"

#include <string>
#include <vector>

struct THot_Job_Settings {
    TRoute_Style Route = rsRoute_TSPOpt;
    bool Same_Obj = true, Small_Obj = true, Adjust_Start = true, Line = true, Curve = true, Near = true;
    float Small_Obj_Mm = 0.1f, Line_Mm = 0.2f, Curve_Mm = 1.0f, Near_Mm = 5.0f;
    bool Include_Fill = false;
    // The output format list's entry and its curve parameter (the curve
    // resolution or the stitch length, as the entry takes one).
    int Format = 4;
    float Param = 0.01f;
    TCutter_Options Cutter;
    // The command line sets passes, speed and force for all lists at once:
    // where the lists differ, the full cut's go to the worker.
    TCut_Modes Modes;
    // The spot colour names of each kind of cut (Setup's table).
    TSpot_Names Spot_Names;
};

// The options (before "--" and the file) that save into out_dir.
std::vector<std::string> Hot_Worker_Args(const THot_Job_Settings& s, const std::string& out_dir);
