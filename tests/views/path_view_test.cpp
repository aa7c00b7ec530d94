// SPDX-License-Identifier: AGPL-3.0-or-later
// The path view: fitting the page, wheel zoom about the cursor, panning,
// and the render cycle that hands the bitmap to the owner.
#include "core/path_core.h"
#include "convert/view_draw.h"
#include "view_events.h"
#include "views/core_view_paint.h"
#include "views/path_view.h"
#include "views/qpainter_canvas.h"

#include <gtest/gtest.h>

namespace {

const TfPt A4{595, 842};

// A 400 x 300 view showing an A4 page, with a handler that keeps the
// transform of every render.
class Path_View : public ::testing::Test {
protected:
    TPDF_PathView view;
    std::vector<TView_Xform> renders;

    void SetUp() override
    {
        view.resize(400, 300);
        view.Set_Page_Size(A4);
        view.OnRender = [this](TPDF_PathView& sender, TRenderInfo& info) {
            EXPECT_EQ(&sender, &view);
            EXPECT_EQ(&info, &view.Info());
            TView_Xform xf;
            sender.Get_Xform(xf);
            renders.push_back(xf);
        };
    }

    // Paints the view the way the screen would; returns the last transform.
    TView_Xform Paint()
    {
        view.grab();
        return renders.empty() ? TView_Xform{} : renders.back();
    }

