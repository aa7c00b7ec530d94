// The optimization passes the pipeline runs on one object list, in the
// order the pipeline calls them. Thresholds are in millimetres.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"

void Build_Layer(TPDF_PathCore& core, TObj_List& list);
void Optimize_Layer(TPDF_PathCore& core, TObj_List& list);
void Optimize_SameObj(TPDF_PathCore& core, TObj_List& list);
void Optimize_SmallObj(TPDF_PathCore& core, TObj_List& list, float small_mm);
void Optimize_Line(TPDF_PathCore& core, TObj_List& list, float line_mm);
void Optimize_Curve(TPDF_PathCore& core, TObj_List& list, float curve_mm);
void Optimize_Angle(TPDF_PathCore& core, TObj_List& list);
void Optimize_Near(TPDF_PathCore& core, TObj_List& list, float near_mm);
