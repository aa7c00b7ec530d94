// The command-line options of cutting machines: overcut, blade offset, the
// pen table and the device a saved job is sent to.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cutter_options.h"

#include <functional>
#include <map>
#include <string>

struct TCutter_Cli_Option {
    const char* What;  // what the value should be, for the error line
    std::function<bool(TCutter_Options&, const std::string&)> Apply;
};

// Options that take a value, by name ("--overcut").
const std::map<std::string, TCutter_Cli_Option>& Cutter_Cli_Options();
// Options without a value.
const std::map<std::string, std::function<void(TCutter_Options&)>>& Cutter_Cli_Flags();

// Their part of --help, lines ended by "\n".
std::string Cutter_Cli_Usage();