    // The page point under pixel p.
    TfPt Page_At(const TView_Xform& xf, QPoint p) { return From_Screen(xf, {p.x(), p.y()}); }
};

// h/w = 290/390 <= 842/595: fitted to the height, half-height 145,
// half-width 145 * 595 / 842 = 102.46.
TEST_F(Path_View, Fits_A4_Into_400_By_300)
{
    const TView_Xform xf = Paint();
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_NEAR(xf.Zoom, 204.93 / 595, 1e-4);
    EXPECT_NEAR(xf.Zoom, 0.3444, 1e-4);
    EXPECT_NEAR(xf.Dx, 200 - 102.46, 0.01);
    EXPECT_FLOAT_EQ(xf.Dy, 5);
    EXPECT_EQ(view.Info().View, (TfPt{400, 300}));
    EXPECT_FALSE(view.Info().Zoom_Set);
    EXPECT_FALSE(view.Info().Dirty);
}

TEST_F(Path_View, Wide_Page_Fits_The_Width)
{
    view.Set_Page_Size({842, 200});
    const TView_Xform xf = Paint();
    // w = 390: half-width 195, half-height 195 * 200 / 842 = 46.32.
    EXPECT_NEAR(xf.Zoom, 390.0 / 842, 1e-5);
    EXPECT_FLOAT_EQ(xf.Dx, 5);
    EXPECT_NEAR(xf.Dy, 150 - 46.318, 0.01);
}

TEST_F(Path_View, A_Too_Small_Fit_Falls_Back_To_One_Pixel)
{
    view.resize(8, 8);
    const TView_Xform xf = Paint();
    EXPECT_NEAR(xf.Zoom, 1.0 / 595, 1e-7);
}

struct Wheel_Case {
    int delta;
    double factor;
};

class Path_View_Wheel : public Path_View, public ::testing::WithParamInterface<Wheel_Case> {};

// One step keeps the page point under the cursor in place.
TEST_P(Path_View_Wheel, Zooms_About_The_Cursor)
{
    const TView_Xform fit = Paint();
    for (const QPoint cursor : {QPoint(200, 150), QPoint(37, 250)}) {
        TView_Xform before;
        view.Get_Xform(before);
        Wheel(view, cursor, GetParam().delta);
        EXPECT_TRUE(view.Info().Zoom_Set);
        EXPECT_TRUE(view.Info().Dirty);
        const TView_Xform after = Paint();
        EXPECT_NEAR(after.Zoom, before.Zoom * GetParam().factor, 1e-6);
        const TfPt a = Page_At(before, cursor), b = Page_At(after, cursor);
        EXPECT_NEAR(a.X, b.X, 1e-3);
        EXPECT_NEAR(a.Y, b.Y, 1e-3);
    }
    EXPECT_NEAR(renders.back().Zoom, fit.Zoom * GetParam().factor * GetParam().factor, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Steps, Path_View_Wheel, ::testing::Values(Wheel_Case{120, 1.25}, Wheel_Case{-120, 0.75}));

TEST_F(Path_View, Touchpad_Deltas_Add_Up_To_One_Step)
{
    const TView_Xform fit = Paint();
    Wheel(view, {200, 150}, 60);
    EXPECT_FALSE(view.Info().Zoom_Set);
    Wheel(view, {200, 150}, 60);
    EXPECT_NEAR(Paint().Zoom, fit.Zoom * 1.25, 1e-6);
}

TEST_F(Path_View, Dragging_Before_Any_Wheel_Step_Keeps_The_Fit)
{
    const TView_Xform fit = Paint();
    Press(view, {100, 100});
    EXPECT_TRUE(view.Dragging());
    Move(view, {150, 130});
    EXPECT_TRUE(view.Info().Dirty);
    Release(view, {160, 140});
    EXPECT_FALSE(view.Dragging());
    const TView_Xform after = Paint();
    EXPECT_EQ(renders.size(), 2u);
    EXPECT_FLOAT_EQ(after.Dx, fit.Dx);
    EXPECT_FLOAT_EQ(after.Dy, fit.Dy);
    EXPECT_FLOAT_EQ(after.Zoom, fit.Zoom);
}

TEST_F(Path_View, Dragging_After_Zooming_Pans)
{
    Paint();
    Wheel(view, {200, 150}, 120);
    const TView_Xform zoomed = Paint();
    Press(view, {100, 100});
    Move(view, {130, 90});
    EXPECT_FLOAT_EQ(view.Info().Dx, zoomed.Dx + 30);
    EXPECT_FLOAT_EQ(view.Info().Dy, zoomed.Dy - 10);
    Release(view, {150, 120});
    const TView_Xform after = Paint();
    EXPECT_FLOAT_EQ(after.Dx, zoomed.Dx + 50);
    EXPECT_FLOAT_EQ(after.Dy, zoomed.Dy + 20);
    EXPECT_FLOAT_EQ(after.Zoom, zoomed.Zoom);
}

TEST_F(Path_View, Zoom_Reset_And_Fit_Return_To_The_Fitted_Page)
{
    const TView_Xform fit = Paint();
    Wheel(view, {10, 10}, 120);
    Wheel(view, {10, 10}, 120);
    view.Zoom_Reset();
    EXPECT_EQ(view.Info().Zoom, 1.0);
    EXPECT_EQ(view.Info().Dx, 0);
    EXPECT_EQ(view.Info().Dy, 0);
    view.Zoom_Fit();
    view.Redraw(0);
    const TView_Xform after = Paint();
    EXPECT_FLOAT_EQ(after.Zoom, fit.Zoom);
    EXPECT_FLOAT_EQ(after.Dx, fit.Dx);
}

// The bitmap is painted again only when something changed.
TEST_F(Path_View, Renders_Only_When_Dirty)
{
    Paint();
    Paint();
    EXPECT_EQ(renders.size(), 1u);
    view.Redraw(2);  // marks dirty, nothing more
    EXPECT_TRUE(view.Info().Dirty);
    Paint();
    EXPECT_EQ(renders.size(), 2u);
    view.resize(300, 200);
    Paint();
    EXPECT_EQ(renders.size(), 3u);
    EXPECT_EQ(view.Info().Bitmap.size(), QSize(300, 200));
}

TEST_F(Path_View, Bitmap_Starts_Light_Gray)
{
    view.OnRender = nullptr;
    Paint();
    const QImage& bmp = view.Info().Bitmap;
    ASSERT_EQ(bmp.size(), QSize(400, 300));
    EXPECT_EQ(bmp.pixel(0, 0), 0xFFE0E0E0u);
    EXPECT_EQ(bmp.pixel(399, 299), 0xFFE0E0E0u);
}

TEST(Path_View_Defaults, At_Creation)
{
    TPDF_PathView view;
    const TRenderInfo& i = view.Info();
    EXPECT_EQ(i.Margin, 5);
    EXPECT_EQ(i.Zoom, 1.0);
    EXPECT_EQ(i.Dx, 0);
    EXPECT_EQ(i.Dy, 0);
    EXPECT_FALSE(i.Zoom_Set);
    EXPECT_TRUE(i.Dirty);
    EXPECT_EQ(i.Content, (TfPt{float(view.width()), float(view.height())}));
}

// The core's picture through the QPainter canvas: the page is white on
// the gray background, and the plotter grid appears from zoom 50 on.
class Path_View_Core : public ::testing::Test {
protected:
    TPDF_PathCore core;

    QImage Render(const TView_Xform& xf)
    {
        core.Page_Size = A4;
        core.Options = {};
        QImage img(200, 150, QImage::Format_ARGB32);
        img.fill(TPDF_PathView::Back_Color);
        Draw_Core_View(core, img, QFont(), xf);
        return img;
    }

    static int Red_Pixels(const QImage& img)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == 0xFFFF0000u;
        return n;
    }
};

TEST_F(Path_View_Core, Page_Is_White_Inside_The_Gray_Outline)
{
    const QImage img = Render({20, 10, 0.1f});
    EXPECT_EQ(img.pixel(5, 5), 0xFFE0E0E0u);
    EXPECT_EQ(img.pixel(50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(20, 50), 0xFF808080u);  // left edge of the page
    EXPECT_EQ(Red_Pixels(img), 0);
}

TEST_F(Path_View_Core, Grid_From_Zoom_50)
{
    EXPECT_EQ(Red_Pixels(Render({0, 0, 49.9f})), 0);
    // 200 x 150 pixels at 3.54 pixels per unit: 57 x 43 dots on the image.
    const int dots = Red_Pixels(Render({0, 0, 50}));
    EXPECT_GE(dots, 56 * 42);
    EXPECT_LE(dots, 58 * 44);
}

// A wheel spun far in puts page points billions of pixels away; the
// picture must still come out (clipped), without a fault or a long wait.
TEST_F(Path_View_Core, Extreme_Zoom_Still_Draws)
{
    auto obj = std::make_unique<TPath_Obj>();
    obj->Ops.emplace_back(okMove);
    TPath_Op line(okLine);
    line.Pt = {TfPt{10, 10}, TfPt{500, 700}};
    obj->Ops.push_back(line);
    Obj_Build(*obj, 0.2f);
    core.ObjHs_.push_back(std::move(obj));
    core.Renders = {roHalfCut};
    for (const float zoom : {1e4f, 1e7f, 1e10f}) {
        const QImage img = Render({-20.0f * zoom, -20.0f * zoom, zoom});
        EXPECT_EQ(img.size(), QSize(200, 150));
    }
}

}  // namespace
