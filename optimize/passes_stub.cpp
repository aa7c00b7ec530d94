// SPDX-License-Identifier: AGPL-3.0-or-later
// Placeholders until each pass lands in a file of its own; each one that
// lands is removed from here.
#include "optimize/passes.h"

void Build_Layer(TPDF_PathCore&, TObj_List&) {}
void Optimize_Layer(TPDF_PathCore&, TObj_List&) {}
void Optimize_SameObj(TPDF_PathCore&, TObj_List&) {}
void Optimize_SmallObj(TPDF_PathCore&, TObj_List&, float) {}
void Optimize_Line(TPDF_PathCore&, TObj_List&, float) {}
void Optimize_Curve(TPDF_PathCore&, TObj_List&, float) {}
void Optimize_Angle(TPDF_PathCore&, TObj_List&) {}
void Optimize_Near(TPDF_PathCore&, TObj_List&, float) {}
