// SPDX-License-Identifier: AGPL-3.0-or-later
#include "contour/contour_page.h"

#include "contour/art_shapes.h"
#include "contour/curve_fit.h"
#include "contour/mask_trace.h"
#include "pdf/canvas_script.h"
#include "pdf/pdf_page.h"

#include <algorithm>

namespace {

// The outline's colour in the view: the magenta print shops know cut lines by.
constexpr std::uint8_t Contour_Rgb[3] = {236, 0, 140};

void Write_Outlines(const ClipperLib::Paths& outlines, double tolerance_pt, float dpi, TPage_Path_Sink& sink)
{
    for (const ClipperLib::Path& poly : outlines) {
        std::vector<TFit_Pt> pts;
        pts.reserve(poly.size());
        for (const ClipperLib::IntPoint& p : poly)
            pts.push_back({p.X / Clip_Scale, p.Y / Clip_Scale});
        sink.Begin_Path();
        if (Fit_Closed_Outline(pts, tolerance_pt, dpi / 72.0, sink) == 0)
            continue;
        sink.Stroke_Color(Contour_Rgb[0], Contour_Rgb[1], Contour_Rgb[2]);
        sink.Paint(tpStroke);
    }
}

}  // namespace

bool Contour_Script(TPDF_Page& page, const TContour_Settings& settings,
                    const std::function<bool(const std::string& layer)>& is_art, float dpi, TContour_Result& result)
{
    result = {};
    const double tolerance_pt = std::max(0.001f, settings.Tolerance_mm) * Pt_Per_mm;
    // A quarter of the tolerance for the flattened art, a quarter for the
    // offset's arcs (in Build_Contours), the rest for the fitted curves:
    // finer art only adds points for the polygon library to sort, which
    // is most of the time a sheet of stickers takes.
    TArt_Shapes shapes(0.25 * tolerance_pt);
    TArt_Mask mask;
    if (!page.Art(is_art, shapes, &mask, settings.Mask_Dpi, settings.White_Level))
        result.Fault = page.Script_Fault.empty() ? "the page's art could not be read in full" : page.Script_Fault;
    if (shapes.Failed())
        return false;
    ClipperLib::Paths area = shapes.Area();
    ClipperLib::Paths raster;
    std::string trace_error;
    if (!Trace_Mask(mask, 0.25 * tolerance_pt, raster, &trace_error))
        result.Fault = trace_error;
    area.insert(area.end(), raster.begin(), raster.end());
    const ClipperLib::Paths outlines = Build_Contours(area, settings, &result.Count);
    std::string text;
    const auto writer = New_Canvas_Writer(text);
    Write_Outlines(outlines, 0.5 * tolerance_pt, dpi, *writer);
    result.Lines = Split_Text_Lines(text, false);
    return true;
}
