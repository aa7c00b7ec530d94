// Readers of option values as the command line writes them: plain decimals
// with "." whatever the locale, whole numbers without sign or blanks. Each
// returns false, leaving out as it was, when the text is not acceptable.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// A decimal from lo to hi, without sign or exponent.
bool Read_Decimal(const std::string& text, double lo, double hi, float& out);
// A whole number from lo to hi; a sign is refused unless lo is below 0.
bool Read_Whole(const std::string& text, int lo, int hi, int& out);

// A millimetre value: not negative, and small enough to mean something on
// a sheet.
bool Read_Mm(const std::string& text, float& out);
// A length or a time above 0: 0 would ask the writers for endless points
// or stitches, and a wait of nothing.
bool Read_Above_Zero(const std::string& text, float& out);

// A file or folder name: anything but nothing. The field takes the text
// either way.
bool Take_Name(std::optional<std::string>& field, const std::string& text);
