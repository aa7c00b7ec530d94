// SPDX-License-Identifier: AGPL-3.0-or-later
// Room for the view's numbers. A number is drawn only where it keeps a few
// pixels from every number drawn before it and lies in the canvas's clip,
// so a big job at fit zoom shows its paths instead of a block of numbers;
// zoomed in, the numbers spread out and all of them show again.
#pragma once

#include "core/canvas.h"

#include <cstdint>
#include <string>
#include <unordered_set>

// Pixels kept free around a number.
inline constexpr int Label_Gap = 2;

class TLabel_Space {
public:
    // origin: the pixel of the page origin. Room is kept relative to it and
    // whatever the clip, so that a moved picture whose uncovered strips
    // are drawn alone shows the numbers a whole drawing shows.
    TLabel_Space(TCanvas& canvas, TiPt origin);

    // True, and the box taken, when box (grown by Label_Gap) overlaps no
    // box taken before.
    bool Take(const TiRect& box);
    // Whether box reaches into the canvas's clip: worth drawing.
    bool In_Clip(const TiRect& box) const;
    // Extent of text made of digits, measured once per length (the
    // numbers' digits share one width in the view's fonts).
    TiPt Number_Extent(const std::string& text);

private:
    TCanvas& Canvas_;
    TiRect Clip_;
    TiPt Origin_;
    int Cell_ = 8;
    std::unordered_set<std::int64_t> Used_;
    TiPt Extents_[24]{};
};
