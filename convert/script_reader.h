// Reading of the HTML5 canvas script a layer is drawn as (72 dpi: one
// canvas unit is one page point, origin top-left, y downward) into path
// objects, one per subpath.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"
#include "core/script_limits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Kinds of script line the reader understands; 0 is "not recognized".
enum : std::uint8_t {
    tkNone = 0,
    tkBegin_Path = 1,
    tkMove_To = 2,
    tkLine_To = 3,
    tkCurve_To = 4,
    tkStroke = 5,
    tkStroke_Style = 6,
    tkFill = 7,
    tkFill_Style = 8,
    tkClose_Path = 9,
};

// One parsed script line.
struct THTML5_Op_Tkn {
    std::string Tkn_Line;
    std::uint8_t Tkn_Kind = tkNone;
    // 0 when a paint line carries the NoClipping marker (painted normally).
    std::uint8_t Tkn_Clip = cpClipping;
    int Tkn_Count = 0;
    // A drawing command refused for a value beyond Script_Coord_Limit.
    bool Tkn_Beyond = false;
    std::array<float, 6> Tkn_V{};
};


// Keeps only the lines that begin with "ctx.", in order.
void Keep_Script_Lines(TStrings& lines);

// Parses one script line; false for lines that are not a drawing command
// this reader knows or whose values are malformed.
bool Parse_Script_Line(std::string_view line, THTML5_Op_Tkn& token);

// Builds path objects from the script lines and appends them to list;
// appends nothing (and says so) when the script holds more than
// Script_Max_Ops drawing operations. A path with a coordinate beyond
// Script_Coord_Limit is left out whole, and one line counts them.
void Build_From_Script(TPDF_PathCore& core, TObj_List& list, const TStrings& lines);
// The same, freeing each line once it is read; lines is left empty strings.
void Build_From_Script(TPDF_PathCore& core, TObj_List& list, TStrings&& lines);
