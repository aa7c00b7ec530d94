// Where a page's raster art prints: its images (and image masks and
// shadings), drawn alone, as one byte per pixel. A pixel is ink where the
// art covers it at least half (an image's alpha or soft mask) and is not
// near-white (an opaque photo's white background is paper, not art).
// Vector paths and text are left out: their outlines are measured exactly
// from the paths themselves.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

struct TArt_Mask {
    int Width = 0, Height = 0;
    // The pixel grid: pixel (i, j) covers the page frame (origin top-left,
    // points) from ((Left + i) * 72 / Dpi, (Top + j) * 72 / Dpi).
    int Left = 0, Top = 0;
    float Dpi = 0;
    std::vector<std::uint8_t> Ink;  // Width * Height, rows top down, 1 = ink
    bool Any = false;                // some pixel is ink

    bool At(int i, int j) const { return Ink[static_cast<std::size_t>(j) * Width + i] != 0; }
};

// white_level: a pixel whose red, green and blue are all at or above this
// share of full (0..1) counts as white. Returns false with *error set when
// the page could not be drawn (a mask beyond 64 million pixels is refused).
bool Raster_Art_Mask(fz_context* ctx, fz_page* page, float dpi, float white_level, TArt_Mask& mask, std::string* error);
