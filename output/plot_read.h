// SPDX-License-Identifier: AGPL-3.0-or-later
// Plot file readers: a GP-GL (also MPF body), DMPL, HP-GL style PLT or TSF
// file read back into path objects and laid over the page for comparison.
//
// The language is told from the content. Points stay in file units while a
// file is read and are turned into page points at the end by one of the
// orientation modes (Plot_To_Page), then measured (Build_Objs).
//
// A reader stops at a number field that is not a number, and at the limits
// below, with a message naming the file and line; what it read before that
// is kept, converted and measured like a whole file.
#pragma once

#include "core/path_core.h"
#include "core/units.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Limits that keep any file, however large or strange, from exhausting
// memory. A plot file of a page is at most a few megabytes.
inline constexpr std::size_t Plot_Max_File_Bytes = 16u << 20;  // refused above
inline constexpr std::size_t Plot_Max_Lines = 2'000'000;       // lines, also after cutting
inline constexpr std::size_t Plot_Max_Ops = 1'000'000;         // drawing commands kept
// Points the measuring step may flatten the overlay into; further objects
// are left out.
inline constexpr double Plot_Max_Flat_Pts = 16e6;
// Largest number a field may hold, in file units (12.5 km at 2032 dpi).
inline constexpr double Plot_Max_Value = 1e9;

// One parsed line. Bad_Number holds the field that is not a number when
// parsing failed for that reason (a reader then stops).
struct TPlot_Op_Tkn {
    std::string Line_Text;
    std::uint8_t Kind = 0;
    std::string Args;
    int Count = 0;
    std::vector<float> Values;
    std::string Bad_Number;
};
struct TGPGL_Op_Tkn : TPlot_Op_Tkn {};  // 1 "B", 2 "D", 3 "M", 4 "BZ"
struct TDMPL_Op_Tkn : TPlot_Op_Tkn {};  // 1 "D", 2 "U", 3 "P"
struct TPLT_Op_Tkn : TPlot_Op_Tkn {};   // 1 "PU", 2 "PD"
// 1 "<Resolution: ", 2 "<Size.Orig: ", 3 "<Size: ", 4 "<Regmark: ",
// 5 a family group, 6 "<DrawPolygon: ", 7 "<DrawBezier: "
struct TTSF_Op_Tkn : TPlot_Op_Tkn {};

bool Parse_GPGL(const std::string& line, TGPGL_Op_Tkn& tkn);
bool Parse_DMPL(const std::string& line, TDMPL_Op_Tkn& tkn);
bool Parse_PLT(const std::string& line, TPLT_Op_Tkn& tkn);
bool Parse_TSF(const std::string& line, TTSF_Op_Tkn& tkn);

// Where lines came from, for the messages of a reader that stops.
struct TPlot_Source {
    std::string File_Name;      // empty: lines not read from a file
    std::vector<int> Line_No;   // file line of each line; empty: position + 1
    int Line_Of(std::size_t index) const
    {
        return index < Line_No.size() ? Line_No[index] : static_cast<int>(index) + 1;
    }
};

// Reads a plot file into core.Plts_, coloured with colour and owned by
// Plts_. False at once (Plts_ unchanged) when the file does not exist or is
// too large; otherwise true when Plts_ is not empty afterwards.
bool Read_Plot_File(TPDF_PathCore& core, const std::string& file_name, TPlot_Unit unit, TColor colour, int mode);

// Rewrites compact DMPL text ("U,10,20,D,30,40,...") into one command per
// line; only text that holds "ER" and "U," or "D,". line_no, when given,
// holds the file line of each line and is rewritten along.
void Normalize_DMPL(TStrings& lines, std::vector<int>* line_no = nullptr);

// Picks the reader by content; text no test recognises leaves list as it was.
void Read_Plot_Lines(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
                     const TPlot_Source* src = nullptr);

// The four readers; each empties list first.
void Read_GPGL(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
               const TPlot_Source* src = nullptr);
void Read_DMPL(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
               const TPlot_Source* src = nullptr);
void Read_PLT(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
              const TPlot_Source* src = nullptr);
void Read_TSF(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
              const TPlot_Source* src = nullptr);

// File units to page points for every point of list:
// 0 as is; 1 swapped, plus the mark origin; 2 swapped, plus half the page;
// 3 mirrored in x; 4 y negated; 5 swapped and turned within the mark frame.
void Plot_To_Page(const TPDF_PathCore& core, TObj_List& list, TPlot_Unit unit, int mode);
TfPt Plot_To_Page(const TPDF_PathCore& core, TfPt p, TPlot_Unit unit, int mode);

// The plot scales of the overlay: how a plot file of each machine is read
// back. Entries 0 .. Plot_Scale_Count - 1; any other entry gives
// unit 6 (1016 dpi), mode 0 and an empty text.
struct TPlot_Scale {
    const char* Text;
    TPlot_Unit Unit;
    int Mode;
};
inline constexpr int Plot_Scale_Count = 6;
TPlot_Scale Plot_Scale(int entry);
