// SPDX-License-Identifier: AGPL-3.0-or-later
#include "contour/art_bounds.h"

#include "contour/art_shapes.h"
#include "pdf/pdf_page.h"
#include "pdf/raster_art.h"

#include <algorithm>

namespace {

void Take(TArt_Box& out, double left, double top, double right, double bottom)
{
    const TfRect r{float(left), float(top), float(right), float(bottom)};
    if (!out.Any)
        out.Box = r;
    out.Box = {std::min(out.Box.Left, r.Left), std::min(out.Box.Top, r.Top), std::max(out.Box.Right, r.Right),
               std::max(out.Box.Bottom, r.Bottom)};
    out.Any = true;
}

}  // namespace

TArt_Box Art_Box(TPDF_Page& page, const TContour_Settings& settings,
                 const std::function<bool(const std::string& layer)>& is_art)
{
    TArt_Box out;
    TArt_Shapes shapes(0.1);
    TArt_Mask mask;
    if (!page.Art(is_art, shapes, &mask, std::max(18.0f, settings.Mask_Dpi / 4), settings.White_Level))
        out.Fault = page.Script_Fault.empty() ? "the page's art could not be read in full" : page.Script_Fault;
    for (const ClipperLib::Path& poly : shapes.Area())
        for (const ClipperLib::IntPoint& p : poly)
            Take(out, p.X / Clip_Scale, p.Y / Clip_Scale, p.X / Clip_Scale, p.Y / Clip_Scale);
    if (mask.Any) {
        const double px = 72.0 / mask.Dpi;
        for (int j = 0; j < mask.Height; ++j)
            for (int i = 0; i < mask.Width; ++i)
                if (mask.At(i, j))
                    Take(out, (mask.Left + i) * px, (mask.Top + j) * px, (mask.Left + i + 1) * px,
                         (mask.Top + j + 1) * px);
    }
    return out;
}
