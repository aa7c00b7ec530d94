// SPDX-License-Identifier: AGPL-3.0-or-later
// The page picture painted in bands side by side is, pixel for pixel, the
// picture painted in one piece: every mark, number and warning, whether it
// lies inside a band or across the rows where two meet, at any zoom and
// device pixel ratio.
#include "convert/page_loader.h"
#include "convert/view_draw.h"
#include "support/bench_pages.h"
#include "support/temp_dir.h"
#include "views/core_view_paint.h"
#include "views/path_view.h"

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

std::unique_ptr<TPDF_PathCore> Loaded(const std::vector<unsigned char>& bytes)
{
    static TTemp_Dir dir;
    static int n = 0;
    const std::string file = dir.File("page" + std::to_string(++n) + ".pdf");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto core = std::make_unique<TPDF_PathCore>();
    core->Options.Include(coOpti_Near);
    EXPECT_TRUE(Load_Doc(*core, file, nullptr, true));
    // Every mark the picture has, the thinned-out ones and the warnings
    // that are never thinned out.
    for (TCoreOption o : {coRender_Show_Route, coRender_Show_iObj, coRender_Show_ptOp, coRender_Show_Layer,
                           coRender_Warn_Opened, coRender_Warn_Angle, coRender_Warn_Line, coRender_Warn_Curve,
                           coRender_Warn_Near})
        core->Options.Include(o);
    core->Warn_Angle = 100;  // the squares' corners
    core->Warn_Angle_Len = 0;
    core->Warn_Near = 3;
    core->Clusters.Boxes = {{10, 10, 200, 150}, {-5, 300, 120, 420}};
    return core;
}

struct TBand_Case {
    const char* Name;
    int Page;        // 0: shapes in rows, 1: overlapping circles
    float Zoom;      // pixels per point
    double Scale;    // device pixels per control pixel
    int Bands;
};

class Core_View_Bands : public ::testing::TestWithParam<TBand_Case> {
protected:
    static TPDF_PathCore& Core(int page)
    {
        static std::unique_ptr<TPDF_PathCore> cores[2];
        if (!cores[page])
            cores[page] = Loaded(page == 0 ? Shapes_Page(600) : Circle_Sign_Page(120, 12, 200, 3));
        return *cores[page];
    }

    static QImage Picture(const TPDF_PathCore& core, const TBand_Case& k, int bands)
    {
        const QSize size(qRound(420 * k.Scale), qRound(330 * k.Scale));
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(TPDF_PathView::Back_Color);
        img.setDevicePixelRatio(k.Scale);
        Draw_Core_View_Bands(core, img, QFont(), {-13.5f, -7.25f, k.Zoom}, k.Scale, bands);
        return img;
    }
};

TEST_P(Core_View_Bands, Bands_Paint_What_One_Piece_Paints)
{
    const TBand_Case& k = GetParam();
    const TPDF_PathCore& core = Core(k.Page);
    ASSERT_FALSE(core.ObjHs_.empty());
    const QImage whole = Picture(core, k, 1), bands = Picture(core, k, k.Bands);
    ASSERT_EQ(whole.size(), bands.size());
    EXPECT_DOUBLE_EQ(bands.devicePixelRatio(), k.Scale);
    int differ = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differ += whole.pixel(x, y) != bands.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Core_View_Bands,
                         ::testing::Values(TBand_Case{"shapes_fit", 0, 0.75f, 1.0, 2},
                                           TBand_Case{"shapes_near", 0, 4.0f, 1.0, 3},
                                           TBand_Case{"shapes_near_2x", 0, 4.0f, 2.0, 5},
                                           TBand_Case{"shapes_close", 0, 12.0f, 1.0, 7},
                                           TBand_Case{"shapes_thin_bands", 0, 2.5f, 1.0, 13},
                                           TBand_Case{"circles", 1, 0.6f, 1.0, 4},
                                           TBand_Case{"circles_2x", 1, 1.5f, 2.0, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

// With node numbers shown (thinned out in drawing order) the picture is
// still the one-piece picture.
TEST(Core_View_Bands_Nodes, Node_Numbers_Stay_As_In_One_Piece)
{
    auto core = Loaded(Shapes_Page(200));
    core->Options.Include(coRender_Show_iOp);
    auto paint = [&](int bands) {
        QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
        img.fill(TPDF_PathView::Back_Color);
        Draw_Core_View_Bands(*core, img, QFont(), {2, 3, 3.0f}, 1.0, bands);
        return img;
    };
    EXPECT_TRUE(paint(1) == paint(4));
}

}  // namespace
