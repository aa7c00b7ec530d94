// SPDX-License-Identifier: AGPL-3.0-or-later
// The preview list's content, layout and hit test.
#include "views/tree_view.h"

#include "views/tree_images.h"

#include <algorithm>
#include <cmath>

using M = TTree_Metrics;

namespace {

// A thumbnail as the list keeps it: opaque, whatever the renderer left in
// the alpha bytes.
QImage From_Bitmap(const TBitmap32& bmp)
{
    if (bmp.Empty())
        return {};
    QImage img(bmp.Width, bmp.Height, QImage::Format_RGB32);
    for (int y = 0; y < bmp.Height; ++y) {
        const std::uint32_t* src = bmp.Scan_Line(y);
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < bmp.Width; ++x)
            dst[x] = src[x] | 0xFF000000u;
    }
    return img;
}

}  // namespace

TPDF_TreeView::TPDF_TreeView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // the cursor follows what lies under the mouse
    Timer_.setInterval(M::Timer_Ms);
    connect(&Timer_, &QTimer::timeout, this, [this] { Timer_Tick(); });
    Scroll_.OnScroll = [this](int pos) { Scroll_To(pos); };
    Resize_Bitmap();
}

TPDF_TreeView::~TPDF_TreeView() = default;

void TPDF_TreeView::Clear_All()
{
    Offset_ = 0;
    Pages_Visible_.clear();
    Groups_.clear();
}

TGroupObj* TPDF_TreeView::Add_Group(const std::string& title)
{
    for (const auto& g : Groups_)
        if (g->Title == title)
            return g.get();
    auto group = std::make_unique<TGroupObj>();
    group->Title = title;
    Groups_.push_back(std::move(group));
    return Groups_.back().get();
}

TPageObj* TPDF_TreeView::Add_Page(TGroupObj* group, TPDF_Doc* doc, const QImage& image, int page_no,
                                  const std::string& file_name)
{
    if (!group)
        return nullptr;
    auto page = std::make_unique<TPageObj>();
    page->Group = group;
    page->Doc = doc;
    page->Page_No = page_no;
    page->File_Name = file_name;
    page->Has_Image = !image.isNull();
    page->Image = page->Has_Image ? image.copy() : PDF_TreeView_PNG_Preview_Default(Pixel_Ratio()).copy();
    group->Pages.push_back(std::move(page));
    return group->Pages.back().get();
}

TPageObj* TPDF_TreeView::Add_Page(TGroupObj* group, TPDF_Doc* doc, const TBitmap32& image, int page_no,
                                  const std::string& file_name)
{
    return Add_Page(group, doc, From_Bitmap(image), page_no, file_name);
}

void TPDF_TreeView::Set_Selected(TPageObj* entry, bool selected)
{
    if (entry)
        entry->Selected = selected;
}

void TPDF_TreeView::Redraw(int how)
{
    Dirty_ = true;
    if (how == 0)
        update();
    else if (how == 1)
        repaint();
}

void TPDF_TreeView::Reset()
{
    Clear_All();
    Redraw(0);
}

void TPDF_TreeView::Clear_Selection()
{
    for (const auto& g : Groups_)
        for (const auto& p : g->Pages)
            p->Selected = false;
}

void TPDF_TreeView::Set_Color(TColor c)
{
    Color_ = c;
    Redraw(0);
}

double TPDF_TreeView::Pixel_Ratio() const { return Ratio_ > 0 ? Ratio_ : devicePixelRatioF(); }

void TPDF_TreeView::Set_Pixel_Ratio(double ratio)
{
    Ratio_ = ratio;
    Redraw(0);
}

void TPDF_TreeView::Resize_Bitmap()
{
    const int w = std::clamp(width(), M::Bitmap_Min, M::Bitmap_Max);
    const int h = std::clamp(height(), M::Bitmap_Min, M::Bitmap_Max);
    const double r = Pixel_Ratio();
    const QSize pixels(static_cast<int>(std::lround(w * r)), static_cast<int>(std::lround(h * r)));
    if (Bitmap_.size() != pixels)
        Bitmap_ = QImage(pixels, QImage::Format_RGB32);
    // Painters on the bitmap then work in list pixels, and the widget's
    // painter draws it at the list's size.
    Bitmap_.setDevicePixelRatio(r);
    View_W_ = w;
    View_H_ = h;
}

