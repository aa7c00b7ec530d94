// SPDX-License-Identifier: AGPL-3.0-or-later
// The window's view of a page: a drag moves the picture and draws only what
// comes into view, with the same pixels a whole drawing gives; on a
// high-DPI screen the page is drawn at the device pixel ratio.
#include "app_fixture.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

namespace app_test {
namespace {

void Wheel(TPDF_PathView* view, QPointF at, int delta)
{
    QWheelEvent e(at, at, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &e);
}

void Mouse(TPDF_PathView* view, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &e);
}

// Pixels of a that b has in none of the 3 x 3 around it. A moved picture
// keeps how a point exactly between two pixels was rounded before the
// move (halves go to even), so lines may sit one pixel apart from a whole
// drawing; nothing may be missing or added.
int Off_By_More_Than_A_Pixel(const QImage& a, const QImage& b)
{
    int off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb c = a.pixel(x, y);
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == c;
            off += !near;
        }
    return off;
}

class Form_View_Test : public Form_Main_Test, public ::testing::WithParamInterface<double> {
protected:
    TPDF_PathView* Open_Zoomed(bool zoom = true)
    {
        const std::string doc = Dir.File("card.pdf");
        EXPECT_TRUE(Make_Doc(doc, {"KissCut"}));
        TPDF_PathView* view = Form->PathView();
        view->resize(400, 300);
        view->Set_Pixel_Ratio(GetParam());
        Form->Drop_Files({doc});
        view->Update_Bitmap();
        if (zoom) {
            Wheel(view, QPointF(120, 110), 120);
            Wheel(view, QPointF(120, 110), 120);
            view->Update_Bitmap();
        }
        return view;
    }
};

// Moving the picture and drawing the strips gives what drawing it whole
// gives, whichever way the drag goes.
TEST_P(Form_View_Test, drag_draws_the_same_pixels_as_a_whole_drawing)
{
    TPDF_PathView* view = Open_Zoomed();
    const QPointF down(200, 150);
    Mouse(view, QEvent::MouseButtonPress, down);
    view->Update_Bitmap();
    for (QPointF step : {QPointF(17, 0), QPointF(-40, 23), QPointF(-3, -61), QPointF(90, 5)}) {
        Mouse(view, QEvent::MouseMove, down + step);
        view->Update_Bitmap();
        ASSERT_FALSE(view->Info().Dirty);
        const QImage moved = view->Info().Bitmap;
        view->Redraw(2);
        view->Update_Bitmap();
        const QImage& whole = view->Info().Bitmap;
        ASSERT_EQ(moved.size(), whole.size());
        // A number moved by a pixel changes the smoothing of its glyph's
        // edge pixels: a few may differ, never a line or a number.
        EXPECT_LE(Off_By_More_Than_A_Pixel(moved, whole), 4) << step.x() << "," << step.y();
        EXPECT_LE(Off_By_More_Than_A_Pixel(whole, moved), 4) << step.x() << "," << step.y();
    }
    Mouse(view, QEvent::MouseButtonRelease, down);
}

// The bitmap has the device's pixels and a one-pixel line stays one device
// pixel wide.
TEST_P(Form_View_Test, page_is_drawn_at_the_device_pixel_ratio)
{
    const double ratio = GetParam();
    TPDF_PathView* view = Open_Zoomed(false);
    const QImage& img = view->Info().Bitmap;
    EXPECT_EQ(img.size(), QSize(qRound(400 * ratio), qRound(300 * ratio)));
    EXPECT_DOUBLE_EQ(img.devicePixelRatio(), ratio);
    // Across the middle of the page, the grey outline's sides are one
    // device pixel wide each.
    TView_Xform xf;
    view->Get_Xform(xf);
    const int y = qRound((150 * xf.Zoom + xf.Dy) * ratio);
    ASSERT_GE(y, 0);
    ASSERT_LT(y, img.height());
    const QRgb gray = qRgb(0x80, 0x80, 0x80);
    std::vector<int> runs;
    for (int x = 0; x < img.width();) {
        int w = 0;
        while (x < img.width() && (img.pixel(x, y) & 0xFFFFFF) == (gray & 0xFFFFFF))
            ++w, ++x;
        if (w > 0)
            runs.push_back(w);
        else
            ++x;
    }
    EXPECT_EQ(runs, (std::vector<int>{1, 1}));
}

// The page list beside it too: a dropped document's thumbnails are
// rendered with the device's pixels, and the list draws at that ratio.
TEST_P(Form_View_Test, thumbnails_are_rendered_at_the_device_pixel_ratio)
{
    const double ratio = GetParam();
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    TPDF_TreeView* list = Form->Preview();
    list->Set_Pixel_Ratio(ratio);
    Form->Drop_Files({doc});
    ASSERT_EQ(list->Groups().size(), 1u);
    ASSERT_EQ(list->Groups()[0]->Pages.size(), 1u);
    const TPageObj& page = *list->Groups()[0]->Pages[0];
    EXPECT_TRUE(page.Has_Image);
    EXPECT_EQ(page.Image.width(), qRound(103 * ratio));
    list->Update_Bitmap();
    EXPECT_DOUBLE_EQ(list->Bitmap().devicePixelRatio(), ratio);
    EXPECT_EQ(list->Bitmap().width(), qRound(list->View_W() * ratio));
}

INSTANTIATE_TEST_SUITE_P(Ratios, Form_View_Test, ::testing::Values(1.0, 2.0));

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// Cut paths placed far beyond the page: the view fits them in with the
// page, and the window says they reach beyond it.
TEST_F(Form_Main_Test, fit_takes_in_paths_beyond_the_page)
{
    TPDF_Fixture pdf;
    const int kiss = pdf.Add_Layer("KissCut");
    TFix_Page& page = pdf.Add_Page(400, 300);
    page.Contents.push_back(TFix_Content()
                                .Layer(kiss)
                                .Stroke_Rgb(1, 0, 0)
                                .Rect(40, 40, 60, 40)
                                .Stroke()
                                .Rect(1100, 100, 60, 40)
                                .Stroke()
                                .End()
                                .Str());
    const std::string doc = Dir.File("wide.pdf");
    ASSERT_TRUE(pdf.Save(doc));
    TPDF_PathView* view = Form->PathView();
    view->resize(400, 300);
    Form->Drop_Files({doc});
    ASSERT_EQ(Core().ObjHs_.size(), 2u);
    EXPECT_GE(view->Info().Content.X, 1160.f - 1);
    EXPECT_TRUE(Form->windowTitle().contains("cut paths reach beyond the page")) << Form->windowTitle().toStdString();
    EXPECT_TRUE(Memo_Text().contains("Cut paths reach beyond the page")) << Memo_Text().toStdString();
    view->Fit_To_Window();
    view->Update_Bitmap();
    TView_Xform xf;
    view->Get_Xform(xf);
    for (const auto& obj : Core().ObjHs_) {
        EXPECT_GE(xf.Dx + obj->Box.Left * xf.Zoom, 0.f);
        EXPECT_LE(xf.Dx + obj->Box.Right * xf.Zoom, float(view->width()));
        EXPECT_GE(xf.Dy + obj->Box.Top * xf.Zoom, 0.f);
        EXPECT_LE(xf.Dy + obj->Box.Bottom * xf.Zoom, float(view->height()));
    }
    // A page whose paths stay on it fits the page alone.
    const std::string card = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(card, {"KissCut"}));
    Form->Drop_Files({card});
    EXPECT_FLOAT_EQ(view->Info().Content.X, 400.f);
    EXPECT_FALSE(Form->windowTitle().contains("beyond"));
}

}  // namespace
}  // namespace app_test
