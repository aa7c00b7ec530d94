// Loading a document into the core and reading one of its pages into the
// mark, half-cut and full-cut lists.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"

#include <string>

class TPreview_List;

// Opens a PDF or AI file, fills preview (when given) with one thumbnail per
// page and reads page first_page. The result is Load_Page's; false too when
// the file is missing or cannot be loaded (then nothing is sent, the
// previous document and objects stay, and core.Load_Error says why), or has
// no page first_page (then the document is loaded, no page is read and
// core.Load_Error says so).
bool Load_Doc(TPDF_PathCore& core, const std::string& file, TPreview_List* preview, bool with_full_cut,
              int first_page = 1);

// Reads page n: mirrors and turns it as the options ask, empties the lists,
// reads the marks and the cut layers. True when a cut list holds objects.
bool Load_Page(TPDF_PathCore& core, int n, bool with_full_cut);

// Reads the cut lists of the selected page: the half and full cut into
// ObjHs_ and ObjFs_, the perforation and crease lists into ObjPs_ and
// ObjCs_ when the page has them (their sources in Perf_Source and
// Crease_Source).
void Build_Page_Objs(TPDF_PathCore& core, bool with_full_cut);

// The spot colorants the selected page paints (as the page spells them),
// found once per page read and kept in core.Colorants.
const TStrings& Page_Colorants(TPDF_PathCore& core);
// Whether the selected page has the source: the layer, or paths painted
// in the spot colour.
bool Source_On_Page(TPDF_PathCore& core, const std::string& source);

// Frees the objects whose box strictly encloses the whole page (the sheet's
// frame drawn on the cut layer, or artwork bleeding past every edge).
void Drop_Page_Frames(TPDF_PathCore& core, TObj_List& list);
