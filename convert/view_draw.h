// SPDX-License-Identifier: AGPL-3.0-or-later
// The core's picture of a page: paper, plotter grid, the object lists the
// core's Renders select, route, numbers and warnings, drawn on any canvas
// through any page-to-pixel transform. Nothing here keeps state.
#pragma once

#include "core/canvas.h"
#include "core/path_core.h"
#include "core/units.h"

class TLabel_Space;

// How Draw_Obj treats an object.
enum TDraw_Mode : int {
    dmRegMark = 0,  // registration marks: no layer colours
    dmCutObj = 1,   // half- and full-cut objects
    dmPlot = 2,     // plot-file overlay: own colour, end points, no warnings
};

// Fixed colours of the drawing (TColor, red in the low byte).
inline constexpr TColor Draw_Clr_Red = 0x0000FF;
inline constexpr TColor Draw_Clr_Black = 0x000000;
inline constexpr TColor Draw_Clr_White = 0xFFFFFF;
inline constexpr TColor Draw_Clr_Gray = 0x808080;        // page outline, end points
inline constexpr TColor Draw_Clr_Op_Number = 0x808080;
inline constexpr TColor Draw_Clr_Angle_Text = 0xC0C0C0;

// Warning marks are drawn with an edge this wide (pixels a side) in
// Edge_Color of their colour, so that they read on any ground.
inline constexpr int Warn_Edge_Width = 1;
// Black or white, whichever contrasts more with color (relative luminance,
// as screen contrast is measured).
TColor Edge_Color(TColor color);

// The plotter dot grid is drawn only between these zoom factors (pixels
// per point), where the number of dots on screen stays bounded.
inline constexpr float Grid_Zoom_Min = 50;
inline constexpr float Grid_Zoom_Max = 5000;

void Draw_View(const TPDF_PathCore& core, TCanvas& canvas, const TView_Xform& xf);

void Draw_Paper(const TPDF_PathCore& core, TCanvas& canvas, const TView_Xform& xf);
// One red pixel per plot unit step over the visible page area.
void Draw_Grid(TCanvas& canvas, const TView_Xform& xf, TPlot_Unit unit);
// Objects of list whose box comes within Draw_Reach of the visible page
// area; the mode follows from which of the core's lists it is.
// With labels, node numbers are drawn only where they have room (see
// TLabel_Space); without, all of them.
void Draw_List(const TPDF_PathCore& core, const TObj_List& list, TCanvas& canvas, const TView_Xform& xf,
               TLabel_Space* labels = nullptr);
// kind is the mode of the cut list obj belongs to: a perforated list is
// drawn dashed, a creased one in the crease colour.
void Draw_Obj(const TPDF_PathCore& core, const TPath_Obj& obj, TCanvas& canvas, const TView_Xform& xf, int mode,
              const TCoreOptions& options, TLabel_Space* labels = nullptr, TMode_Kind kind = mkCut);

// The page area seen through the canvas's clipping box grown by reach
// pixels a side.
TfRect Visible_Box(const TCanvas& canvas, const TView_Xform& xf, int reach = 0);
// Pixels an object's marks may reach beyond its box.
int Draw_Reach(TCanvas& canvas);

// Top-left corner for text centred on pixel p (halves to even).
TiPt Text_Centred(TCanvas& canvas, TiPt p, const std::string& text);
