// The job report that opens an MPF file, and the object dump of the
// message view.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"

// Clears lines and writes the 16 report lines: page size, QR text, the
// registration frame and the fixed half-cut options, lengths in mm "%4.3f".
void Write_Report(TPDF_PathCore& core, TStrings& lines);
// The same from a page size and QR text read beforehand: asks the page
// nothing, so it runs on any thread.
void Write_Report(const TReg_Info& reg, TfPt page, const std::string& qr_text, TStrings& lines);

// Appends one line per object: "Obj #" + number (3 digits at least) + " " +
// the label "복잡도 " in code page 949 + operations per point of cut length
// "%1.3f" ("-" for an object without cut length).
void Dump_Objs(const TPDF_PathCore& core, const TObj_List& list, TStrings& lines);

// The dump's label as stored: "복잡도 " in code page 949 (UTF-8 when the
// system has no converter for that code page).
const std::string& Dump_Label_CP949();
