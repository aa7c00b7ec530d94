// What a writer needs of the page and the settings besides the lists it
// writes, as one value: a save prepares it on the calling thread, and the
// writers and the save job take it instead of the conversion core.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/cut_mode.h"
#include "core/cut_sources.h"
#include "core/cutter_options.h"
#include "core/perforation.h"
#include "core/path_obj.h"
#include "core/units.h"

#include <string>

// Which list a writer is given, where a format marks the cut lists apart
// (DMPL's pen line).
enum TList_Role : std::uint8_t { lrOther, lrHalf_Cut, lrFull_Cut, lrPerforation, lrCrease };

struct TPlot_Frame {
    // The marks' frame; plotter coordinates start at its origin.
    TReg_Info Reg{{0, 0}, {120, 120}, {300, 300}};
    // The page as read (the PDF layers' flip, the pen plotter's frame).
    TfPt Page_Size{300, 300};
    // The size of the document's page (the PDF page, the stitch file's
    // sheet, the MPF report); Page_Size when there is no page to ask.
    TfPt Doc_Size{300, 300};
    // The document, whose QR code the MPF report reads.
    std::string Doc_File;
    TNum_Format Num_Format = nfInteger;
    TPlot_Unit Unit = puPt;
    // The one curve setting of a save, named for what it is to the format
    // written (TCurve_Use); the others stay 0.
    float Curve_Res_Mm = 0;  // DMPL re-sampling, plain PLT's point step
    double Fidelity = 0;     // merged-run PLT, percent (50 to 100)
    float Stitch_Mm = 0;     // stitch file
    // Pens, overcut and blade offset.
    TCutter_Options Cutter;
    std::string Layer_HalfCut = "KissCut";
    std::string Layer_FlexCut = "FlexCut";
    // The cut lists' modes, and the perforation pattern in points.
    TCut_Modes Modes;
    TPerforation Perforation;
    // The spot colours the lists were read from (no name: a layer's).
    TSpot_Ink Half_Ink, Full_Ink;
    // The perforation and crease lists' sources and spot colours.
    std::string Layer_PerfCut, Layer_Crease;
    TSpot_Ink Perf_Ink, Crease_Ink;
};

// The format 7 curve fidelity in percent for a curve resolution in mm.
double Tarvex_Fidelity(float curve_res_mm);
