// Canvas script lines as the page renderer writes them, for the script
// reading, pipeline and loading tests.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"
#include "core/text_format.h"

#include <string>

namespace script_lines {

inline std::string Move(float x, float y) { return Fmt("ctx.moveTo(%g,%g);", x, y); }
inline std::string Line(float x, float y) { return Fmt("ctx.lineTo(%g,%g);", x, y); }
inline std::string Curve(float x1, float y1, float x2, float y2, float x, float y)
{
    return Fmt("ctx.bezierCurveTo(%g,%g,%g,%g,%g,%g);", x1, y1, x2, y2, x, y);
}
inline std::string Begin() { return "ctx.beginPath();"; }
inline std::string Close() { return "ctx.closePath();"; }
inline std::string Stroke_Style(const char* hex) { return std::string("ctx.strokeStyle = \"#") + hex + "\";"; }
inline std::string Fill_Style(const char* hex) { return std::string("ctx.fillStyle = \"#") + hex + "\";"; }
inline std::string Stroke() { return "ctx.stroke(); <!-- NoClipping -->"; }
inline std::string Fill() { return "ctx.fill(); <!-- NoClipping -->"; }
inline std::string Clip_Stroke() { return "ctx.stroke(); <!-- ClippingPath -->"; }

// The outline of a box as one closed path starting at its top-left corner.
inline void Add_Box(TStrings& s, float x, float y, float w, float h)
{
    s.push_back(Move(x, y));
    s.push_back(Line(x + w, y));
    s.push_back(Line(x + w, y + h));
    s.push_back(Line(x, y + h));
    s.push_back(Close());
}

// A stroked (cut) box.
inline void Add_Stroked_Box(TStrings& s, float x, float y, float w, float h, const char* hex = "000000")
{
    s.push_back(Begin());
    Add_Box(s, x, y, w, h);
    s.push_back(Stroke_Style(hex));
    s.push_back(Stroke());
}

// A filled box, as a black registration mark is drawn.
inline void Add_Filled_Box(TStrings& s, float x, float y, float w, float h, const char* hex = "000000")
{
    s.push_back(Begin());
    Add_Box(s, x, y, w, h);
    s.push_back(Fill_Style(hex));
    s.push_back(Fill());
}

}  // namespace script_lines
