// Writing output files safely: the bytes go to a temporary file beside the
// target, which is renamed over the target only once everything is on disk,
// so a failed save never leaves a half-written or emptied file behind.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/error.h"

#include <string>
#include <string_view>
#include <vector>

// Writes bytes to path. On failure leaves any existing file at path as it
// was and says why: Write_Protected for a file the user may not write,
// Not_Writable for anything else.
TError Write_File(const std::string& path, std::string_view bytes);

// The text of a line list as saved: every line, the last one too, followed
// by CR LF. Lines are written as they are (single-byte or UTF-8 text).
std::string Join_Lines_CRLF(const std::vector<std::string>& lines);

// Join_Lines_CRLF written with Write_File.
TError Write_Lines(const std::string& path, const std::vector<std::string>& lines);
