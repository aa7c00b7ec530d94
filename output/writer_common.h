// Small pieces the plotter writers share: number texts, curve points and the
// handling of lines whose middle part is covered by a neighbour.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/path_obj.h"
#include "core/units.h"
#include "optimize/curve_toolkit.h"

#include <string>

// A plotter coordinate as an integer: nearest, halves to even, in decimal.
std::string Int_Text(double v);
// The same appended to out.
void Append_Int_Text(std::string& out, double v);

// The four points of a curve operation taken to double.
TdPt4 Op_Curve_Pts(const TPath_Op& op);

// The curve of op at t, rounded back to the page's single precision.
TfPt Op_Curve_Point(const TdPt4& P, double t);

// True for a line whose covered part lies between Mark_A and Mark_B only.
inline bool Partly_Covered(const TPath_Op& op)
{
    return Partly_Covered_Mark(op.Line_Mark);
}

#include <functional>

// The walk of GP-GL and the MPF body, which differ only in how a point is
// written (P appends it to its line): "M" for moves, "D" for every line (covered or not) and
// "BZ1"/"BZ0" curves, "BZ1" when the curve starts where the previous
// operation ended (the current point starts at (0, 0) for each call).
void Write_BZ_Walk(const TObj_List& objects, TStrings& lines, const std::function<void(std::string&, TfPt)>& P);

// A line in the "U "/"D " languages (DMPL, plain PLT): a plain or wholly
// covered line is cut whole; for a partly covered one the tool goes up over
// the covered end part (Split_Covered_Line). Q writes one point.
void Write_UD_Line(const TPath_Op& op, TStrings& lines, const std::function<std::string(TfPt)>& Q);
// The point text of the "U "/"D " languages: "Y,X " of p from the origin o
// in plot units, whole units, or one decimal in a field of 4 when as_float.
std::string UD_Point_Text(TfPt p, TfPt o, TPlot_Unit unit, bool as_float = false);
// The pen-up/pen-down walk over every operation of the objects: moves as
// "U", lines through Write_UD_Line, curves through the writer's own curve.
void Write_UD_Objs(const TObj_List& objects, TStrings& lines, const std::function<std::string(TfPt)>& Q,
                   const std::function<void(const TPath_Op&)>& curve);
