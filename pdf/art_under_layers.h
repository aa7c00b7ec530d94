// The page to print: a layered PDF of cut lines and marks (one page, as the
// layered writer makes it) with the page of the source document it was
// made from drawn beneath them, as a layer of its own, so that the marks
// print exactly where the cut files expect them.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/error.h"

#include <string>
#include <vector>

// The layer the source page is drawn in.
inline constexpr const char* Art_Layer_Name = "Artwork";

// layers: the layered PDF's bytes, replaced by the result. source: the
// document's bytes; page: its page (from 1), drawn as the conversion saw
// it (top-left of its crop box at the top-left of the layered page, its
// /Rotate applied). Runs on a MuPDF context of its own, so any thread may
// call it. Fails (layers untouched) on a source that cannot be read.
TError Put_Art_Under_Layers(const std::vector<unsigned char>& source, int page, std::string& layers);
