// The piece counts of every curve of an object list, worked out on all
// processors before a writer walks the list: at full fidelity the count
// search is the bulk of a plot file's cost.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_obj.h"

#include <vector>

// TxCurve::Curve_Segments(ratio) of each curve operation walked by arc
// length, in list and operation order; 0 for a curve of one point.
std::vector<int> Curve_Piece_Counts(const TObj_List& objects, double ratio);

// The same counts, and with them the points a writer draws each curve
// through: Curve_Point(1, i / n), i = 0 .. n for n pieces, from the one
// set-up of the curve that found n (none for a curve of one point).
struct TCurve_Pieces {
    std::vector<int> Counts;
    std::vector<std::vector<TdPt>> Pts;
};
TCurve_Pieces Curve_Piece_Points(const TObj_List& objects, double ratio);
// The same for objects [first, end) of the list only: a writer takes the
// list in blocks, so that the points of a whole page are never held at once.
TCurve_Pieces Curve_Piece_Points(const TObj_List& objects, size_t first, size_t end, double ratio);

class TxCurve;
// One curve operation's count, and with pts given its points, set up in
// curve (a scratch the caller keeps, so that a walk over many curves
// allocates nothing): what the functions above give for that curve.
int Curve_Piece_Run(TxCurve& curve, const TPath_Op& op, double ratio, std::vector<TdPt>* pts);
