// The command-line options of cutting machines: overcut, blade offset, the
// pen table and the device a saved job is sent to.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_option_table.h"

#include <vector>

// Their rows of the option table, in --help order.
std::vector<TCli_Option_Row> Cutter_Cli_Rows();
