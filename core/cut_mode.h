// How a cut list is cut: knife through, perforated, creased or drawn with a
// pen, how many times over, and the speed and force the machine is told.
// Unset values leave the machine's own (its panel's) as they are, so a
// list with the defaults is written exactly as without these settings.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

enum TMode_Kind : std::uint8_t { mkCut, mkPerforate, mkCrease, mkDraw };

struct TCut_Mode {
    TMode_Kind Mode = mkCut;
    int Passes = 1;  // 1 to 9: each object cut this many times in a row
    int Speed = 0;   // in the machine's own steps; 0: not written
    int Force = 0;   // the same

    bool Is_Plain() const { return Mode == mkCut && Passes == 1 && Speed == 0 && Force == 0; }
    bool operator==(const TCut_Mode&) const = default;
};

inline constexpr int Max_Passes = 9;

// The modes of the cut lists and what the modes share: the perforation
// pattern and the tool each mode picks.
struct TCut_Modes {
    TCut_Mode Half, Full;
    // The perforation and crease lists (read from spot colours or layers
    // named for them) are perforated and creased unless set otherwise.
    TCut_Mode Perf{mkPerforate}, Crease{mkCrease};
    // The pattern of every perforated list: knife down Perf_Cut_Mm, up
    // Perf_Tie_Mm.
    float Perf_Cut_Mm = 5, Perf_Tie_Mm = 1;
    // Tool (pen) numbers of the languages that pick one: the knife a cut
    // list goes back to after another tool, the creasing wheel, the pen.
    int Cut_Tool = 1, Crease_Tool = 3, Draw_Pen = 2;

    bool operator==(const TCut_Modes&) const = default;
};

// "cut", "perforate", "crease", "draw".
const char* Mode_Kind_Name(TMode_Kind kind);
// The kind named name (as Mode_Kind_Name writes it); false for another text.
bool Mode_Kind_Named(const std::string& name, TMode_Kind& kind);
// The tool a kind of list is cut with, 0 for the knife a plain cut keeps.
int Tool_Of(TMode_Kind kind, const TCut_Modes& modes);
