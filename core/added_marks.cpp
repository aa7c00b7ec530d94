// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/added_marks.h"

#include "core/text_format.h"
#include "core/units.h"

#include <algorithm>

TError Place_Added_Marks(const TfRect& content, TfPt page_size, const TAdded_Mark_Settings& settings,
                         std::array<TfRect, 4>& marks)
{
    if (!(settings.Size_mm > 2) || !(settings.Size_mm <= 50))
        return {TError_Kind::Bad_Setting, Fmt("a mark size of %g mm is out of range (above 2 mm, up to 50 mm)",
                                              double(settings.Size_mm)),
                {}};
    if (!(settings.Inset_mm >= 0) || !(settings.Inset_mm <= 100))
        return {TError_Kind::Bad_Setting,
                Fmt("a mark gap of %g mm is out of range (0 to 100 mm)", double(settings.Inset_mm)), {}};
    const float size = Mm_To_Pt(settings.Size_mm), gap = Mm_To_Pt(settings.Inset_mm);
    const float left = content.Left - gap - size, top = content.Top - gap - size;
    const float right = content.Right + gap, bottom = content.Bottom + gap;
    if (left < 0 || top < 0 || right + size > page_size.X || bottom + size > page_size.Y)
        return {TError_Kind::Bad_Setting,
                Fmt("registration marks of %g mm, %g mm from the art, do not fit on the page: it needs ", double(settings.Size_mm),
                    double(settings.Inset_mm)) +
                    Fmt("%.1f mm more on its sides",
                        double(Pt_To_Mm(std::max({-left, -top, right + size - page_size.X, bottom + size - page_size.Y})))),
                {}};
    marks = {TfRect{left, top, left + size, top + size}, TfRect{right, top, right + size, top + size},
             TfRect{right, bottom, right + size, bottom + size}, TfRect{left, bottom, left + size, bottom + size}};
    return {};
}
