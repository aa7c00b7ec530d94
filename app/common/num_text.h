// SPDX-License-Identifier: AGPL-3.0-or-later
// The number fields of the main window: values shown with the decimal
// separator of the user's locale and read back from it. Kept free of the
// widget toolkit; the caller passes the separator.
#pragma once

#include <string>

// For n > 0 the value formatted "%10.<n>f", trimmed, with "." replaced by
// sep; for n <= 0 the value rounded to an integer (halves to even).
std::string Num_Text(int n, double x, const std::string& sep);

// True when every character is a digit, "+", "-", "." or sep (an empty
// text passes).
bool Is_Num_Text(const std::string& text, const std::string& sep);

// The strict float conversion the fields end in: blanks around the number
// are allowed, "." is the only decimal separator. False, with the message
// the user sees in *error, for a text that is not a number.
bool Str_To_Float(const std::string& text, float& value, std::string* error = nullptr);

// Trimmed text to a value: 0 for an empty text or one that fails
// Is_Num_Text, 0 for a lone "-", sep read as the decimal separator. False
// (value untouched) when the text passes Is_Num_Text but is still no
// number, such as "1.2.3".
bool Text_Num(const std::string& text, const std::string& sep, float& value, std::string* error = nullptr);

// As Text_Num, but d instead of 0 for an empty or non-number text, and a
// leading "+" is dropped.
bool Text_Num_Def(const std::string& text, float d, const std::string& sep, float& value,
                  std::string* error = nullptr);

// Blanks (spaces, tabs, line ends) removed from both ends.
std::string Trim_Text(const std::string& text);
