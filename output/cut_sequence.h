// What a plotter job cuts, as a sequence: each cut list with its role and
// the mode it is cut in, in cutting order. Writers walk the sequence, so a
// list more is one entry more; the mode's geometry (perforation, passes)
// is made here once, and each writer only writes pen-up and pen-down runs
// with its own commands.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cut_mode.h"
#include "core/path_obj.h"
#include "core/perforation.h"
#include "output/plot_frame.h"

#include <string>
#include <vector>

struct TCut_List {
    const TObj_List* List = nullptr;
    TList_Role Role = lrOther;
    TCut_Mode Mode;
};
using TCut_Sequence = std::vector<TCut_List>;

// The cut lists of a job in cutting order: the half cut first, the full
// cut last (a through cut frees the piece).
TCut_Sequence Cut_Sequence(const TObj_List& half, const TObj_List& full, const TCut_Modes& modes);
// The same with the perforation and crease lists between them: a through
// cut, which frees the piece, still comes last.
TCut_Sequence Cut_Sequence(const TObj_List& half, const TObj_List& perf, const TObj_List& crease,
                           const TObj_List& full, const TCut_Modes& modes);
// The name a list goes by in the log ("Half Cut", "Perforation", ...).
const char* List_Role_Name(TList_Role role);

// The perforation pattern of modes in points; corners of sharp_deg or
// sharper are always cut.
TPerforation Perforation_Of(const TCut_Modes& modes, float sharp_deg);

// Whether a mode changes the paths of its list (perforation, passes).
inline bool Changes_Paths(const TCut_Mode& mode)
{
    return mode.Mode == mkPerforate || mode.Passes > 1;
}

// Copies of the objects with the knife down where the mode has it: a
// perforated object becomes its cut runs (a move before each, the tool up
// over the ties and over covered lines); with several passes each object
// is cut again right after itself, a closed one on from its end without
// lifting the tool, an open one from its start. Other modes copy as is.
TObj_List Mode_Objs(const TObj_List& list, const TCut_Mode& mode, const TPerforation& perf);

// What cutting a list in its mode takes, in mm and seconds: the length the
// tool is down (every pass, the cuts of a perforation only), the travel
// with the tool up from origin on (over ties, covered lines and back to
// an open path's start), and the time at the estimate's one speed.
struct TMode_Figures {
    double Knife_Mm = 0, Travel_Mm = 0, Time_S = 0;
};
TMode_Figures Mode_Figures(const TObj_List& list, const TCut_Mode& mode, const TPerforation& perf, TfPt origin);

// The log line of a list's mode ("" for a plain cut), e.g. "  Half Cut :
// perforate 5.000/1.000mm, 2 passes, Knife Down 812mm, Est. Print Time:
// 15[s]".
std::string Mode_Text(const TCut_List& cut, const TCut_Modes& modes, const TMode_Figures& f);
