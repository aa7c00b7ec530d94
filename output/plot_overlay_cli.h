// SPDX-License-Identifier: AGPL-3.0-or-later
// The plot overlay as the command line offers it: a plot file read over the
// loaded page, with a summary of what was read.
#pragma once

#include "core/path_core.h"

#include <iosfwd>
#include <string>

// The plot scale the main window has selected (and the user cannot change).
inline constexpr int Overlay_Scale_Default = 4;
// The colour of the main window's overlay swatch at start-up.
inline constexpr TColor Overlay_Colour_Default = 0xFF8000;

// Reads plot_file into core.Plts_ with plot scale entry scale (the reader's
// messages go to the core's OnDebug as they come), then writes to out:
//   Overlay : <file> (<scale text>)
//     Objects : <count>
//     Box     : <left>, <top> - <right>, <bottom> mm
// False with a one-line reason in error when the file is missing or nothing
// was read.
bool Cli_Overlay(TPDF_PathCore& core, const std::string& plot_file, int scale, std::ostream& out,
                 std::string& error);
