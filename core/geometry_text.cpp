// SPDX-License-Identifier: AGPL-3.0-or-later
// Texts made from geometry values: colours and points.
#include "core/geometry.h"

#include "core/text_format.h"

std::string Color_To_Hex(TColor c)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "#";
    // TColor holds red in the low byte; the text reads red, green, blue.
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned byte = (c >> shift) & 0xFFu;
        out += kHex[byte >> 4];
        out += kHex[byte & 0xFu];
    }
    return out;
}

std::string Pt_To_Str(TfPt p) { return Fmt("%4.1f,%4.1f", p.X, p.Y); }
