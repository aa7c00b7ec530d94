// Registration marks added around a page's art: where they go, and the
// settings and pages they cannot be placed with.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/added_marks.h"
#include "core/units.h"

#include <gtest/gtest.h>

namespace {

TEST(Added_Marks, CornersAroundTheContentAtTheGap)
{
    std::array<TfRect, 4> marks;
    ASSERT_FALSE(Place_Added_Marks({100, 100, 300, 200}, {595, 842}, {.Size_mm = 5, .Inset_mm = 5}, marks));
    const float s = Mm_To_Pt(5), g = Mm_To_Pt(5);
    EXPECT_EQ(marks[0], (TfRect{100 - g - s, 100 - g - s, 100 - g, 100 - g}));
    EXPECT_EQ(marks[2], (TfRect{300 + g, 200 + g, 300 + g + s, 200 + g + s}));
    // Squares, so that the reader takes their size as the mark size.
    for (const TfRect& m : marks)
        EXPECT_NEAR(m.Right - m.Left, m.Bottom - m.Top, 1e-3);
}

TEST(Added_Marks, RefusedWithAReason)
{
    const struct {
        const char* name;
        TfRect content;
        TAdded_Mark_Settings settings;
        const char* says;
    } cases[] = {
        {"art to the page's edge", {0, 0, 595, 842}, {}, "do not fit on the page"},
        {"marks too small to be read", {100, 100, 200, 200}, {.Size_mm = 2}, "out of range"},
        {"no size at all", {100, 100, 200, 200}, {.Size_mm = 0}, "out of range"},
        {"a negative gap", {100, 100, 200, 200}, {.Inset_mm = -1}, "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<TfRect, 4> marks;
        const TError e = Place_Added_Marks(c.content, {595, 842}, c.settings, marks);
        EXPECT_EQ(e.Kind, TError_Kind::Bad_Setting);
        EXPECT_NE(e.Message.find(c.says), std::string::npos) << e.Message;
    }
}

}  // namespace
