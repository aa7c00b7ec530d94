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

// What the one curve parameter of a save request is to a format's writer.
enum TCurve_Use : std::uint8_t {
    cuNone,        // nothing: the format has no curve setting
    cuCurve_Res,   // the curve resolution in mm (DMPL re-sampling, plain PLT's point step)
    cuFidelity,    // a curve resolution in mm, turned into the curve fidelity in percent
    cuStitch_Len,  // the stitch length in mm
};

// What the save driver needs to know of a format, so that no switch
// elsewhere has to.
struct TOut_Format_Info {
    TOut_Format Format;
    // Written as plotter-language command lines from the marks and cut lists.
    bool Plotter_Lines;
    // The plotter languages of cutting machines take the cutter paths
    // (overcut, blade offset); the stitch file, the MPF body and the PDF not.
    bool Cutter_Paths;
    TCurve_Use Curve;
    // The order in which several formats are worked out: the costly first,
    // so that the last to finish is a short one; the merged-run PLT goes
    // first, on the calling thread, where its own parallel work spreads.
    std::uint8_t Cost_Rank;
};

// One row per format code, in code order.
inline constexpr std::array<TOut_Format_Info, 11> Out_Formats{{
    {ofNone, false, false, cuNone, 3},
    {ofPDF, false, false, cuNone, 1},
    {ofAI, false, false, cuNone, 3},
    {ofGPGL, true, true, cuNone, 2},
    {ofDMPL, true, true, cuCurve_Res, 3},
    {ofPLT, true, true, cuCurve_Res, 3},
    {ofPLT_Pen, true, true, cuNone, 3},
    {ofPLT_Tarvex, true, true, cuFidelity, 0},
    {ofTSF, true, true, cuNone, 3},
    {ofDST, false, false, cuStitch_Len, 1},
    {ofMPF, false, false, cuNone, 1},  // with the page's QR code read for its report
}};

// The row of format; ofNone's for a code that is no format.
constexpr const TOut_Format_Info& Out_Format_Info(TOut_Format format)
{
    return format < Out_Formats.size() ? Out_Formats[format] : Out_Formats[ofNone];
}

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
