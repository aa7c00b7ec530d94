// SPDX-License-Identifier: AGPL-3.0-or-later
// The page preview list: layout, folding, scrolling, thumbnails, the
// selection by click and the requests for missing thumbnails.
#include "core/bitmap32.h"
#include "view_events.h"
#include "views/tree_images.h"
#include "views/tree_view.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using M = TTree_Metrics;

QImage Page_Image(int w, int h, QRgb color = 0xFF3366AAu)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    return img;
}

// A list 200 x 300 pixels with one group "Preview" of n pages with images.
class Tree_View : public ::testing::Test {
protected:
    TPDF_TreeView list;
    TGroupObj* group = nullptr;
    std::vector<std::string> debug;
    std::vector<TPageObj*> selected;

    void SetUp() override
    {
        list.resize(200, 300);
        list.OnDebug = [this](const std::string& m) { debug.push_back(m); };
        list.OnSelect = [this](TPageObj& p) { selected.push_back(&p); };
    }

    void Fill(int pages)
    {
        group = list.Add_Group("Preview");
        for (int i = 1; i <= pages; ++i)
            list.Add_Page(group, nullptr, Page_Image(103, 146), i, "card.pdf");
        list.Redraw(0);
        list.Update_Bitmap();
    }

    TPageObj& Page(int i) { return *group->Pages.at(static_cast<std::size_t>(i)); }

    // A point on entry i's thumbnail, in control pixels.
    QPoint On_Thumb(int i)
    {
        const QRect t = Page(i).Thumb;
        return {t.center().x(), t.center().y() - list.Offset()};
    }

    int Selected_Count()
    {
        int n = 0;
        for (const auto& p : group->Pages)
            n += p->Selected;
        return n;
    }
};

// 3 pages in a list 300 high: rows at 0 (header), 32, 147 and 262;
// content 32 + 3 x 115 + 12 = 389, taller than the list.
TEST_F(Tree_View, Layout_Of_Three_Pages)
{
    Fill(3);
    EXPECT_EQ(group->Row, QRect(0, 0, 200, 32));
    const int tops[] = {32, 147, 262};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Page(i).Row, QRect(0, tops[i], 200, 115));
        EXPECT_EQ(Page(i).Index, i + 1);
    }
    EXPECT_EQ(list.Content_H(), 389);
    EXPECT_TRUE(list.Scroll_Shown());
    EXPECT_TRUE(Page(2).Shown);
}

TEST_F(Tree_View, Folding_Hides_The_Pages)
{
    Fill(3);
    // Scrolled by 20 (the thumb dragged 16 of its 69 pixels of room), the
    // header's folding band is at the top of the list.
    Press(list, {194, 50});
    Release(list, {194, 50 + 16});
    list.Update_Bitmap();
    ASSERT_EQ(list.Offset(), 20);
    Click(list, {20, 5});
    list.Update_Bitmap();
    EXPECT_TRUE(group->Folded);
    EXPECT_EQ(list.Content_H(), 32);
    EXPECT_EQ(list.Offset(), 0);
    EXPECT_FALSE(list.Scroll_Shown());
    EXPECT_EQ(debug, (std::vector<std::string>{"Scroll", "Folding"}));
    Click(list, {20, 25});
    list.Update_Bitmap();
    EXPECT_FALSE(group->Folded);
    EXPECT_EQ(list.Content_H(), 389);
}

// The title folds with the left button only.
TEST_F(Tree_View, Title_Folds_With_The_Left_Button)
{
    Fill(1);
    Click(list, {100, 25}, Qt::RightButton);
    EXPECT_FALSE(group->Folded);
    Click(list, {100, 25});
    EXPECT_TRUE(group->Folded);
    EXPECT_EQ(debug, (std::vector<std::string>{"Title", "Title"}));
}

TEST_F(Tree_View, Growing_Window_Keeps_The_End_At_The_Bottom)
{
    Fill(3);
    Wheel(list, {100, 100}, -120 * 5);
    list.Update_Bitmap();
    EXPECT_EQ(list.Offset(), 389 - 300);
    list.resize(200, 350);
    list.Update_Bitmap();
    EXPECT_EQ(list.Offset(), 389 - 350);
    list.resize(200, 500);
    list.Update_Bitmap();
    EXPECT_EQ(list.Offset(), 0);
    EXPECT_FALSE(list.Scroll_Shown());
}

