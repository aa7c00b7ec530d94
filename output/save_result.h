// What a save left on disk, so that the caller reports only files that
// exist and says when a job holds nothing to cut.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"
#include "output/out_format.h"

#include <string>

struct TSave_Result {
    // The file was written with this job. False for a stitch file of an
    // empty half-cut layer and for codes that are no output format.
    bool Written = false;
    // Every cut list the format writes (the half cut and, except for the
    // stitch file, the full cut) holds no line or curve.
    bool Nothing_To_Cut = false;
    // Why the file was not written, or the nothing-to-cut text; empty when
    // the file holds cut paths.
    std::string Note;
    // Why the save failed (Kind None when it did not).
    TError Error;
    // The file's bytes as written, when the request asked to keep them.
    std::string Bytes;
};

// True when the cut lists that format writes hold no line or curve.
bool Nothing_To_Cut(const TPDF_PathCore& core, TOut_Format format);

// "nothing to cut on layer "KissCut" or "FlexCut"" for the cut layers of
// format (the half-cut layer alone for the stitch file), the names kept to
// one line.
std::string Nothing_To_Cut_Text(const TPDF_PathCore& core, TOut_Format format);
