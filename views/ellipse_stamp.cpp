// SPDX-License-Identifier: AGPL-3.0-or-later
#include "views/ellipse_stamp.h"

#include <QImage>
#include <QPainter>

namespace {

// Larger ellipses are few on a page; they are drawn as they come.
constexpr int Max_Stamp_Side = 32;

}  // namespace

void TEllipse_Stamp::Add_Run(const QRect& pixels, const QColor& color)
{
    // The same run on the row above grows down instead: fewer fills.
    for (TRun& run : Runs_)
        if (run.Color == color && run.Pixels.left() == pixels.left() && run.Pixels.width() == pixels.width() &&
            run.Pixels.bottom() + 1 == pixels.top()) {
            run.Pixels.setBottom(pixels.bottom());
            return;
        }
    Runs_.push_back({pixels, color});
}

void TEllipse_Stamp::Build()
{
    Built_ = true;
    Usable_ = false;
    Runs_.clear();
    // Thick outlines are stroked as shapes, whose pixels may depend on
    // where they lie; thin ones are not.
    if (Size_.width() > Max_Stamp_Side || Size_.height() > Max_Stamp_Side || Pen_.style() != Qt::SolidLine ||
        Pen_.width() > 1)
        return;
    // Room for the pen on every side.
    const int pad = Pen_.width() + 2;
    QImage img(Size_ + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Pen_);
        p.setBrush(Fill_.isValid() ? QBrush(Fill_) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRect(QPoint(pad, pad), Size_));
    }
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width();) {
            const QRgb c = row[x];
            if (qAlpha(c) == 0) {
                ++x;
                continue;
            }
            if (qAlpha(c) != 255)
                return;  // a blended pixel: no stamp
            int end = x + 1;
            while (end < img.width() && row[end] == c)
                ++end;
            Add_Run(QRect(x - pad, y - pad, end - x, 1), QColor::fromRgb(c));
            x = end;
        }
    }
    Usable_ = true;
}

bool TEllipse_Stamp::Draw(QPainter& painter, const QRect& rect, const QPen& pen, const QColor& fill)
{
    if (!Built_ || rect.size() != Size_ || fill != Fill_ || pen != Pen_) {
        Size_ = rect.size();
        Pen_ = pen;
        Fill_ = fill;
        Build();
    }
    if (!Usable_)
        return false;
    const QPoint at = rect.topLeft();
    for (const TRun& run : Runs_)
        painter.fillRect(run.Pixels.translated(at), run.Color);
    return true;
}
