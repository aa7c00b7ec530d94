// Options that mean nothing, or too much, together: checked once the whole
// command line has been read.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_options.h"

#include <string>

// False with the one-line reason in error when the options do not go
// together.
bool Check_Cli_Combinations(const TCli_Options& opts, std::string& error);
