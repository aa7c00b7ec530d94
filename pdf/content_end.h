// Whether a page's content stream ends where a whole one ends.
//
// A stream cut off in transfer, or given a /Length too short, is read by
// MuPDF up to the cut without a word: the paths after it are simply not
// there. What is left shows the cut when it stops in the middle of
// something that is never finished in a whole stream:
// - a path that was built but never painted or ended (m, l, c, re ... with
//   no S, f, B, n after them),
// - operands waiting for their operator,
// - a saved graphics state (q) or a marked-content section (BMC, BDC, and
//   the layers' /OC BDC) left open,
// and a /Contents entry that names an object the file does not hold is a
// page whose drawing is lost whole.
//
// The content of forms is not looked at: a form is read as one object
// whose decoding errors MuPDF reports itself.
//
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

// "" when the page's content ends whole (or the page is not a PDF page),
// else what was left open, for a message ("the page content ends inside a
// path"). Decoding problems are left to MuPDF's own warnings, which this
// reading may repeat. Never throws.
std::string Content_Cut_Off(fz_context* ctx, fz_page* page);
