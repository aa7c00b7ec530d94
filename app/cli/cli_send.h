// Sending the saved job to the cutter from the command line, with progress
// on the output and Ctrl-C stopping the send cleanly.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cutter_options.h"

#include <iosfwd>
#include <string>

// Sends file to opt.Send_Device, printing "  Sending : N/M bytes (P%)" as
// it goes and "- Sent : " + device at the end. False with a one-line reason
// when the job did not arrive whole.
bool Cli_Send(const TCutter_Options& opt, const std::string& file, std::ostream& out, std::string& error);
