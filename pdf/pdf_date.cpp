// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/pdf_date.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

std::string Pdf_Date(std::time_t t)
{
    tzset();
    std::tm local{};
    localtime_r(&t, &local);
    // timezone holds seconds west of UTC for standard time, whatever
    // daylight saving is in force at t.
    long east = -timezone;
    char sign = east >= 0 ? '+' : '-';
    long off = (std::labs(east) / 60) % (100 * 60);
    char text[64];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d%c%02ld'%02ld'", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign, off / 60,
                  off % 60);
    return text;
}

namespace {

// Reads n digits at text[pos]; false when they are not there.
bool Digits(const std::string& text, std::size_t& pos, int n, int& value)
{
    if (pos + n > text.size())
        return false;
    value = 0;
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[pos + i]);
        if (!std::isdigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    pos += n;
    return true;
}

}  // namespace

std::string Normal_Pdf_Date(const std::string& text)
{
    std::size_t pos = text.compare(0, 2, "D:") == 0 ? 2 : 0;
    int f[6] = {0, 1, 1, 0, 0, 0};
    if (!Digits(text, pos, 4, f[0]))
        return {};
    // Month to second are optional, each two digits.
    for (int i = 1; i < 6 && Digits(text, pos, 2, f[i]); ++i) {
    }
    if (f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > 31 || f[3] > 23 || f[4] > 59 || f[5] > 60)
        return {};
    char sign = '+';
    int oh = 0, om = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        sign = text[pos++];
        if (!Digits(text, pos, 2, oh))
            oh = 0;
        if (pos < text.size() && text[pos] == '\'')
            ++pos;
        if (!Digits(text, pos, 2, om))
            om = 0;
    }
    // Room for any int in every field, though the fields are read as at
    // most four digits.
    char out[96];
    std::snprintf(out, sizeof out, "D:%04d%02d%02d%02d%02d%02d%c%02d'%02d'", f[0], f[1], f[2], f[3], f[4], f[5],
                  sign, oh % 100, om % 100);
    return out;
}

std::string Pdf_Date_Text(const std::string& date)
{
    if (date.size() != 23 || date.find("D:") == std::string::npos)
        return "-";
    return date.substr(2, 4) + "-" + date.substr(6, 2) + "-" + date.substr(8, 2) + " " + date.substr(10, 2) + ":" +
           date.substr(12, 2) + ":" + date.substr(14, 2);
}
