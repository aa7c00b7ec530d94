// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/splash_picture.h"

#include "app/ui_style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

namespace {

// The sheet of the splash and the icon, drawn into box.
void Draw_Sheet(QPainter& p, const QRectF& box)
{
    const double u = box.width() / 100.0;
    p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, 0.8 * u)));
    p.setBrush(Qt::white);
    p.drawRect(box);

    // Registration marks: filled squares in three corners and one more, as
    // the plotters' cameras look for them.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const double m = 7 * u, in = 6 * u;
    for (QPointF c : {box.topLeft() + QPointF(in, in), box.topRight() + QPointF(-in - m, in),
                      box.bottomLeft() + QPointF(in, -in - m), box.bottomRight() + QPointF(-in - m, -in - m)})
        p.drawRect(QRectF(c, QSizeF(m, m)));

    // The artwork: a printed blob with its kiss-cut outline around it.
    QPainterPath art;
    const QPointF c = box.center();
    art.moveTo(c + QPointF(-26 * u, 0));
    art.cubicTo(c + QPointF(-26 * u, -30 * u), c + QPointF(18 * u, -34 * u), c + QPointF(26 * u, -8 * u));
    art.cubicTo(c + QPointF(32 * u, 14 * u), c + QPointF(-4 * u, 36 * u), c + QPointF(-18 * u, 22 * u));
    art.cubicTo(c + QPointF(-24 * u, 16 * u), c + QPointF(-26 * u, 8 * u), c + QPointF(-26 * u, 0));
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, QColor(255, 170, 40));
    fill.setColorAt(1, QColor(230, 60, 90));
    p.setBrush(fill);
    p.drawPath(art);

    QPen cut(QColor(0, 150, 220), std::max(1.0, 1.4 * u), Qt::DashLine);
    p.setPen(cut);
    p.setBrush(Qt::NoBrush);
    QTransform grow;
    grow.translate(c.x(), c.y());
    grow.scale(1.18, 1.18);
    grow.translate(-c.x(), -c.y());
    p.drawPath(grow.map(art));
}

}  // namespace

QPixmap Splash_Picture(const QString& version)
{
    QPixmap pm(Splash_W, Splash_H);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient band(0, 0, Splash_W, 0);
    band.setColorAt(0, QColor(32, 36, 44));
    band.setColorAt(1, QColor(70, 78, 92));
    p.fillRect(QRect(0, 0, Splash_W, 230), band);

    Draw_Sheet(p, QRectF(40, 40, 200, 260));

    p.setPen(Qt::white);
    QFont big = Title_Font();
    big.setPixelSize(44);
    p.setFont(big);
    p.drawText(QRect(280, 70, 340, 56), Qt::AlignLeft | Qt::AlignVCenter, "Tarvex");
    QFont mid = Title_Font();
    mid.setPixelSize(22);
    mid.setBold(false);
    p.setFont(mid);
    p.drawText(QRect(282, 128, 340, 30), Qt::AlignLeft | Qt::AlignVCenter, "Plt Converter");

    p.setPen(QColor(70, 70, 70));
    QFont small = Ui_Font(14);
    p.setFont(small);
    p.drawText(QRect(282, 250, 340, 24), Qt::AlignLeft | Qt::AlignVCenter, "Print & cut jobs for plotters, lasers");
    p.drawText(QRect(282, 274, 340, 24), Qt::AlignLeft | Qt::AlignVCenter, "and embroidery machines");
    p.setPen(QColor(120, 120, 120));
    p.drawText(QRect(282, 330, 340, 24), Qt::AlignLeft | Qt::AlignVCenter, version);
    return pm;
}

QPixmap Program_Icon_Pixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size * 0.78;
    Draw_Sheet(p, QRectF((size - w) / 2, size * 0.04, w, size * 0.92));
    return pm;
}

QIcon Program_Icon()
{
    QIcon icon;
    for (int s : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(Program_Icon_Pixmap(s));
    return icon;
}
