// The paths a cutting machine is given when overcut or drag-knife
// compensation is set: copies of the objects, the lists of the core left as
// they are.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cutter_options.h"
#include "core/path_obj.h"

// A closed object cut on past its start by length (points), following its
// own first lines and curves; an open object, or length 0, as it is.
std::unique_ptr<TPath_Obj> Overcut_Obj(const TPath_Obj& obj, float length);

// The holder path of a drag knife whose tip trails it by offset (points):
// every cut run becomes a move and straight lines; each segment is extended
// by the offset, a corner turning by more than angle_deg gets a swivel arc
// about the corner, and each run starts with a swivel arc about its start
// from blade_dir (the direction the blade last cut in, updated here) to the
// run's first direction. Parts that are not cut (covered lines) end a run.
std::unique_ptr<TPath_Obj> Blade_Offset_Obj(const TPath_Obj& obj, float offset, float angle_deg, TfPt& blade_dir);

// The holder points of one run of tip points, as Blade_Offset_Obj writes
// them (first point the one the tool goes down at).
TfPt_ArrayD Blade_Offset_Run(const TfPt_ArrayD& tip, float offset, float angle_deg, TfPt& blade_dir);

// Both of the above as the options ask, for a whole list; blade_dir carries
// on from list to list.
TObj_List Cutter_Objs(const TObj_List& list, const TCutter_Options& opt, TfPt& blade_dir);

// Length (points) the tool cuts through for the objects of list: drawn
// lines and curves that are not wholly covered.
double Cut_Length(const TObj_List& list);
