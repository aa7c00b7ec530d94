// SPDX-License-Identifier: AGPL-3.0-or-later
// Text in the code page of the process locale, as the QR reader library
// returns it, back to the UTF-8 the program holds its strings in.
#pragma once

#include <string>

// Bytes that do not form a character of the code page become "?".
std::string Locale_To_Utf8(const std::string& bytes);
