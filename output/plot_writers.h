// The line-oriented plotter writers: GP-GL, the MPF body, DMPL, plain PLT
// and the drawing commands of a TSF laser job. Each appends the command
// lines of one object list, in list order, and never clears the list.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/units.h"
#include "output/plot_frame.h"

// GP-GL: vertical then horizontal unit coordinates from the mark origin,
// "%4.4f", curves as "BZ0"/"BZ1" commands.
void Write_GPGL(const TPlot_Frame& frame, const TObj_List& objects, TStrings& lines, TPlot_Unit unit);

// MPF body: like GP-GL, but horizontal first and from the page corner.
void Write_MPF_Body(const TPlot_Frame& frame, const TObj_List& objects, TStrings& lines, TPlot_Unit unit);

// DMPL: "P0"/"P6" pen line for the half-cut/full-cut list (none for
// another), "U "/"D " commands, integer or "%4.1f" by the frame's number
// format, curves re-sampled into one line each. curve_res in mm.
void Write_DMPL(const TPlot_Frame& frame, const TObj_List& objects, TList_Role role, TStrings& lines,
                float curve_res, TPlot_Unit unit);

// Plain PLT: "U "/"D " commands in integers, curves from their flattened
// points, every Trunc(curve_param / 0.2)-th one. curve_param in mm.
void Write_PLT_UD(const TPlot_Frame& frame, const TObj_List& objects, TStrings& lines, float curve_param,
                  TPlot_Unit unit);

// TSF drawing commands: red objects in a first pass, objects with green of
// 128 or more in a second, each object one family group.
void Write_TSF(const TPlot_Frame& frame, const TObj_List& objects, TStrings& lines, TPlot_Unit unit);
