// SPDX-License-Identifier: AGPL-3.0-or-later
// Drawing of the preview list into its bitmap.
#include "views/qpainter_canvas.h"
#include "views/tree_images.h"
#include "views/tree_view.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using M = TTree_Metrics;

namespace {

QFont List_Font(int pixels)
{
    QFont font;
    // Malgun Gothic where it exists; a CJK face or the default otherwise.
    font.setFamilies({QStringLiteral("Malgun Gothic"), QStringLiteral("Noto Sans CJK KR"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// Text with its top-left corner at (x, y).
void Text_At(QPainter& p, int x, int y, const QString& text)
{
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

// image fitted into area with its proportions kept, centred.
QRect Fit_Into(const QSize& image, const QRect& area)
{
    if (image.isEmpty() || area.isEmpty())
        return QRect(area.topLeft(), QSize(0, 0));
    const double s = std::min(static_cast<double>(area.width()) / image.width(),
                              static_cast<double>(area.height()) / image.height());
    const int w = std::max(1, static_cast<int>(std::lround(image.width() * s)));
    const int h = std::max(1, static_cast<int>(std::lround(image.height() * s)));
    return QRect(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h);
}

QSize Device_Size(const QSize& size, double ratio)
{
    return QSize(static_cast<int>(std::lround(size.width() * ratio)),
                 static_cast<int>(std::lround(size.height() * ratio)));
}

}  // namespace

void TPDF_TreeView::Draw_Header(QPainter& p, TGroupObj& group)
{
    const int top = group.Row.top() - Offset_;
    const double r = Bitmap_.devicePixelRatio();
    const QImage& icon = group.Folded ? PDF_TreeView_PNG_Folding_On(r) : PDF_TreeView_PNG_Folding_Off(r);
    p.drawImage(M::Fold_X, top + M::Band_Y, icon);
    p.setFont(List_Font(M::Title_Px));
    p.setPen(Qt::black);
    Text_At(p, M::Title_X, top + M::Title_Y, QString::fromStdString(group.Title));
}

void TPDF_TreeView::Draw_Entry(QPainter& p, TPageObj& page)
{
    const int top = page.Row.top();
    p.setFont(List_Font(M::Number_Px));
    p.setPen(Qt::black);
    Text_At(p, M::Number_X, top - Offset_ + M::Number_Y, QString::number(page.Index));

    // The default picture comes at the ratio drawn now: the one kept in the
    // entry was made for the screen of the moment the page was added.
    const double r = Bitmap_.devicePixelRatio();
    const QImage& image = page.Has_Image ? page.Image : PDF_TreeView_PNG_Preview_Default(r);
    const QRect area(M::Thumb_X, top + M::Thumb_Y, View_W_ - M::Thumb_W_Less, M::Thumb_H);
    page.Thumb = Fit_Into(image.size(), area);
    if (page.Thumb.isEmpty())
        return;
    const QRect at = page.Thumb.translated(0, -Offset_);
    if (page.Has_Image) {
        // The frame lies just outside the picture so that it hides none of
        // it: a band of whole list pixels, as sharp at any ratio.
        const int width = page.Selected ? 2 : 1;
        p.fillRect(at.adjusted(-width, -width, width, width),
                   To_QColor(page.Selected ? M::Frame_Selected_Color : M::Frame_Color));
    }
    // Scaled to the device pixels it covers, so that a high-DPI screen
    // shows the thumbnail's own detail rather than an enlarged copy.
    QImage scaled = image.scaled(Device_Size(at.size(), r), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(r);
    p.setOpacity(page.Has_Image ? 1.0 : M::Default_Opacity / 255.0);
    p.drawImage(at.topLeft(), scaled);
    p.setOpacity(1.0);
}

void TPDF_TreeView::Draw()
{
    Bitmap_.fill(To_QColor(Color_));
    QPainter p(&Bitmap_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect visible = Visible();
    const int bottom = Offset_ + View_H_;
    bool past_end = false;
    for (const auto& g : Groups_) {
        if (g->Row.top() >= bottom)
            break;
        if (g->Row.intersects(visible))
            Draw_Header(p, *g);
        if (g->Folded)
            continue;
        for (const auto& page : g->Pages) {
            if (page->Row.top() >= bottom) {
                past_end = true;
                break;
            }
            if (page->Row.intersects(visible))
                Draw_Entry(p, *page);
        }
        if (past_end)
            break;
    }
    Layout_Scroll_Bar();
    if (Content_H_ > View_H_)
        Scroll_.Draw(p);
}

void TPDF_TreeView::paintEvent(QPaintEvent*)
{
    Update_Bitmap();
    QPainter painter(this);
    painter.drawImage(0, 0, Bitmap_);
    Tick_ = 0;
}
