// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qr/converter/qr_reader.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Black = 0xFF000000u, White = 0xFFFFFFFFu;

struct TCrop_Case {
    const char* Name;
    int W, H;
    std::vector<std::pair<int, int>> Dark;
    bool Result;
    int Out_W, Out_H;
    std::pair<int, int> First_Dark_At;  // where Dark[0] lands, (-1, -1) when cut away
};

void PrintTo(const TCrop_Case& c, std::ostream* os) { *os << c.Name; }

}  // namespace

class CropDark : public ::testing::TestWithParam<TCrop_Case> {};

TEST_P(CropDark, CutsToTheDarkContent)
{
    const TCrop_Case& c = GetParam();
    TBitmap32 bmp;
    bmp.Resize(c.W, c.H, White);
    for (auto [x, y] : c.Dark)
        bmp.Scan_Line(y)[x] = Black;
    EXPECT_EQ(Crop_Dark(bmp), c.Result);
    EXPECT_EQ(bmp.Width, c.Out_W);
    EXPECT_EQ(bmp.Height, c.Out_H);
    int dark = 0;
    for (std::uint32_t p : bmp.Pixels)
        dark += p == Black;
    auto [fx, fy] = c.First_Dark_At;
    if (fx >= 0) {
        EXPECT_EQ(bmp.Scan_Line(fy)[fx], Black);
    } else {
        EXPECT_EQ(dark, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CropDark,
    ::testing::Values(
        // Only (0, 0) dark: the rectangle (0, 0)-(5, 5) without its right and bottom edge.
        TCrop_Case{"Origin", 100, 80, {{0, 0}}, true, 5, 5, {0, 0}},
        // Grown by 5 on each side, the right and bottom edge excluded.
        TCrop_Case{"Middle", 100, 80, {{20, 30}, {40, 50}}, true, 30, 30, {5, 5}},
        // At the far corner the last row and column fall outside the cut.
        TCrop_Case{"FarCorner", 100, 80, {{99, 79}}, true, 5, 5, {-1, -1}},
        // No dark pixel: the top-left 40 x 40.
        TCrop_Case{"Blank", 100, 80, {}, false, 40, 40, {-1, -1}},
        // A blank bitmap smaller than that still gives 40 x 40, white.
        TCrop_Case{"SmallBlank", 10, 10, {}, false, 40, 40, {-1, -1}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CropDarkGreen, OnlyTheGreenChannelCounts)
{
    TBitmap32 bmp;
    bmp.Resize(50, 50, White);
    bmp.Scan_Line(10)[10] = 0xFF00FF00u;  // pure green: light
    bmp.Scan_Line(20)[20] = 0xFFFF7FFFu;  // green 127: dark
    EXPECT_TRUE(Crop_Dark(bmp));
    EXPECT_EQ(bmp.Width, 10);
    EXPECT_EQ(bmp.Height, 10);
}
