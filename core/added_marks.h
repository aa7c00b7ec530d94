// Registration marks for a page that has none: four filled squares at the
// corners of what is printed and cut, the kind the mark reader reads (a
// square larger than 2 mm, the origin at the top-left mark), so that the
// page printed with them and the cut files made from it agree.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/error.h"
#include "core/geometry.h"

#include <array>

struct TAdded_Mark_Settings {
    float Size_mm = 5;   // side of each square (above the reader's 2 mm)
    float Inset_mm = 5;  // gap from the art and cut lines to the marks
};

// The squares, in the page frame (points, y downward), top-left first,
// then top-right, bottom-right, bottom-left. content: the box of the art
// and the cut objects. Refused (Bad_Setting) with a message when they do
// not fit on the page or the size is not above 2 mm.
TError Place_Added_Marks(const TfRect& content, TfPt page_size, const TAdded_Mark_Settings& settings,
                         std::array<TfRect, 4>& marks);
