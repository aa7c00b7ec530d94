// Sending the saved job to the cutter from the command line, with progress
// on the output and Ctrl-C stopping the send cleanly.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cutter_options.h"
#include "core/error.h"

#include <iosfwd>
#include <string>

// Sends job (the bytes just written to file, which names it in the log) to
// opt.Send_Device, printing "  Sending : N/M bytes (P%)" as it goes and
// "- Sent : " + device at the end. Send_Failed with a one-line reason when
// the job did not arrive whole. The file itself is never read again: what goes
// to the cutter is what this run wrote, even should the file change.
TError Cli_Send(const TCutter_Options& opt, const std::string& file, const std::string& job, std::ostream& out);
