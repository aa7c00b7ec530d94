// The processing pipeline every list read from a page goes through:
// script to objects, pre-processing, measuring, routing, passes, summary.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/build_objs.h"
#include "core/path_core.h"
#include "route/route_params.h"

void Run_Pipeline(TPDF_PathCore& core, TObj_List& list, float res, const TStrings& lines);
// The same for script lines the caller no longer needs: they are freed as
// soon as the objects are read from them, before the objects are measured,
// so that a large page never holds its script and its flattened points at
// once.
void Run_Pipeline(TPDF_PathCore& core, TObj_List& list, float res, TStrings&& lines);
// What the route step gets: the route settings, the registration origin
// and the page size. The route step sees nothing else.
TRoute_Params Route_Params_Of(const TConv_Settings& settings, const TPage_Result& page);

void Pre_Process(TPDF_PathCore& core, TObj_List& list);
void Adjust_StartPt(TPDF_PathCore& core, TObj_List& list);
void Regs_From_Objs(TPDF_PathCore& core, TObj_List& objs, TObj_List& regs);
