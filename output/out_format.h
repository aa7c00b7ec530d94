// Output format codes and the save presets of the output format list.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/units.h"

#include <array>
#include <cstdint>

// Byte code of an output or plot-file format; the same codes name the kinds
// of files the program recognises by name.
enum TOut_Format : std::uint8_t {
    ofNone = 0,
    ofPDF = 1,
    ofAI = 2,
    ofGPGL = 3,
    ofDMPL = 4,
    ofPLT = 5,
    ofPLT_Pen = 6,
    ofPLT_Tarvex = 7,
    ofTSF = 8,
    ofDST = 9,
    ofMPF = 10,
};

// Where a preset takes its curve parameter from.
enum TPreset_Param : std::uint8_t {
    ppZero,        // always 0
    ppCurve_Res,   // the curve resolution in mm
    ppStitch_Len,  // the stitch length in mm
};

struct TOut_Preset {
    const char* Text;   // entry text of the output format list
    const char* Name;   // short name for the command line
    TOut_Format Format;
    std::uint8_t Curve_Flag;
    TPreset_Param Param;
    TPlot_Unit Unit;
    // Appended to the document name without its extension; empty for the
    // stitch file, whose name also carries the layer and stitch length.
    const char* Ending;
};

// One preset per entry of the output format list, in list order.
inline constexpr std::array<TOut_Preset, 9> Out_Presets{{
    {"PDF ", "pdf", ofPDF, 0, ppZero, puPt, "_plot.pdf"},
    {"GPGL (CE-6000, 0.1mm/254dpi)", "gpgl", ofGPGL, 0, ppZero, pu254, "_plot.gpgl"},
    {"DMPL (D60, 0.025mm/1016dpi)", "dmpl", ofDMPL, 1, ppCurve_Res, pu1016, "_plot.dmpl"},
    {"PLT (LC340DR, 0.025mm/1016dpi)", "plt-pen", ofPLT_Pen, 0, ppCurve_Res, pu1016, "_plot.plt"},
    {"PLT (Tarvex-F, 0.025mm/1016dpi)", "plt-merged", ofPLT_Tarvex, 0, ppCurve_Res, pu1016, "_plot.plt"},
    {"TSF (Speedy400, 0.0508mm/500dpi)", "tsf", ofTSF, 0, ppCurve_Res, pu500, "_plot.tsf"},
    {"DST (Tajima, 0.1mm/254dpi)", "dst", ofDST, 0, ppStitch_Len, pu254, ""},
    {"GPGL (Tarvex-F,0.0125m/2032dpi)", "gpgl-2032", ofGPGL, 0, ppZero, pu2032, "_2032dpi.gpgl"},
    {"MPF (Morcal Plotter Format)", "mpf", ofMPF, 0, ppZero, puMM, ".mpf"},
}};
