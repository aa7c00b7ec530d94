// SPDX-License-Identifier: AGPL-3.0-or-later
// Decoded text to the code page of the process locale.
#pragma once

#include <cstddef>
#include <string>

// Converts UTF-8 text to the code page of the current locale (LC_CTYPE) and
// writes at most size bytes to out. A character the code page cannot hold
// becomes "?"; the text is cut before the first character that does not fit
// whole. Returns the number of bytes written.
std::size_t Utf8_To_Ansi(const std::string& utf8, char* out, std::size_t size);

// The number of bytes Utf8_To_Ansi writes for the whole of utf8, given room
// enough.
std::size_t Ansi_Length(const std::string& utf8);
