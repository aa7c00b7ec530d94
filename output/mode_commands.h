// The commands that set up the machine for a cut list's mode, in each
// plotter language's own words: the tool (crease, draw), the speed and the
// force. Nothing is written for a setting left unset, so default settings
// leave every file as it was.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "output/cut_sequence.h"
#include "output/out_format.h"

#include <string>

// What a language has commands for.
struct TMode_Caps {
    bool Tool = false, Speed = false, Force = false;
};
TMode_Caps Mode_Caps(TOut_Format format);

// The commands before a list in mode (one per line). tool is the tool in
// use, 0 for the machine's own; a cut list after another tool picks the
// knife again (modes.Cut_Tool). DMPL's tool goes in place of its pen line.
TStrings Mode_Commands(TOut_Format format, const TCut_Mode& mode, const TCut_Modes& modes, int& tool);

// The warning of a job whose lists ask for what format cannot say ("" when
// it can say all), e.g. "tsf has no command for speed or force: written
// without them".
std::string Mode_Warning(TOut_Format format, const TCut_Sequence& cuts);
