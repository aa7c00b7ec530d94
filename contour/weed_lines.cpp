// SPDX-License-Identifier: AGPL-3.0-or-later
#include "contour/weed_lines.h"

#include "contour/clip_units.h"

#include <algorithm>
#include <limits>

namespace {

struct TSpan {
    double Lo, Hi;
};

// The middles of the gaps at least min_gap wide between the spans, in
// order.
std::vector<double> Gap_Middles(std::vector<TSpan> spans, double min_gap)
{
    std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) { return a.Lo < b.Lo; });
    std::vector<double> middles;
    double reach = -std::numeric_limits<double>::infinity();
    for (const TSpan& s : spans) {
        if (reach > -std::numeric_limits<double>::infinity() && s.Lo - reach >= min_gap)
            middles.push_back((reach + s.Lo) / 2);
        reach = std::max(reach, s.Hi);
    }
    return middles;
}

}  // namespace

TWeed_Result Weed_Cuts(const std::vector<std::vector<TFit_Pt>>& objects, const TWeed_Settings& settings)
{
    TWeed_Result result;
    std::vector<TSpan> xs, ys;
    for (const auto& obj : objects) {
        if (obj.empty())
            continue;
        TSpan x{obj[0].X, obj[0].X}, y{obj[0].Y, obj[0].Y};
        for (const TFit_Pt& p : obj) {
            x = {std::min(x.Lo, p.X), std::max(x.Hi, p.X)};
            y = {std::min(y.Lo, p.Y), std::max(y.Hi, p.Y)};
        }
        xs.push_back(x);
        ys.push_back(y);
    }
    if (xs.empty())
        return result;
    const double margin = std::max(0.0f, settings.Margin_mm) * Pt_Per_mm;
    double x0 = xs[0].Lo, x1 = xs[0].Hi, y0 = ys[0].Lo, y1 = ys[0].Hi;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        x0 = std::min(x0, xs[i].Lo);
        x1 = std::max(x1, xs[i].Hi);
        y0 = std::min(y0, ys[i].Lo);
        y1 = std::max(y1, ys[i].Hi);
    }
    x0 -= margin;
    y0 -= margin;
    x1 += margin;
    y1 += margin;
    result.Box = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (!settings.Lines)
        return result;
    const double min_gap = std::max(0.0f, settings.Min_Gap_mm) * Pt_Per_mm;
    // A gap in the objects' extents across y is free along the whole width.
    for (double y : Gap_Middles(ys, min_gap))
        result.Lines.push_back({{x0, y}, {x1, y}});
    for (double x : Gap_Middles(xs, min_gap))
        result.Lines.push_back({{x, y0}, {x, y1}});
    return result;
}
