// Whether a page can paint in a spot colour at all, told from its resources
// without running its content: a path is painted in a Separation or DeviceN
// colour only through a colour space named in the resources of the page or
// of a form, pattern or Type 3 font it draws. Most pages have none, and
// looking for the spot colours of such a page need not walk its drawing.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

extern "C" {
#include <mupdf/fitz.h>
}

// False only when no resource the page's content can reach holds a
// Separation or DeviceN space (also under Indexed or Pattern). True when
// one does, and whenever the resources cannot be read or are too many to
// look through: the caller then walks the page as before.
bool Page_May_Paint_Spot(fz_context* ctx, fz_page* page);
