// SPDX-License-Identifier: AGPL-3.0-or-later
// The curve pass finds close points through a grid of the neighbour's
// points. Its marks must be those of the plain chain-by-chain test on
// crossing circles and at tolerances where the grid gives up its cells, and
// those of the earlier sorted search on the large pages that made the pass
// slow (marks recorded from it, as a digest per page).
#include "convert/page_loader.h"
#include "optimize/passes.h"
#include "pass_fixture.h"
#include "reference_passes.h"
#include "support/bench_pages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>

namespace {

std::vector<int> Marks(const TObj_List& list)
{
    std::vector<int> marks;
    for (const auto& obj : list)
        for (const TPath_Op& op : obj->Ops) marks.push_back(op.Curve_Mark);
    return marks;
}

// Circles of radius rad (points) at random centres in a square of side
// points; every fifth one drawn again in the other number of pieces.
TObj_List Crossing_Circles(int n, float rad, float side, unsigned seed)
{
    std::mt19937 rng(seed);
    auto coord = [&] { return rad + (side - 2 * rad) * static_cast<float>(rng() % 10000u) / 10000.0f; };
    TObj_List list;
    for (int k = 0; k < n; ++k) {
        float x = coord(), y = coord();
        list.push_back(Circle(x, y, rad, k % 2 ? 2 : 4));
        if (k % 5 == 0) list.push_back(Circle(x + 0.5f, y, rad, k % 2 ? 4 : 2));
    }
    return list;
}

struct TGrid_Case {
    const char* Name;
    int Circles;
    float Rad, Side, Tol_Mm;
};

}  // namespace

TEST(Curve_Grid, Marks_As_The_Plain_Test)
{
    const TGrid_Case cases[] = {
        {"long crossing circles", 40, 280, 1200, 1},
        {"short circles", 60, 40, 600, 1},
        {"wide tolerance", 30, 200, 900, 8},
        // Squares below the smallest normal float: one cell for all.
        {"tolerance without cells", 12, 100, 500, 1e-20f},
        {"tolerance of infinite square", 6, 100, 400, 1e30f},
        {"negative tolerance", 6, 100, 400, -1},
    };
    for (const TGrid_Case& c : cases) {
        TObj_List fast = Crossing_Circles(c.Circles, c.Rad, c.Side, 5);
        TObj_List plain = Copy_List(fast);
        TPass_Core core;
        Optimize_Curve(*core, fast, c.Tol_Mm);
        Ref_Curve(plain, c.Tol_Mm);
        EXPECT_EQ(Marks(fast), Marks(plain)) << c.Name;
    }
}

namespace {

// Curve marks of both cut lists of the page, in order, as a digest.
std::string Marks_Digest(const std::string& file)
{
    TPDF_PathCore core;
    core.Opti_Route_Style = rsRoute_None;  // the order as read; routing is not under test
    if (!Load_Doc(core, file, nullptr, true)) return "not loaded";
    std::uint64_t h = 1469598103934665603ull;
    int count[3] = {};
    for (const TObj_List* list : {&core.ObjHs_, &core.ObjFs_})
        for (int m : Marks(*list)) {
            h = (h ^ std::uint64_t(m)) * 1099511628211ull;
            ++count[m % 3];
        }
    return std::to_string(count[0]) + " " + std::to_string(count[1]) + " " + std::to_string(count[2]) + " " +
           std::to_string(h);
}

}  // namespace

TEST(Curve_Grid, Large_Pages_Keep_Their_Marks)
{
    TTemp_Dir dir;
    const std::string sign = dir.File("sign.pdf");
    {
        std::vector<unsigned char> bytes = Circle_Sign_900();
        std::ofstream(sign, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const std::pair<std::string, std::string> pages[] = {
        {"fuzz/regressions/pdf/slow-curve.pdf", "1072 0 263 8327992852735410955"},
        // These two hold a path with a point beyond the coordinate limit,
        // which the reader drops whole: their digests are of that reading.
        {"fuzz/regressions/pdf/slow-curve-2.pdf", "4003 0 642 12885596643389563345"},
        {"fuzz/regressions/pdf/slow-curve-3.pdf", "2186 0 118 5289619808788438979"},
        {sign, "4492 2 6 5096094687126473765"},
    };
    for (const auto& [file, want] : pages) EXPECT_EQ(Marks_Digest(file), want) << file;
}
