// Several files in one call, and the hot folder, from the command line.
// Each file is converted by a worker process (vantrel-cli on that one
// file); the messages of a file are printed together once it is done.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_options.h"

#include <iosfwd>
#include <string>

// Converts opts.Files, opts.Jobs at a time; one summary line at the end.
// Cli_Ok when every file converted (its worker ended with Cli_Ok),
// Cli_Failed otherwise, or when a stop came before every file was done.
int Run_Batch(const TCli_Options& opts, std::ostream& out, std::ostream& err);

// Serves the hot folder opts.Watch until SIGINT or SIGTERM, then finishes
// the files in hand. Cli_Failed when the folders cannot serve.
int Run_Watch(const TCli_Options& opts, std::ostream& out, std::ostream& err);
