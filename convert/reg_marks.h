// Registration marks: finding the mark layer of a page, reading its paths
// into the mark list and measuring origin, mark size and extent.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"

#include <functional>
#include <string>
#include <vector>

class TPDF_Layers;

// The layer names that hold registration marks, in order of preference.
inline constexpr const char* Reg_Mark_Layer_Names[] = {"mySummaCutMark", "myKissCutMark", "blackmark"};

// The first mark layer name the page has (compared upper-cased), or "".
std::string Find_Reg_Mark_Layer(const TPDF_Layers& layers);

// Measures origin, mark size and extent of the mark objects (built, so
// their boxes are set). Without objects reg is left as it is.
void Measure_Reg_Marks(const TObj_List& marks, TReg_Info& reg);

// Reads the mark layer of the selected page into list and measures reg.
// Sends no message: the core's OnDebug and OnPage are detached meanwhile.
// Afterwards every layer but the mark layer is visible.
void Read_Reg_Marks(TPDF_PathCore& core, TObj_List& list, TReg_Info& reg);

// Reads marks drawn as script lines (marks made for a page without any)
// into list and measures reg, as Read_Reg_Marks does with the page's.
void Read_Mark_Lines(TPDF_PathCore& core, const TStrings& lines, TObj_List& list, TReg_Info& reg);

// How the half-cut layer was chosen when the user named none.
enum THalf_Cut_Rule { hrNone, hrNamed, hrFirst, hrSpot };
struct THalf_Cut_Pick {
    int Index = -1;  // among the visible names; -1 with hrNone and hrSpot
    THalf_Cut_Rule Rule = hrNone;
    std::string Spot;  // the page's colorant with hrSpot
};

// Where the automatic half-cut choice falls among the page's visible layer
// names (compared upper-cased and trimmed): the layer named as the
// half-cut setting when the page has it; otherwise a spot colour of the
// page that spot_names (the table's half-cut names) know, read from every
// layer: customers' files mark their cut lines so on the art's own layer;
// otherwise the first layer that holds neither registration marks, a QR
// code nor the full cut, so that the same paths never land in both cut
// lists and are cut twice, and a code or the marks are never cut.
// colorants gives the page's spot colorants; it is asked only when no
// layer is named so (it reads the page).
THalf_Cut_Pick Auto_Half_Cut(const std::vector<std::string>& visible, const std::string& half_cut,
                             const std::string& full_cut,
                             const std::function<std::vector<std::string>()>& colorants = {},
                             const std::vector<std::string>& spot_names = {});
// The report's line on an automatic choice ("" for hrNone).
std::string Half_Cut_Pick_Text(THalf_Cut_Rule rule);
