// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/view_labels.h"

#include <algorithm>

namespace {

std::int64_t Cell_Key(int cx, int cy) { return (std::int64_t(cx) << 32) ^ std::uint32_t(cy); }

}  // namespace

TLabel_Space::TLabel_Space(TCanvas& canvas, TiPt origin) : Canvas_(canvas), Clip_(canvas.Clip_Rect()), Origin_(origin)
{
    // Cells of a number's height: a number covers a handful of them.
    Cell_ = std::max(4, Number_Extent("0").Y);
}

TiPt TLabel_Space::Number_Extent(const std::string& text)
{
    const std::size_t n = std::min(text.size(), std::size(Extents_) - 1);
    if (Extents_[n].Y == 0)
        Extents_[n] = Canvas_.Text_Extent(std::string(n, '0'));
    return Extents_[n];
}

bool TLabel_Space::Take(const TiRect& box)
{
    const TiRect b{box.Left - Label_Gap - Origin_.X, box.Top - Label_Gap - Origin_.Y,
                   box.Right + Label_Gap - Origin_.X, box.Bottom + Label_Gap - Origin_.Y};
    auto cell = [this](int v) { return v >= 0 ? v / Cell_ : -((-v + Cell_ - 1) / Cell_); };
    const int x0 = cell(b.Left), x1 = cell(b.Right - 1), y0 = cell(b.Top), y1 = cell(b.Bottom - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (Used_.count(Cell_Key(x, y)))
                return false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Used_.insert(Cell_Key(x, y));
    return true;
}

bool TLabel_Space::In_Clip(const TiRect& box) const
{
    return box.Right > Clip_.Left && box.Left < Clip_.Right && box.Bottom > Clip_.Top && box.Top < Clip_.Bottom;
}
