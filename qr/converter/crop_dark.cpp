// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qr/converter/qr_reader.h"

#include <algorithm>

namespace {

bool Is_Dark(std::uint32_t pixel)
{
    return ((pixel >> 8) & 0xFF) < 128;  // green
}

// A copy of the pixels [left, right) x [top, bottom); parts outside the
// source stay white.
TBitmap32 Copy_Rect(const TBitmap32& src, int left, int top, int right, int bottom)
{
    TBitmap32 out;
    out.Resize(right - left, bottom - top);
    for (int y = 0; y < out.Height && top + y < src.Height; ++y) {
        const std::uint32_t* from = src.Scan_Line(top + y) + left;
        int n = std::min(out.Width, src.Width - left);
        std::copy(from, from + n, out.Scan_Line(y));
    }
    return out;
}

}  // namespace

bool Crop_Dark(TBitmap32& bitmap)
{
    int l = bitmap.Width, t = bitmap.Height, r = -1, b = -1;
    for (int y = 0; y < bitmap.Height; ++y) {
        const std::uint32_t* row = bitmap.Scan_Line(y);
        for (int x = 0; x < bitmap.Width; ++x) {
            if (!Is_Dark(row[x]))
                continue;
            l = std::min(l, x);
            r = std::max(r, x);
            t = std::min(t, y);
            b = std::max(b, y);
        }
    }
    if (r < 0) {
        bitmap = Copy_Rect(bitmap, 0, 0, 40, 40);
        return false;
    }
    const int left = std::max(0, l - 5), top = std::max(0, t - 5);
    const int right = std::min(bitmap.Width - 1, r + 5), bottom = std::min(bitmap.Height - 1, b + 5);
    bitmap = Copy_Rect(bitmap, left, top, right, bottom);
    return true;
}
