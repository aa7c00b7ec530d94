// The HP-GL/2 writer of pen and knife plotters that pick their tool by pen
// number: a pen per stroke colour from a table of eight, a frame around the
// page in pen 5, coordinates in dots from the centre of the page area that
// starts at the mark origin, vertical first.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "output/plot_frame.h"

#include <array>

struct TPen_Table {
    float Page_W = 0;  // points
    float Page_H = 0;  // points
    float Dpi = 1016;
    std::array<TColor, 8> Pen_Color{};  // pens 1..8
    // A colour matching no pen exactly takes the nearest pen (distance in
    // RGB, Pen_Distance) instead of pen 0.
    bool Nearest = false;
    // Every object goes to this pen instead of the pen of its colour (the
    // crease tool, the drawing pen); 0: by colour.
    int Tool = 0;
};

// The plotter's pen set-up: black strokes go to pen 6.
inline constexpr TPen_Table Pen_Table_Default{
    0, 0, 1016, {0x201F23, 0x73A703, 0x8D0CBD, 0x74A600, 0x8C00EC, 0x000000, 0x000000, 0x000000}};

// Squared distance of two colours as points of the RGB cube, each
// component 0..255 and weighted alike.
int Pen_Distance(TColor a, TColor b);

// The pen of colour c: the first exact match, else the nearest pen (the
// lowest number of equally near ones) when pens.Nearest is set, else 0.
int Pen_Of(const TPen_Table& pens, TColor c);

// Appends a complete job (header, frame, setup, objects, "SP0;") for one
// list; setup holds the list's own commands (speed, force), written after
// the frame.
void Write_PLT_Pen(const TPlot_Frame& frame, const TObj_List& objects, TStrings& lines, const TPen_Table& pens,
                   const TStrings& setup = {});
