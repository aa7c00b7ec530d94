// SPDX-License-Identifier: AGPL-3.0-or-later
// printf-style formatting that always writes "." as the decimal separator.
#pragma once

#include <cstdarg>
#include <string>

// Formats like snprintf, but with the "C" numeric conventions whatever the
// process locale is: plot files and reports must read the same everywhere.
std::string Fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The same over a va_list, for callers that forward their own arguments.
std::string VFmt(const char* fmt, va_list args);
