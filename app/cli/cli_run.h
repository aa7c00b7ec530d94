// One run of vantrel-cli: parses the arguments, loads the file as the main
// window does and prints the messages and the result.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_options.h"

#include <iosfwd>
#include <string>
#include <vector>

class TPDF_PathCore;

// Exit codes. Cli_Page_Incomplete: the page content could not be read in
// full. Cli_Nothing_To_Cut: every file asked for was saved, but the cut
// layers of at least one of them held nothing to cut.
enum : int { Cli_Ok = 0, Cli_Failed = 1, Cli_Bad_Usage = 2, Cli_Page_Incomplete = 3, Cli_Nothing_To_Cut = 4 };

// The core's settings as the main window has them at start-up, with the
// user's options on top.
void Apply_Cli_Settings(const TCli_Options& opts, TPDF_PathCore& core);

// args without the program name. Messages and results go to out; an error
// is one line on err.
int Run_Cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
