// The cutter paths (overcut, blade offset) of the lists a plotter job
// writes, made as copies and handed to the writer in place of the lists,
// so every writer sees the paths the machine should cut without knowing
// about them.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/cutter_options.h"
#include "core/path_obj.h"
#include "output/cut_sequence.h"
#include "output/out_format.h"

#include <string>

// Whether format takes the cutter paths: the plotter languages of cutting
// machines, not the stitch file, the MPF body or the PDF.
bool Takes_Cutter_Paths(TOut_Format format);

struct TCutter_Lists {
    TObj_List Regs;
    std::vector<TObj_List> Cuts;  // one per entry of the sequence
};

// The cutter paths of the marks and the cut lists as opt asks (the blade
// carries its direction from each object to the next, through all lists in
// cutting order). Appends to log the settings line and the cut length with
// its change.
TCutter_Lists Make_Cutter_Lists(const TObj_List& regs, const TCut_Sequence& cuts, const TCutter_Options& opt,
                                TStrings& log);

// The log line of a pen table or nearest-pen setting that differs from the
// defaults ("" when neither does), e.g. "  Pens : 3 #FF0000, Nearest Pen".
std::string Pen_Settings_Text(const TCutter_Options& opt);

// The log line of the cutter settings that change a job ("" when none
// does), e.g. "  Cutter : Overcut 1.000mm".
std::string Cutter_Settings_Text(const TCutter_Options& opt);