TEST_F(Tree_View, Left_Click_On_A_Thumbnail_Selects_Its_Page_Alone)
{
    Fill(3);
    list.Set_Selected(&Page(0), true);
    Click(list, On_Thumb(1));
    EXPECT_TRUE(Page(1).Selected);
    EXPECT_EQ(Selected_Count(), 1);
    EXPECT_EQ(selected, (std::vector<TPageObj*>{&Page(1)}));
    EXPECT_EQ(debug, (std::vector<std::string>{"Page_Thumb"}));
}

struct Miss_Case {
    const char* name;
    QPoint point;  // relative to entry 1's row top (x absolute)
    Qt::MouseButton button;
    const char* kind;
};

void PrintTo(const Miss_Case& c, std::ostream* os) { *os << c.name; }

class Tree_View_Miss : public Tree_View, public ::testing::WithParamInterface<Miss_Case> {};

// Beside a thumbnail, or on it with another button, nothing is selected.
TEST_P(Tree_View_Miss, Selects_Nothing)
{
    Fill(3);
    const Miss_Case& c = GetParam();
    const QPoint p = c.point.isNull() ? On_Thumb(1) : QPoint(c.point.x(), Page(1).Row.top() + c.point.y());
    Click(list, p, c.button);
    EXPECT_EQ(Selected_Count(), 0);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(debug, (std::vector<std::string>{c.kind}));
}

