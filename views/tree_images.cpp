// SPDX-License-Identifier: AGPL-3.0-or-later
#include "views/tree_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr int Fold_Size = 12;
constexpr QRgb Fold_Color = 0xFF505050u;

// w x h list pixels at ratio device pixels each; painters on it draw in
// list pixels.
QImage Blank(int w, int h, double ratio)
{
    QImage img(static_cast<int>(std::lround(w * ratio)), static_cast<int>(std::lround(h * ratio)),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    return img;
}

// One picture per ratio, made on first use. The list asks for the ratio of
// its screen, so there are seldom more than two.
const QImage& Per_Ratio(std::map<double, QImage>& made, double ratio, const std::function<QImage(double)>& make)
{
    if (!(ratio > 0))
        ratio = 1;
    auto it = made.find(ratio);
    if (it == made.end())
        it = made.emplace(ratio, make(ratio)).first;
    return it->second;
}

QImage Triangle(const QPolygonF& corners, double ratio)
{
    QImage img = Blank(Fold_Size, Fold_Size, ratio);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Fold_Color));
    p.drawPolygon(corners);
    return img;
}

// A sheet with a turned-down corner and a few text lines, proportioned
// like a portrait page.
QImage Default_Page(double ratio)
{
    const qreal w = 73, h = 103, fold = 18;
    QImage img = Blank(static_cast<int>(w), static_cast<int>(h), ratio);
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

const QImage& PDF_TreeView_PNG_Folding_On(double ratio)
{
    static std::map<double, QImage> made;
    return Per_Ratio(made, ratio, [](double r) {
        return Triangle(QPolygonF({QPointF(3, 1), QPointF(10, 6), QPointF(3, 11)}), r);
    });
}

const QImage& PDF_TreeView_PNG_Folding_Off(double ratio)
{
    static std::map<double, QImage> made;
    return Per_Ratio(made, ratio, [](double r) {
        return Triangle(QPolygonF({QPointF(1, 3), QPointF(11, 3), QPointF(6, 10)}), r);
    });
}

const QImage& PDF_TreeView_PNG_Preview_Default(double ratio)
{
    static std::map<double, QImage> made;
    return Per_Ratio(made, ratio, Default_Page);
}

const QCursor& Cur_Default_Black32()
{
    static const QCursor cursor = Black_Arrow();
    return cursor;
}
