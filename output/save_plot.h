// The output driver: the one entry through which the core's lists are
// written to a file in the language of a machine.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"
#include "core/units.h"
#include "output/out_format.h"
#include "output/plot_frame.h"
#include "output/save_result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writes the marks, half-cut and full-cut lists in the order of format to
// file_name (created or replaced through a temporary file). Reports the
// rendering time and "  Saved : " + file_name through the core's messages,
// or, when no file was written (a stitch file of an empty half cut, a code
// that is no output format), "  Not Saved : " + file_name + " (" + why +
// ")". Returns false, with the reason in *error and as an mcErr message,
// when the file cannot be written; the target is then left as it was. stitch_plan,
// when given, receives the stitch plan text of format 9; result, when
// given, what was written.
bool Save_Plot(TPDF_PathCore& core, TOut_Format format, const std::string& file_name, std::uint8_t curve_flag,
               float curve_param, TPlot_Unit unit, std::string* error = nullptr, TStrings* stitch_plan = nullptr,
               TSave_Result* result = nullptr);

// One file of Save_Plots, with what Save_Plot takes for it.
struct TSave_Request {
    TOut_Format Format = ofNone;
    std::string File;
    std::uint8_t Curve_Flag = 0;
    float Curve_Param = 0;
    TPlot_Unit Unit = puPt;
    // The bytes written are handed back in the result (TSave_Result::Bytes),
    // so that a job is sent exactly as this save wrote it.
    bool Keep_Bytes = false;
};

// Save_Plot for one request.
bool Save_Plot(TPDF_PathCore& core, const TSave_Request& req, std::string* error, TStrings* stitch_plan,
               TSave_Result* result);

// Called after each file of Save_Plots with the request's index, the
// stitch plan text (stitch file) and what was written; false stops the run.
using TSave_Done = std::function<bool(size_t index, const TStrings& stitch_plan, const TSave_Result& result)>;

// Saves the requests as Save_Plot called for each in turn would: the same
// files, the same messages in the same order, the core's lists left the
// same. The files are worked out in memory together on the worker pool,
// then written and reported in request order, done called after each; when
// done returns false no later file is written and its messages are not
// sent.
void Save_Plots(TPDF_PathCore& core, const std::vector<TSave_Request>& requests, const TSave_Done& done);

// Fills lines with the text of a plotter-language file (formats 3 to 8) or
// appends the MPF body (format 10, lines are not cleared).
void Render_Plot(TPDF_PathCore& core, TOut_Format format, TStrings& lines, std::uint8_t curve_flag,
                 float curve_param, TPlot_Unit unit);

// Puts a list of marks into the order the merged-run PLT writes them in
// (Merged_Mark_Order): exactly four marks right-bottom, left-bottom,
// left-top, right-top around their mean centre. Any other list, or four
// marks that do not take one quadrant each, is left as it is.
void Order_Marks(TObj_List& list);

// The plot frame of a save of req from the core: the marks' frame, the page
// and document sizes, the number format, pens and layer names, and the
// request's curve parameter in the field the format uses it as.
TPlot_Frame Plot_Frame_Of(const TPDF_PathCore& core, const TSave_Request& req);

// Width and height in points of the current page of the core's document,
// which the page load keeps equal to Page_Size; Page_Size when there is no
// page to ask.
TfPt Doc_Page_Size(const TPDF_PathCore& core);
