// SPDX-License-Identifier: AGPL-3.0-or-later
// Shared by the fuzz targets: turning the fuzzer's bytes into what the
// program would read from a file.
#pragma once

#include "core/path_core.h"
#include "core/text_lines.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The lines as the program cuts every text file it reads.
inline TStrings Fuzz_Lines(const std::uint8_t* data, std::size_t size)
{
    TStrings lines;
    Split_Text_Lines(std::string_view(reinterpret_cast<const char*>(data), size), lines);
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
