// SPDX-License-Identifier: AGPL-3.0-or-later
// The window's contour cut: the box in the optimisation panel reads the
// page again with the art's contour as the half cut, which the view then
// draws before anything is saved; turned off, the page's half-cut layer
// is back. An offset out of its range is refused.
#include "app_fixture.h"
#include "views/path_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace app_test {
namespace {

class Form_Contour_Test : public Form_Main_Test {
protected:
    // Two filled stickers on "Art", a cut box of its own on "KissCut".
    std::string Sticker_Doc()
    {
        TPDF_Fixture pdf;
        const int kiss = pdf.Add_Layer("KissCut"), art = pdf.Add_Layer("Art");
        TFix_Content c;
        c.Layer(art).Fill_Gray(0).Rect(60, 60, 50, 40).Fill().Rect(200, 60, 50, 40).Fill().End();
        c.Layer(kiss).Stroke_Rgb(1, 0, 0).Rect(120, 150, 40, 30).Stroke().End();
        pdf.Add_Page(320, 240).Contents.push_back(c.Str());
        const std::string file = Dir.File("stickers.pdf");
        EXPECT_TRUE(pdf.Save(file));
        return file;
    }
    // The pixels of the view's picture that differ from the page's white
    // and grey: what the view draws of the cut lists.
    int Drawn_Pixels()
    {
        TPDF_PathView* view = Form->PathView();
        view->Redraw(2);
        view->Update_Bitmap();
        const QImage& img = view->Info().Bitmap;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.saturation() > 60;
            }
        return n;
    }
};

TEST_F(Form_Contour_Test, the_contour_is_the_half_cut_the_view_shows)
{
    Form->PathView()->resize(400, 300);
    Form->Drop_Files({Sticker_Doc()});
    ASSERT_EQ(Core().ObjHs_.size(), 1u);
    EXPECT_EQ(Core().Layer_HalfCut, "KissCut");
    const int layer_pixels = Drawn_Pixels();

    Child<QLineEdit>("Ed_Make_Contour")->setText("3");
    Child<QCheckBox>("CB_Make_Contour")->setChecked(true);
    EXPECT_TRUE(Core().Made.Contour);
    EXPECT_FLOAT_EQ(Core().Made.Contour_Set.Offset_mm, 3);
    // The stickers' two contours; the cut layer's box is not art.
    ASSERT_EQ(Core().ObjHs_.size(), 2u);
    EXPECT_NEAR(Core().ObjHs_[0]->Box.Right - Core().ObjHs_[0]->Box.Left, 50 + 6 * 72 / 25.4, 0.2);
    EXPECT_FALSE(Child<QComboBox>("CB_HalfCut_Name")->isEnabled());
    EXPECT_GT(Drawn_Pixels(), layer_pixels);  // two long outlines against a small box

    Child<QCheckBox>("CB_Make_Contour")->setChecked(false);
    EXPECT_FALSE(Core().Made.Contour);
    ASSERT_EQ(Core().ObjHs_.size(), 1u);
    EXPECT_EQ(Core().Layer_HalfCut, "KissCut");
    EXPECT_TRUE(Child<QComboBox>("CB_HalfCut_Name")->isEnabled());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Form_Contour_Test, an_offset_out_of_range_is_refused)
{
    Form->Drop_Files({Sticker_Doc()});
    // Text that is no number reads as 0, as in the window's other fields.
    for (const char* text : {"-1", "51", "-0.5"}) {
        SCOPED_TRACE(text);
        Messages.clear();
        Child<QLineEdit>("Ed_Make_Contour")->setText(text);
        Child<QCheckBox>("CB_Make_Contour")->setChecked(true);
        ASSERT_FALSE(Messages.empty());
        EXPECT_EQ(Messages.front().Title, "Invalid number");
        EXPECT_FALSE(Core().Made.Contour);  // nothing stored
        Child<QCheckBox>("CB_Make_Contour")->setChecked(false);
    }
}

}  // namespace
}  // namespace app_test
