// SPDX-License-Identifier: AGPL-3.0-or-later
// One page as a vector Encapsulated PostScript file: the painted paths of
// the page (text as glyph outlines) in their sRGB colours, walked by
// Walk_Page_Paths. Clipping paths are left out (the walk does not say where
// a clip ends) and strokes keep PostScript's default width: the file shows
// the geometry that is cut, not a print of the page.
#pragma once

#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

// The EPS text, "" when the page could not be read at all; *error gets
// MuPDF's messages of the run.
std::string Eps_Of_Page(fz_context* ctx, fz_page* page, std::string* error = nullptr);
