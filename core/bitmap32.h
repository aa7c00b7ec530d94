// A plain 32-bit bitmap: rows top to bottom, each pixel blue, green, red,
// alpha in memory order (0xAARRGGBB as a little-endian uint32).
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

struct TBitmap32 {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // Width * Height

    void Resize(int w, int h, std::uint32_t fill = 0xFFFFFFFFu)
    {
        Width = w > 0 ? w : 0;
        Height = h > 0 ? h : 0;
        Pixels.assign(static_cast<std::size_t>(Width) * Height, fill);
    }
    std::uint32_t* Scan_Line(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width; }
    const std::uint32_t* Scan_Line(int y) const { return Pixels.data() + static_cast<std::size_t>(y) * Width; }
    bool Empty() const { return Width == 0 || Height == 0; }
};
