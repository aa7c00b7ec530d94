// SPDX-License-Identifier: AGPL-3.0-or-later
#include "contour/mask_trace.h"

#include <potracelib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

using namespace ClipperLib;

namespace {

constexpr int Word_Bits = static_cast<int>(sizeof(potrace_word) * CHAR_BIT);

struct TPotrace_Bits {
    potrace_bitmap_t Map{};
    std::vector<potrace_word> Words;

    explicit TPotrace_Bits(const TArt_Mask& mask)
    {
        Map.w = mask.Width;
        Map.h = mask.Height;
        Map.dy = (mask.Width + Word_Bits - 1) / Word_Bits;
        Words.assign(static_cast<std::size_t>(Map.dy) * Map.h, 0);
        for (int j = 0; j < mask.Height; ++j) {
            potrace_word* row = Words.data() + static_cast<std::size_t>(j) * Map.dy;
            for (int i = 0; i < mask.Width; ++i)
                if (mask.At(i, j))
                    row[i / Word_Bits] |= potrace_word(1) << (Word_Bits - 1 - i % Word_Bits);
        }
        Map.map = Words.data();
    }
};

struct TState_Free {
    void operator()(potrace_state_t* s) const { potrace_state_free(s); }
};
struct TParam_Free {
    void operator()(potrace_param_t* p) const { potrace_param_free(p); }
};

// Mask pixels (potrace's grid has its rows in the mask's order) to points.
struct TPixel_Frame {
    double Left, Top, Pt_Per_Pixel;
    IntPoint operator()(potrace_dpoint_t p) const
    {
        return To_Clip((Left + p.x) * Pt_Per_Pixel, (Top + p.y) * Pt_Per_Pixel);
    }
};

void Add_Bezier(Path& out, potrace_dpoint_t a, const potrace_dpoint_t c[3], const TPixel_Frame& frame,
                double flat_px)
{
    const double dd = std::max(std::hypot(a.x - 2 * c[0].x + c[1].x, a.y - 2 * c[0].y + c[1].y),
                               std::hypot(c[0].x - 2 * c[1].x + c[2].x, c[0].y - 2 * c[1].y + c[2].y));
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * dd / flat_px))), 1, 200);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        out.push_back(frame({w0 * a.x + w1 * c[0].x + w2 * c[1].x + w3 * c[2].x,
                             w0 * a.y + w1 * c[0].y + w2 * c[1].y + w3 * c[2].y}));
    }
}

Path Flatten(const potrace_curve_t& curve, const TPixel_Frame& frame, double flat_px)
{
    Path out;
    if (curve.n <= 0)
        return out;
    potrace_dpoint_t at = curve.c[curve.n - 1][2];
    for (int k = 0; k < curve.n; ++k) {
        const potrace_dpoint_t* c = curve.c[k];
        if (curve.tag[k] == POTRACE_CORNER) {
            out.push_back(frame(c[1]));
            out.push_back(frame(c[2]));
        } else {
            Add_Bezier(out, at, c, frame, flat_px);
        }
        at = c[2];
    }
    return out;
}

}  // namespace

bool Trace_Mask(const TArt_Mask& mask, double flatness, Paths& area, std::string* error)
{
    area.clear();
    if (!mask.Any)
        return true;
    TPotrace_Bits bits(mask);
    std::unique_ptr<potrace_param_t, TParam_Free> param(potrace_param_default());
    if (!param) {
        if (error)
            *error = "out of memory";
        return false;
    }
    param->turdsize = 0;  // a speck of ink is art too; the size rule drops it later
    std::unique_ptr<potrace_state_t, TState_Free> state(potrace_trace(param.get(), &bits.Map));
    if (!state || state->status != POTRACE_STATUS_OK) {
        if (error)
            *error = "the page's images could not be traced";
        return false;
    }
    const double pt_per_px = 72.0 / mask.Dpi;
    const TPixel_Frame frame{double(mask.Left), double(mask.Top), pt_per_px};
    Paths traced;
    for (const potrace_path_t* p = state->plist; p; p = p->next) {
        Path poly = Flatten(p->curve, frame, flatness / pt_per_px);
        if (poly.size() >= 3)
            traced.push_back(std::move(poly));
    }
    // Outlines and holes alternate inward: even-odd gives the inked area.
    Clipper c;
    c.AddPaths(traced, ptSubject, true);
    c.Execute(ctUnion, area, pftEvenOdd, pftEvenOdd);
    return true;
}
