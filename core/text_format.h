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

// v as Fmt("%W.Df", v) writes it (W = width, D = decimals, both from 0),
// without the cost of a printf call: the plot writers write millions of
// coordinates. Numbers that are not finite go through Fmt itself.
std::string Fixed_Text(double v, int decimals, int width = 0);
// The same appended to out.
void Append_Fixed(std::string& out, double v, int decimals, int width = 0);
// "a,b", each as Fixed_Text writes it: a point of a plot file.
std::string Fixed_Pair(double a, double b, int decimals, int width = 0);
// The same appended to out.
void Append_Fixed_Pair(std::string& out, double a, double b, int decimals, int width = 0);

// Upper case of the ASCII letters; other bytes (UTF-8 names) stay as they are.
std::string Upper_Ascii(std::string s);
