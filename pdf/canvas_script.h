// Draws one page as the lines of an HTML5 canvas script, through a MuPDF
// device of ours (pdf/page_paths.h). Only content whose optional content is
// visible in the document's current state is written.
//
// One block per painted path:
//
//     ctx.beginPath();
//     ctx.moveTo(10, 20);
//     ctx.lineTo(110.5, 20);
//     ctx.bezierCurveTo(120, 20, 130, 30, 130, 40);
//     ctx.closePath();
//     ctx.fillStyle = "#FF0000";
//     ctx.fill(); <!-- NoClipping -->
//     ctx.strokeStyle = "#000000";
//     ctx.stroke(); <!-- NoClipping -->
//
// A filled path has the fill pair, a stroked path the stroke pair, a path
// filled and stroked by one operator both (fill first). A clipping path has
// no colour and its paint line ends in "<!-- ClippingPath -->"
// ("ctx.fill();" for a clip by area, "ctx.stroke();" for a clip by stroke).
// Text is written as its glyph outlines (filled text as a filled block);
// images and shadings write nothing. Colours are sRGB, upper-case hex.
// Numbers have at most four decimals, no trailing zeros, "." as separator;
// coordinates beyond +-1e9 (infinity too) are clamped, NaN written as 0.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "pdf/page_paths.h"

extern "C" {
#include <mupdf/fitz.h>
}

// The script of page at dpi (72 when not positive): origin top-left of the
// crop box, y downward, page rotation and form matrices applied. Returns the
// text, lines ended by "\n". *error (when given) receives MuPDF's errors and
// warnings of this run, "" when there were none; the text then holds what
// could be read. *complete (when given) says whether the whole content was
// read (see Walk_Page_Paths). With spot, only the paths painted in that
// spot colour are written.
std::string Canvas_Script_Of_Page(fz_context* ctx, fz_page* page, float dpi, std::string* error = nullptr,
                                  bool* complete = nullptr, const TSpot_Pick* spot = nullptr);

// A sink that appends what it receives to out as the lines above, for
// paths made elsewhere (a contour) to be read as a page's are. Its
// Failed() state is not visible here: out is left short on no memory.
std::unique_ptr<TPage_Path_Sink> New_Canvas_Writer(std::string& out);