INSTANTIATE_TEST_SUITE_P(Clicks, Tree_View_Miss,
                         ::testing::Values(Miss_Case{"beside", {5, 60}, Qt::LeftButton, "Page"},
                                           Miss_Case{"number", {18, 15}, Qt::LeftButton, "Page"},
                                           Miss_Case{"right_button", {}, Qt::RightButton, "Page_Thumb"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tree_View, Hit_Test_Kinds)
{
    Fill(3);
    EXPECT_EQ(list.Hit_Test({20, 25}).Kind, hkFolding);
    EXPECT_EQ(list.Hit_Test({20, 25}).Group, group);
    EXPECT_EQ(list.Hit_Test({60, 25}).Kind, hkTitle);
    EXPECT_EQ(list.Hit_Test({60, 10}).Kind, hkNone);  // header, above the bands
    EXPECT_EQ(list.Hit_Test({5, 25}).Kind, hkNone);
    EXPECT_EQ(list.Hit_Test(On_Thumb(0)).Kind, hkPage_Thumb);
    EXPECT_EQ(list.Hit_Test(On_Thumb(0)).Page, &Page(0));
    EXPECT_EQ(list.Hit_Test({5, 100}).Kind, hkPage);
    EXPECT_EQ(list.Hit_Test({190, 100}).Kind, hkScroll);
    EXPECT_EQ(list.Hit_Test({183, 100}).Kind, hkPage);
}

TEST_F(Tree_View, Scroll_Bar_Zone_Only_While_Content_Is_Taller)
{
    Fill(1);
    EXPECT_FALSE(list.Scroll_Shown());
    EXPECT_NE(list.Hit_Test({190, 100}).Kind, hkScroll);
}

TEST_F(Tree_View, Dragging_The_Scroll_Bar_Scrolls)
{
    Fill(3);
    // Thumb: 300 * 300 / 389 = 231 pixels, 69 pixels of room for 89 of offset.
    Press(list, {194, 50});
    EXPECT_EQ(debug, (std::vector<std::string>{"Scroll"}));
    Move(list, {194, 50 + 69});
    EXPECT_EQ(list.Offset(), 89);
    Move(list, {194, 500});
    EXPECT_EQ(list.Offset(), 89);
    Move(list, {194, 50 + 30});
    Release(list, {194, 50 + 30});
    EXPECT_EQ(list.Offset(), 30 * 89 / 69);
    Press(list, {194, 5});  // above the thumb: one page up
    Release(list, {194, 5});
    EXPECT_EQ(list.Offset(), 0);
}

// Images keep their proportions in the area of 151 x 103 and are centred.
TEST_F(Tree_View, Thumbnail_Fitted_And_Centred)
{
    group = list.Add_Group("Preview");
    list.Add_Page(group, nullptr, Page_Image(200, 100), 1, "a.pdf");
    list.Add_Page(group, nullptr, Page_Image(200, 146), 2, "a.pdf");
    list.Redraw(0);
    list.Update_Bitmap();
    // Wide: 151 x 75.5 -> 76, centred vertically; tall: 141.1 -> 141 x 103,
    // centred horizontally.
    EXPECT_EQ(Page(0).Thumb, QRect(32, 32 + 12 + 13, 151, 76));
    EXPECT_EQ(Page(1).Thumb, QRect(32 + 5, 147 + 12, 141, 103));
}

TEST_F(Tree_View, Selection_Frame_Colours)
{
    Fill(2);
    list.Set_Selected(&Page(0), true);
    list.Redraw(0);
    list.Update_Bitmap();
    const QImage& bmp = list.Bitmap();
    const QRect t0 = Page(0).Thumb, t1 = Page(1).Thumb;
    EXPECT_EQ(bmp.pixel(t0.left() - 1, t0.center().y()), 0xFF6AA0E0u);
    EXPECT_EQ(bmp.pixel(t0.left() - 2, t0.center().y()), 0xFF6AA0E0u);
    EXPECT_EQ(bmp.pixel(t1.left() - 1, t1.center().y()), 0xFFCCCCCCu);
    EXPECT_EQ(bmp.pixel(t1.left() - 2, t1.center().y()), 0xFFE1E1E1u);  // background
    EXPECT_EQ(bmp.pixel(t1.center().x(), t1.center().y()), 0xFF3366AAu);
}

TEST_F(Tree_View, Pages_Without_Images_Show_The_Default_Picture)
{
    group = list.Add_Group("Preview");
    TBitmap32 none;
    TBitmap32 bmp;
    bmp.Resize(4, 2, 0x00112233u);  // alpha 0 from the renderer
    TPageObj* a = list.Add_Page(group, nullptr, none, 1, "a.pdf");
    TPageObj* b = list.Add_Page(group, nullptr, bmp, 2, "a.pdf");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->Has_Image);
    EXPECT_EQ(a->Image.size(), PDF_TreeView_PNG_Preview_Default().size());
    EXPECT_TRUE(b->Has_Image);
    EXPECT_EQ(b->Image.size(), QSize(4, 2));
    EXPECT_EQ(b->Image.pixel(0, 0), 0xFF112233u);
    EXPECT_EQ(b->Page_No, 2);
    EXPECT_EQ(b->File_Name, "a.pdf");
    EXPECT_EQ(b->Group, group);
    EXPECT_EQ(list.Add_Page(nullptr, nullptr, bmp, 3, "a.pdf"), nullptr);
    list.Redraw(0);
    list.Update_Bitmap();
    EXPECT_EQ(list.PagesVisible(), (std::vector<TPageObj*>{a}));
}

TEST_F(Tree_View, Add_Group_Returns_An_Existing_Title)
{
    TGroupObj* a = list.Add_Group("Preview");
    TGroupObj* b = list.Add_Group("Other");
    EXPECT_EQ(list.Add_Group("Preview"), a);
    EXPECT_NE(list.Add_Group("preview"), a);  // titles compare exactly
    EXPECT_NE(a, b);
    EXPECT_EQ(list.Groups().size(), 3u);
    EXPECT_EQ(a->Title, "Preview");
    EXPECT_FALSE(a->Folded);
}

TEST_F(Tree_View, Clear_All_And_Reset_Empty_The_List)
{
    Fill(3);
    Wheel(list, {100, 100}, -120);
    EXPECT_GT(list.Offset(), 0);
    list.Clear_All();
    EXPECT_EQ(list.Offset(), 0);
    EXPECT_TRUE(list.Groups().empty());
    Fill(2);
    list.Reset();
    EXPECT_TRUE(list.Groups().empty());
    list.Update_Bitmap();
    EXPECT_EQ(list.Content_H(), 0);
}

TEST_F(Tree_View, Clear_Selection_Clears_Every_Group)
{
    Fill(2);
    TGroupObj* other = list.Add_Group("Other");
    TPageObj* p = list.Add_Page(other, nullptr, Page_Image(10, 10), 1, "b.pdf");
    list.Set_Selected(&Page(1), true);
    list.Set_Selected(p, true);
    list.Clear_Selection();
    EXPECT_EQ(Selected_Count(), 0);
    EXPECT_FALSE(p->Selected);
}

TEST_F(Tree_View, Bitmap_Size_Is_Clamped)
{
    list.resize(30, 20000);
    list.Update_Bitmap();
    EXPECT_EQ(list.View_W(), 60);
    EXPECT_EQ(list.View_H(), 10000);
}

// About half a second after the layout the owner is asked, once, for the
// visible entries that still show the default picture.
TEST_F(Tree_View, Asks_For_Missing_Thumbnails_Once)
{
    int asked = 0;
    std::vector<TPageObj*> pages;
    list.OnRenderNeed = [&](std::vector<TPageObj*>& p) {
        ++asked;
        pages = p;
    };
    group = list.Add_Group("Preview");
    for (int i = 1; i <= 4; ++i)
        list.Add_Page(group, nullptr, QImage(), i, "a.pdf");
    list.Redraw(0);
    list.Update_Bitmap();
    // Rows at 32, 147 and 262 meet the 300 pixels; the fourth does not.
    ASSERT_EQ(list.PagesVisible().size(), 3u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked > 0; }, 3000));
    EXPECT_EQ(pages, list.PagesVisible());
    QTest::qWait(400);
    EXPECT_EQ(asked, 1);
}

