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
    explicit TLabel_Space(TCanvas& canvas);

    // True, and the box taken, when box (grown by Label_Gap) lies in the
    // clip and overlaps no box taken before.
    bool Take(const TiRect& box);
    // Extent of text made of digits, measured once per length (the
    // numbers' digits share one width in the view's fonts).
    TiPt Number_Extent(const std::string& text);

private:
    TCanvas& Canvas_;
    TiRect Clip_;
    int Cell_ = 8;
    std::unordered_set<std::int64_t> Used_;
    TiPt Extents_[24]{};
};
