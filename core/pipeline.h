// The processing pipeline every list read from a page goes through:
// script to objects, pre-processing, measuring, routing, passes, summary.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/build_objs.h"
#include "core/path_core.h"

void Run_Pipeline(TPDF_PathCore& core, TObj_List& list, float res, const TStrings& lines);
void Pre_Process(TPDF_PathCore& core, TObj_List& list);
void Adjust_StartPt(TPDF_PathCore& core, TObj_List& list);
void Regs_From_Objs(TPDF_PathCore& core, TObj_List& objs, TObj_List& regs);
