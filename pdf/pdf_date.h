// SPDX-License-Identifier: AGPL-3.0-or-later
// PDF date texts: "D:YYYYMMDDHHmmSS+HH'mm'" (23 characters).
#pragma once

#include <ctime>
#include <string>

// The date of t in local time, with the offset of local standard time
// from UTC ("+" when ahead of UTC or at it).
std::string Pdf_Date(std::time_t t);

// Any PDF date a file may hold ("D:2017", "D:20170729120000Z", ...) in the
// 23-character form; empty when text is not a date.
std::string Normal_Pdf_Date(const std::string& text);

// "YYYY-MM-DD HH:MM:SS" of a 23-character date, "-" for anything else.
std::string Pdf_Date_Text(const std::string& date);
