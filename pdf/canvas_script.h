// Draws one page as the lines of an HTML5 canvas script, through a MuPDF
// device of ours. Only content whose optional content is visible in the
// document's current state is written.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

// The script of page at dpi: origin top-left, y downward, page rotation and
// form matrices applied, numbers with "." whatever the locale. Returns the
// text, lines ended by "\n". On a MuPDF error the text read so far is
// returned and the message goes to *error when given.
std::string Canvas_Script_Of_Page(fz_context* ctx, fz_page* page, float dpi, std::string* error = nullptr);
