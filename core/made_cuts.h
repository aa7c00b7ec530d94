// Cut lines and marks made for artwork that comes without them: a contour
// around the art read as the half cut, a weeding box and lines around the
// cut objects, and registration marks for a page that has none. All off by
// default, when a page converts exactly as its layers say.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/added_marks.h"
#include "core/contour_settings.h"
#include "core/weed_settings.h"

#include <string>
#include <vector>

struct TMade_Cuts {
    // The half cut is the contour of the art instead of a layer's paths.
    bool Contour = false;
    TContour_Settings Contour_Set;
    // The layers whose content is art: only these when any are named,
    // else every layer but the marks, the cut layers and the QR code; the
    // skipped ones never.
    std::vector<std::string> Art_Layers, Art_Skip;

    bool Weed = false;
    TWeed_Settings Weed_Set;

    // Marks are added only to a page without any of its own.
    bool Add_Marks = false;
    TAdded_Mark_Settings Marks;

    bool Any() const { return Contour || Weed || Add_Marks; }
};

// What making them left: why one asked for could not be made, and the
// figures the result reports.
struct TMade_Result {
    // One line, "" when everything asked for was made. The page is then
    // not to be saved: a job without its contour or marks cuts wrong.
    std::string Error;
    // The contour's figures (see TContour_Count).
    int Outlines = 0, Holes = 0, Small_Dropped = 0, Holes_Left = 0;
    bool Weed_Box = false;
    int Weed_Lines = 0;
    bool Marks_Added = false;
};
