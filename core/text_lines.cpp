// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/text_lines.h"

// Cuts text at CR, LF or CR LF and appends the pieces to lines; on false the first max_lines
// pieces stay appended.
bool Split_Text_Lines(std::string_view text, std::vector<std::string>& lines, std::size_t max_lines)
{
    std::size_t b = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    std::size_t count = 0;
    while (b < text.size()) {
        std::size_t e = text.find_first_of("\r\n", b);
        if (e == std::string_view::npos)
            e = text.size();
        if (count++ >= max_lines)
            return false;
        lines.emplace_back(text.substr(b, e - b));
        // CR LF is one ending: "a\r\nb" gives two lines, not an empty third between them.
        if (e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n')
            ++e;
        b = e + 1;
    }
    return true;
}