// On a high-DPI screen the list draws at the device pixel ratio: the bitmap
// has the device's pixels, a thumbnail keeps its place and size in list
// pixels, and a line one device pixel wide in it stays one device pixel of
// black instead of being halved into grey.
class Tree_View_Ratio : public Tree_View, public ::testing::WithParamInterface<double> {};

TEST_P(Tree_View_Ratio, Thumbnail_Is_Drawn_At_The_Device_Pixel_Ratio)
{
    const double r = GetParam();
    list.Set_Pixel_Ratio(r);
    // Exactly the thumbnail area of 151 x 103 list pixels, as the loader
    // renders it for this ratio; one black column and one black row.
    QImage page = Page_Image(qRound(151 * r), qRound(103 * r), 0xFFFFFFFFu);
    const int line_x = qRound(40 * r) + 1, line_y = qRound(60 * r) + 1;
    for (int y = 0; y < page.height(); ++y)
        page.setPixel(line_x, y, 0xFF000000u);
    for (int x = 0; x < page.width(); ++x)
        page.setPixel(x, line_y, 0xFF000000u);
    group = list.Add_Group("Preview");
    list.Add_Page(group, nullptr, page, 1, "a.pdf");
    list.Redraw(0);
    list.Update_Bitmap();

    const QImage& bmp = list.Bitmap();
    EXPECT_EQ(bmp.size(), QSize(qRound(200 * r), qRound(300 * r)));
    EXPECT_DOUBLE_EQ(bmp.devicePixelRatio(), r);
    EXPECT_EQ(Page(0).Thumb, QRect(32, 32 + 12, 151, 103));
    const QPoint origin(qRound(32 * r), qRound(44 * r));
    auto black_run = [&](QPoint from, QPoint step, int n) {
        std::vector<int> at;
        for (int i = 0; i < n; ++i) {
            const QPoint q = from + step * i;
            if (qGray(bmp.pixel(q)) < 16)
                at.push_back(i);
        }
        return at;
    };
    EXPECT_EQ(black_run(origin + QPoint(0, qRound(20 * r)), QPoint(1, 0), page.width()), std::vector<int>{line_x});
    EXPECT_EQ(black_run(origin + QPoint(qRound(20 * r), 0), QPoint(0, 1), page.height()), std::vector<int>{line_y});
    // The frame is one list pixel wide: r device pixels.
    for (int i = 1; i <= qRound(r); ++i)
        EXPECT_EQ(bmp.pixel(origin.x() - i, origin.y() + 10), 0xFFCCCCCCu) << i;
    EXPECT_EQ(bmp.pixel(origin.x() - qRound(r) - 1, origin.y() + 10), 0xFFE1E1E1u);
}

// The folding icon and the default picture come at the list's ratio, drawn
// at the same size in list pixels.
TEST_P(Tree_View_Ratio, Pictures_Have_The_Device_Pixels)
{
    const double r = GetParam();
    const std::pair<const QImage*, QSize> pictures[] = {{&PDF_TreeView_PNG_Folding_On(r), QSize(12, 12)},
                                                        {&PDF_TreeView_PNG_Folding_Off(r), QSize(12, 12)},
                                                        {&PDF_TreeView_PNG_Preview_Default(r), QSize(73, 103)}};
    for (const auto& [img, size] : pictures) {
        EXPECT_DOUBLE_EQ(img->devicePixelRatio(), r);
        EXPECT_EQ(img->size(), QSize(qRound(size.width() * r), qRound(size.height() * r)));
    }
    list.Set_Pixel_Ratio(r);
    group = list.Add_Group("Preview");
    TPageObj* p = list.Add_Page(group, nullptr, QImage(), 1, "a.pdf");
    EXPECT_EQ(p->Image.size(), QSize(qRound(73 * r), qRound(103 * r)));
}

INSTANTIATE_TEST_SUITE_P(Ratios, Tree_View_Ratio, ::testing::Values(1.0, 2.0));

}  // namespace
