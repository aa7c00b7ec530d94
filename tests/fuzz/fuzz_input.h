// SPDX-License-Identifier: AGPL-3.0-or-later
// Shared by the fuzz targets: turning the fuzzer's bytes into what the
// program would read from a file.
#pragma once

#include "core/path_core.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The lines of text split at CR, LF and CR LF, a leading UTF-8 byte order
// mark dropped: how the program splits every text file it reads.
inline TStrings Fuzz_Lines(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TStrings lines;
    std::size_t b = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (b < text.size()) {
        std::size_t e = text.find_first_of("\r\n", b);
        if (e == std::string::npos)
            e = text.size();
        lines.push_back(text.substr(b, e - b));
        if (e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n')
            ++e;
        b = e + 1;
    }
    return lines;
}

// A core whose messages go nowhere: the targets run millions of inputs and
// only a crash, a sanitizer report or a hang counts.
inline TPDF_PathCore& Fuzz_Core()
{
    static TPDF_PathCore* core = [] {
        auto* c = new TPDF_PathCore;
        c->OnDebug = [](TMsg_Code, const std::string&) {};
        return c;
    }();
    return *core;
}
