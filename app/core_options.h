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

// Puts the window's start-up settings (Window_Startup_Settings) into its
// core; the cutter options stay as they are.
void Store_Form_Core_Values(TPDF_PathCore& core);
