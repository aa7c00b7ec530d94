// Outputs that would destroy what the user gave: a file written or a report
// that is one of the inputs, or two outputs of one call that are the same
// file. Checked before anything is read, so a typo on the command line
// never costs a source document.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_options.h"

#include "core/error.h"

#include <optional>
#include <string>

// True when a and b name the same file: by device and inode where both
// exist, by their normalised absolute paths otherwise.
bool Same_File(const std::string& a, const std::string& b);

// Kind None when no output of the call clashes, else Bad_Setting with a
// one-line message naming both. layer is the half-cut layer the stitch file is named after; without
// it the stitch file's name is not known yet and is left out.
TError Output_Clash(const TCli_Options& opts, const std::optional<std::string>& layer);
