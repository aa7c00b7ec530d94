// SPDX-License-Identifier: AGPL-3.0-or-later
#include "views/tree_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

constexpr int Fold_Size = 12;
constexpr QRgb Fold_Color = 0xFF505050u;

QImage Blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage Triangle(const QPolygonF& corners)
{
    QImage img = Blank(Fold_Size, Fold_Size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Fold_Color));
    p.drawPolygon(corners);
    return img;
}

// A sheet with a turned-down corner and a few text lines, proportioned
// like a portrait page.
QImage Default_Page()
{
    const qreal w = 73, h = 103, fold = 18;
    QImage img = Blank(static_cast<int>(w), static_cast<int>(h));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(0.5, 0.5);
    sheet.lineTo(w - fold, 0.5);
    sheet.lineTo(w - 0.5, fold);
    sheet.lineTo(w - 0.5, h - 0.5);
    sheet.lineTo(0.5, h - 0.5);
    sheet.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF({QPointF(w - fold, 0.5), QPointF(w - fold, fold), QPointF(w - 0.5, fold)}));
    p.setPen(QPen(Qt::black, 3));
    for (qreal y = 32; y < h - 12; y += 12)
        p.drawLine(QPointF(10, y), QPointF(w - 10, y));
    return img;
}

QCursor Black_Arrow()
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow({QPointF(1, 1), QPointF(1, 22), QPointF(6, 17), QPointF(10, 26), QPointF(13, 25),
                           QPointF(9, 16), QPointF(16, 16)});
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    p.end();
    return QCursor(pix, 1, 1);
}

}  // namespace

const QImage& PDF_TreeView_PNG_Folding_On()
{
    static const QImage img = Triangle(QPolygonF({QPointF(3, 1), QPointF(10, 6), QPointF(3, 11)}));
    return img;
}

const QImage& PDF_TreeView_PNG_Folding_Off()
{
    static const QImage img = Triangle(QPolygonF({QPointF(1, 3), QPointF(11, 3), QPointF(6, 10)}));
    return img;
}

const QImage& PDF_TreeView_PNG_Preview_Default()
{
    static const QImage img = Default_Page();
    return img;
}

const QCursor& Cur_Default_Black32()
{
    static const QCursor cursor = Black_Arrow();
    return cursor;
}