void TPDF_TreeView::Layout()
{
    Content_H_ = 0;
    const QRect visible = Visible();
    // A new layout restarts the wait before thumbnails are asked for.
    Tick_ = 0;
    Requested_ = false;
    Pages_Visible_.clear();
    int y = 0;
    for (const auto& g : Groups_) {
        g->Row = QRect(0, y, View_W_, M::Header_H);
        y += M::Header_H;
        if (g->Folded)
            continue;
        int i = 0;
        for (const auto& p : g->Pages) {
            p->Index = ++i;
            p->Row = QRect(0, y, View_W_, M::Entry_H);
            p->Shown = p->Row.intersects(visible);
            if (p->Shown && !p->Has_Image)
                Pages_Visible_.push_back(p.get());
            y += M::Entry_H;
        }
        if (!g->Pages.empty())
            y += M::Group_Gap;
    }
    Content_H_ = y;
    if (Content_H_ <= View_H_)
        Offset_ = 0;
    else if (Content_H_ < View_H_ + Offset_)
        Offset_ = Content_H_ - View_H_;  // the end of the list stays at the bottom
    if (OnRenderNeed && !Pages_Visible_.empty()) {
        Tick_ = 0;
        Timer_.start();
    }
}

void TPDF_TreeView::Layout_Scroll_Bar()
{
    Scroll_.Layout(Content_H_, Offset_, View_H_, QRect(View_W_ - M::Scroll_W, 0, M::Scroll_W, View_H_));
}

void TPDF_TreeView::Scroll_To(int pos)
{
    const int max = std::max(0, Content_H_ - View_H_);
    Offset_ = std::clamp(pos, 0, max);
    // The bar works from the position it was last laid out with; tell it
    // at once so that two wheel steps before a paint both count.
    Layout_Scroll_Bar();
    Redraw(0);
}

void TPDF_TreeView::Update_Bitmap()
{
    // A size change of a hidden control arrives without a resize event, a
    // move to a screen of another ratio without any.
    const int w = View_W_, h = View_H_;
    const QSize pixels = Bitmap_.size();
    Resize_Bitmap();
    if (w != View_W_ || h != View_H_ || pixels != Bitmap_.size())
        Dirty_ = true;
    if (!Dirty_)
        return;
    Dirty_ = false;
    Layout();
    Draw();
}

TTree_Hit TPDF_TreeView::Hit_Test(QPoint p) const
{
    TTree_Hit hit;
    if (View_H_ == 0)
        return hit;
    if (Content_H_ > View_H_ && p.x() >= View_W_ - M::Scroll_Zone && p.x() <= View_W_) {
        hit.Kind = hkScroll;
        return hit;
    }
    const QPoint q(p.x(), p.y() + Offset_);
    const int bottom = Offset_ + View_H_;
    for (const auto& g : Groups_) {
        if (g->Row.top() >= bottom)
            return hit;
        if (g->Row.contains(q)) {
            if (q.y() >= g->Row.top() + M::Band_Y) {
                if (q.x() >= M::Fold_X && q.x() <= M::Fold_Right)
                    hit = {hkFolding, g.get(), nullptr};
                else if (q.x() >= M::Title_X && q.x() <= g->Row.width())
                    hit = {hkTitle, g.get(), nullptr};
            }
            return hit;
        }
        if (g->Folded)
            continue;
        for (const auto& page : g->Pages) {
            if (page->Row.top() >= bottom)
                return hit;
            if (!page->Row.contains(q))
                continue;
            if (page->Thumb.contains(q))
                return {hkPage_Thumb, nullptr, page.get()};
            hit = {hkPage, nullptr, page.get()};
        }
    }
    return hit;
}
