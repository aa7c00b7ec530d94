// While a plotter job is rendered, the core's lists are swapped for their
// cutter paths (overcut, blade offset) and put back afterwards, so every
// writer sees the paths the machine should cut without knowing about them.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"
#include "output/out_format.h"

// Whether format takes the cutter paths: the plotter languages of cutting
// machines, not the stitch file, the MPF body or the PDF.
bool Takes_Cutter_Paths(TOut_Format format);

class TCutter_Lists {
public:
    // Swaps in the cutter paths when the core's settings ask for them and
    // format takes them, and reports the settings and cut lengths.
    TCutter_Lists(TPDF_PathCore& core, TOut_Format format);
    ~TCutter_Lists();
    TCutter_Lists(const TCutter_Lists&) = delete;
    TCutter_Lists& operator=(const TCutter_Lists&) = delete;

private:
    TPDF_PathCore& Core_;
    bool Swapped_ = false;
    TObj_List Regs_, ObjHs_, ObjFs_;
};

// The log line of a pen table or nearest-pen setting that differs from the
// defaults ("" when neither does), e.g. "  Pens : 3 #FF0000, Nearest Pen".
std::string Pen_Settings_Text(const TCutter_Options& opt);

// The log line of the cutter settings that change a job ("" when none
// does), e.g. "  Cutter : Overcut 1.000mm".
std::string Cutter_Settings_Text(const TCutter_Options& opt);
