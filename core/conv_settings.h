// The settings that steer one conversion, as a value: the route, the passes
// and their thresholds, the layers read, the warning limits the view marks,
// the number format and the cutter options of the files written. The
// window, the command line and the benchmarks all start from the one table
// of defaults below.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/cut_mode.h"
#include "core/cut_sources.h"
#include "core/cutter_options.h"
#include "core/made_cuts.h"

#include <string>

// The member initializers are the defaults: the values the window's fields
// and lists show at start-up, which are also the command line's.
struct TConv_Settings {
    TCoreOptions Options{coOpti_Route, coOpti_SameObj, coOpti_SmallObj, coOpti_AdjStartPt, coOpti_Line,
                         coOpti_Curve, coOpti_Angle,   coOpti_Near,     coRender_Show_iObj};
    TRenderOptions Renders{roRegMark, roHalfCut, roFullCut};
    TRoute_Style Opti_Route_Style = rsRoute_TSPOpt;
    TRoute_Level Opti_Route_Level = rlHigh;
    // Seconds the best route may search before it keeps the best tour so far.
    float Opti_Route_Time = 2;
    // Pass thresholds in mm.
    float Opti_SmallObj = 0.1f, Opti_Line = 0.2f, Opti_Curve = 1, Opti_Near = 5;
    TNum_Format Save_Num_Format = nfInteger;
    // Overcut, blade offset, pens and the send device of plotter jobs.
    TCutter_Options Cutter;
    // How each cut list is cut (knife, perforation, crease, pen), passes,
    // speed and force, and the perforation pattern.
    TCut_Modes Cut_Modes;
    // The layers read as half cut and full cut; without a name of the
    // user's, the automatic choice looks for the half-cut one first.
    std::string Layer_HalfCut = "KissCut";
    std::string Layer_FlexCut = "FlexCut";
    // The sources of the perforation and crease lists (a layer, or
    // "spot:NAME"); empty, the spot colour the table names for them, if the
    // page has one. Pages without such a colour have neither list.
    std::string Layer_PerfCut, Layer_Crease;
    // The spot colour names each kind of cut is known by.
    TSpot_Names Spot_Names;
    // What the view marks: corners sharper than Warn_Angle degrees between
    // lines of Warn_Angle_Len mm or more, objects nearer than Warn_Near mm.
    float Warn_Angle = 35, Warn_Angle_Len = 5, Warn_Near = 2;
    // The contour, weeding and marks made for artwork without cut lines.
    TMade_Cuts Made;
};

// The settings the window stores in its core when it opens, before the
// first load copies its fields over them. They differ from the defaults on
// purpose in three values only: the plain TSP route until the route list
// is read, small objects up to 2 mm, and no angle warning short of 160
// degrees. Nothing is converted with them as long as a load reads the
// fields first; they stay as the window has always started.
TConv_Settings Window_Startup_Settings();

// The settings of a core just created, which nothing has set up: the plain
// TSP route, and the cut-sorting flag instead of the near-objects pass.
// Tests and tools that build a core of their own start from these.
TConv_Settings Core_Creation_Settings();
