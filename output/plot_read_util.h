// SPDX-License-Identifier: AGPL-3.0-or-later
// Pieces shared by the plot file readers: text helpers, number fields and
// the walk every reader makes (current object, limits, final steps).
#pragma once

#include "core/time_lap.h"
#include "output/plot_read.h"

#include <memory>
#include <string>
#include <string_view>

// Without the blanks and control characters at both ends.
std::string_view Plot_Trim(std::string_view s);
std::string Plot_Upper(std::string_view s);

// A decimal number field (blanks around it allowed, optional sign,
// fraction and exponent). False for anything else, for NaN and infinity,
// and beyond +-Plot_Max_Value.
bool Plot_Number(std::string_view field, float& v);

// An integer as the pen command gives it: a leading "+" is dropped, a
// leading "$" reads hexadecimal; 0 when it is not an integer.
int Plot_Int(std::string_view text);

// Round half to even of (count + 1) / 2 and the like.
int Plot_Round_Half(int twice);

// One reader call: empties list, builds objects with the core's building
// operations and finishes with the conversion to page points and the
// measuring step.
class TPlot_Walk {
public:
    TPlot_Walk(TPDF_PathCore& core, TObj_List& list, const TPlot_Source* src);

    TPDF_PathCore& Core;
    TfPt Cur;  // current point, file units

    TPath_Obj* Obj() const { return Obj_.get(); }
    // Line numbers for messages from now on (a reader that re-cuts its lines).
    void Use_Source(const TPlot_Source* src) { Src_ = src; }
    // Splits the current object (if any) into the list and starts a new one.
    void New_Obj(int pen = 0);
    // Splits the current object into the list and drops it.
    void Flush();

    // False, after a message, when one more drawing command would pass
    // Plot_Max_Ops; the caller stops reading. index: line index.
    bool Take_Op(std::size_t index);
    // Message for a field that is not a number; the caller stops reading.
    void Bad_Number(std::size_t index, const std::string& field);

    // What to do with line index after parse(line, tkn): use the command,
    // skip a line that holds none, or stop at a field that is not a number
    // (already reported).
    enum TLine_Verdict { lvUse, lvSkip, lvStop };
    template <class TTkn>
    TLine_Verdict Parse_Line(bool (*parse)(const std::string&, TTkn&), const std::string& line, std::size_t index,
                             TTkn& tkn)
    {
        if (parse(line, tkn))
            return lvUse;
        if (tkn.Bad_Number.empty())
            return lvSkip;
        Bad_Number(index, tkn.Bad_Number);
        return lvStop;
    }

    // Lines to the points (xy[2k], xy[2k + 1]), k < pairs, at curve
    // resolution res. False when the command limit stopped the reading.
    bool Line_Pairs(std::size_t index, const float* xy, std::size_t pairs, float res);

    // Last object to the list, page points, measuring, time message.
    void Finish(TPlot_Unit unit, int mode);

private:
    TObj_List& List_;
    const TPlot_Source* Src_;
    std::unique_ptr<TPath_Obj> Obj_;
    std::size_t Ops_ = 0;
    TTime_Lap Lap_;

    std::string Where(std::size_t index) const;
    void Limit_Flattening();
};

// How many points Obj_Build makes of obj at res (mm): the measure of the
// memory the overlay will take.
double Plot_Flat_Cost(const TPath_Obj& obj, float res);

// Field text fit for a message: short, control characters as "?".
std::string Plot_Quote(std::string_view field);
