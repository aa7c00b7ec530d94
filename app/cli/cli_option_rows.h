// The rows of the option table by subject; cli_option_table.cpp puts them
// together in --help order.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_option_table.h"

#include <vector>

// How the page is read and cleaned up, and --help.
std::vector<TCli_Option_Row> Cli_Reading_Rows();
// The contour, weeding cuts and marks made for artwork without them.
std::vector<TCli_Option_Row> Cli_Making_Rows();
// Saving and the plot overlay.
std::vector<TCli_Option_Row> Cli_Saving_Rows();
// The cut lists' modes, passes, speed, force and the perforation pattern.
std::vector<TCli_Option_Row> Cli_Mode_Rows();
// The files, batches, the hot folder and the report.
std::vector<TCli_Option_Row> Cli_Batch_Rows();
