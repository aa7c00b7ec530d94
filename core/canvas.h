// SPDX-License-Identifier: AGPL-3.0-or-later
// The drawing surface the core's view drawing paints on. The desktop
// program implements it over its widget toolkit; tests record the calls.
// Coordinates are device pixels; colours are TColor (red in the low byte).
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

enum TBrush_Style : std::uint8_t { bsSolid, bsClear };

// A box of pixels; Right and Bottom lie just outside it.
struct TiRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TiRect&) const = default;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    // Pen of lines and outlines.
    virtual void Set_Pen(TColor color, int width) = 0;
    // Fill of rectangles and ellipses; bsClear leaves the inside alone.
    virtual void Set_Brush(TColor color, TBrush_Style style) = 0;
    // Colour of text; the font face and size are the canvas's own.
    virtual void Set_Font_Color(TColor color) = 0;

    // A pen position that Line_To draws from and moves to.
    virtual void Move_To(TiPt p) = 0;
    virtual void Line_To(TiPt p) = 0;
    virtual void Polyline(const std::vector<TiPt>& pts) = 0;
    // Outline with the pen and inside with the brush; the right and bottom
    // edges are not covered, as in Fill_Rect.
    virtual void Rectangle(const TiRect& r) = 0;
    virtual void Ellipse(const TiRect& r) = 0;
    // The box filled with the brush colour, no outline.
    virtual void Fill_Rect(const TiRect& r) = 0;
    virtual void Set_Pixel(TiPt p, TColor color) = 0;

    // Text with its top-left corner at p, in the font colour, on a clear
    // background.
    virtual void Text_Out(TiPt p, const std::string& text) = 0;
    // Width and height of text in the canvas's font.
    virtual TiPt Text_Extent(const std::string& text) = 0;

    // The part of the surface drawing can reach.
    virtual TiRect Clip_Rect() const = 0;

    // Lines, polylines, rectangle outlines and text drawn from now on get
    // an edge of color, width pixels on each side, under them: a warning
    // mark then stands out on white paper and on a cut line of its own
    // colour alike. Width 0: no edge (the start). A canvas that cannot
    // draw edges ignores it.
    virtual void Set_Edge(TColor color, int width)
    {
        (void)color;
        (void)width;
    }

    // Thin lines drawn from now on are dashed (a perforated list), until
    // Set_Dash(false). A canvas that cannot dash ignores it.
    virtual void Set_Dash(bool dashed) { (void)dashed; }
};
