// The HP-GL writer of merged point runs (format 7): every object is one
// pen-up move to its start and one pen-down instruction carrying its whole
// thinned run of points; curves are cut into pieces by arc length. The
// vertical axis points up: the written Y is the negated page y.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "output/plot_frame.h"

#include <string>
#include <vector>

struct TTarvex_Options {
    float Page_W = 0, Page_H = 0;  // carried for the caller; the writer ignores them
    float Dpi = 1016;
    std::string Header;            // first line of every call, followed by ";"
    TfRect Ref_Box;                // only Bottom is used, for the vertical flip
    double Curve_Fidelity = 0;     // percent, 50..100
    double Min_Dist = 0;           // plotter units; closer points are dropped
    std::uint8_t Num_Format = 0;   // 0 rounded integers, 1 "%1.1f"
};

// All zero but Dpi 1016 and an empty header.
TTarvex_Options Tarvex_Options_Default();

// The point run of the object being written, in plotter units.
class TObj_Pts {
public:
    void ObjPts_Add(TfPt p, double min_dist);
    int ObjPts_Count() const { return static_cast<int>(Pts_.size()); }
    // Null outside 0..count - 1.
    const TfPt* ObjPts_Get(int i) const;
    // Douglas-Peucker at tol; runs of 2 points or fewer stay as they are.
    void ObjPts_Simplify(double tol);
    void ObjPts_Clear() { Pts_.clear(); }

private:
    TfPt_ArrayD Pts_;
};

// The lines of one object before they go to the output.
struct TOPlt {
    TStrings Lines;
    std::string Last_Cmd;

    void OPlt_Reset();
    // Starts a new instruction line, or extends the last one when cmd
    // repeats the last command word.
    void OPlt_Cmd(const std::string& cmd, const std::string& args);
    // Writes the thinned run as one "PD" line and empties it.
    void OPlt_Flush(TObj_Pts& run, std::uint8_t num_format);
    // Appends the non-empty lines, each ended by ";", and clears Lines.
    void OPlt_Copy(TStrings& out);
};

// Appends the lines of one object list.
void Write_PLT_Tarvex(const TObj_List& objects, TStrings& lines, const TTarvex_Options& options);

// The order in which the merged-run PLT writes a list of marks: for exactly
// four marks around their mean centre, right-bottom, left-bottom, left-top,
// right-top; any other list, or four marks that do not take one quadrant
// each, in its own order. Indexes into marks.
std::vector<size_t> Merged_Mark_Order(const TObj_List& marks);

// Puts list into order (indexes into list, as Merged_Mark_Order gives).
void Apply_Mark_Order(TObj_List& list, const std::vector<size_t>& order);
