// SPDX-License-Identifier: AGPL-3.0-or-later
// How the main window's controls map onto the core's settings, where that
// mapping is plain logic.
#pragma once

#include "core/path_core.h"

#include <string>

// The next page turn of the rotate button: none -> 90 -> 180 -> 270 -> none.
void Rotate_Next(TCoreOptions& options);

// Takes every page turn and mirror out of options (the reset button).
void Clear_Turns(TCoreOptions& options);

// The route style an entry text of the route list names (trimmed, any
// case); rsRoute_None for any other text.
TRoute_Style Route_Style_Of(const std::string& text);

// The settings the main window keeps with its core, which differ from a
// bare core's: the near pass on and the cut sort off, a 2 mm small-object
// limit, a 160 degree angle warning.
void Store_Form_Core_Values(TPDF_PathCore& core);
