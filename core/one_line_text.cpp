// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/one_line_text.h"

std::string One_Line_Text(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            c = ' ';
    }
    return out;
}

std::string Shown_Name(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            out += "\\0";
        else
            out += b < 0x20 || b == 0x7F ? ' ' : c;
    }
    return out;
}
