// What reading one page leaves: the marks and cut lists with their figures,
// the registration frame, the page size and what could not be read. A value
// of its own, which the core holds and the steps after the read take.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/cut_sources.h"
#include "core/path_obj.h"

#include <optional>

struct TPage_Result {
    TfPt Page_Size{300, 300};
    TReg_Info Reg{{0, 0}, {120, 120}, {300, 300}};
    // The script lines of the page, kept only when they are to be printed.
    TStrings Text;
    // What of the page last read could not be read in full (a damaged
    // content stream, an abandoned drawing), one line each; empty when the
    // page was read completely.
    TStrings Page_Faults;

    // Marks, half cut, full cut and a plot file laid over the page.
    TObj_List Regs_, ObjHs_, ObjFs_, Plts_;
    // The perforation and crease lists (read from spot colours, or layers
    // named for them); empty on most pages.
    TObj_List ObjPs_, ObjCs_;
    // The filled shapes taken out of the cut lists, kept for the view.
    TRgn_List Info_FillObjs;
    TReports Reports;  // of the pipeline's last run
    // The figures of each cut list of the page last read (all zero when
    // its layer is not on the page or holds nothing).
    TReports Half_Reports, Full_Reports, Perf_Reports, Crease_Reports;
    // Where the perforation and crease lists were read from on this page
    // (a layer, or "spot:NAME"); empty when the page has no such list.
    std::string Perf_Source, Crease_Source;
    // The spot colour of each list read from one, as the page defines it
    // (no name for a list read from a layer).
    TSpot_Ink Half_Ink, Full_Ink, Perf_Ink, Crease_Ink;
    // The spot colorants the page paints, once something asked for them
    // (it takes a walk of the page); cleared when a page is read.
    std::optional<TStrings> Colorants;
};
