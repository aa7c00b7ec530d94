// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

const QColor Ink(235, 235, 235);
const QColor Accent(255, 160, 40);

// An arrow head at tip pointing along (dx, dy).
void Arrow_Head(QPainter& p, QPointF tip, QPointF dir)
{
    const double len = std::hypot(dir.x(), dir.y());
    if (len <= 0)
        return;
    const QPointF u(dir.x() / len, dir.y() / len), n(-u.y(), u.x());
    QPolygonF head;
    head << tip << tip - u * 6 + n * 4 << tip - u * 6 - n * 4;
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

void Draw_Reset(QPainter& p, const QRectF& r)
{
    // A page outline with a counter-clockwise arrow: back to the page as read.
    p.drawArc(r.adjusted(6, 6, -6, -6), 90 * 16, 270 * 16);
    Arrow_Head(p, QPointF(r.center().x(), r.top() + 6), QPointF(1, 0));
    p.drawRect(QRectF(r.center().x() - 4, r.center().y() - 5, 8, 10));
}

void Draw_Rotate(QPainter& p, const QRectF& r)
{
    p.drawArc(r.adjusted(6, 6, -6, -6), 0, 270 * 16);
    Arrow_Head(p, QPointF(r.right() - 6, r.center().y() + 1), QPointF(0, 1));
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, "90");
}

void Draw_Flip(QPainter& p, const QRectF& r, bool horz)
{
    const QPointF c = r.center();
    QPolygonF left, right;
    if (horz) {
        left << QPointF(c.x() - 3, r.top() + 6) << QPointF(c.x() - 3, r.bottom() - 6) << QPointF(r.left() + 5, r.bottom() - 6);
        right << QPointF(c.x() + 3, r.top() + 6) << QPointF(c.x() + 3, r.bottom() - 6) << QPointF(r.right() - 5, r.bottom() - 6);
        p.drawLine(QPointF(c.x(), r.top() + 3), QPointF(c.x(), r.bottom() - 3));
    } else {
        left << QPointF(r.left() + 6, c.y() - 3) << QPointF(r.right() - 6, c.y() - 3) << QPointF(r.right() - 6, r.top() + 5);
        right << QPointF(r.left() + 6, c.y() + 3) << QPointF(r.right() - 6, c.y() + 3) << QPointF(r.right() - 6, r.bottom() - 5);
        p.drawLine(QPointF(r.left() + 3, c.y()), QPointF(r.right() - 3, c.y()));
    }
    p.setBrush(Ink);
    p.drawPolygon(left);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(right);
}

void Draw_Start_Point(QPainter& p, const QRectF& r)
{
    p.drawEllipse(r.adjusted(8, 8, -8, -8));
    p.setBrush(Accent);
    p.drawEllipse(QPointF(r.center().x(), r.top() + 8), 4, 4);
    p.setBrush(Qt::NoBrush);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, "1");
}

void Draw_Path(QPainter& p, const QRectF& r)
{
    // Three shapes joined by the travel between them.
    const QRectF a(r.left() + 5, r.top() + 5, 9, 9), b(r.right() - 14, r.top() + 9, 9, 9),
        c(r.left() + 11, r.bottom() - 14, 9, 9);
    p.drawRect(a);
    p.drawEllipse(b);
    p.drawRect(c);
    QPen dash = p.pen();
    dash.setStyle(Qt::DashLine);
    dash.setColor(Accent);
    p.save();
    p.setPen(dash);
    p.drawLine(a.center(), b.center());
    p.drawLine(b.center(), c.center());
    p.restore();
}

void Draw_Node(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left() + 6, r.bottom() - 8);
    path.cubicTo(r.left() + 10, r.top() + 2, r.right() - 16, r.top() + 4, r.center().x(), r.center().y());
    path.lineTo(r.right() - 6, r.top() + 8);
    p.drawPath(path);
    p.setBrush(Accent);
    for (QPointF pt : {QPointF(r.left() + 6, r.bottom() - 8), r.center(), QPointF(r.right() - 6, r.top() + 8)})
        p.drawRect(QRectF(pt.x() - 2.5, pt.y() - 2.5, 5, 5));
    p.setBrush(Qt::NoBrush);
}

void Draw_File(QPainter& p, const QRectF& r)
{
    // A sheet with a down arrow: write the plot file.
    QPolygonF sheet;
    sheet << QPointF(r.left() + 8, r.top() + 4) << QPointF(r.right() - 14, r.top() + 4)
          << QPointF(r.right() - 8, r.top() + 10) << QPointF(r.right() - 8, r.bottom() - 4)
          << QPointF(r.left() + 8, r.bottom() - 4);
    p.drawPolygon(sheet);
    p.drawLine(QPointF(r.center().x(), r.top() + 10), QPointF(r.center().x(), r.bottom() - 12));
    Arrow_Head(p, QPointF(r.center().x(), r.bottom() - 8), QPointF(0, 1));
}

void Draw_HotFolder(QPainter& p, const QRectF& r)
{
    QPolygonF folder;
    folder << QPointF(r.left() + 4, r.top() + 8) << QPointF(r.left() + 14, r.top() + 8)
           << QPointF(r.left() + 17, r.top() + 12) << QPointF(r.right() - 4, r.top() + 12)
           << QPointF(r.right() - 4, r.bottom() - 6) << QPointF(r.left() + 4, r.bottom() - 6);
    p.drawPolygon(folder);
    QPainterPath flame;
    const QPointF c(r.center().x(), r.center().y() + 3);
    flame.moveTo(c.x(), c.y() + 7);
    flame.cubicTo(c.x() - 8, c.y() + 4, c.x() - 2, c.y() - 4, c.x(), c.y() - 9);
    flame.cubicTo(c.x() + 3, c.y() - 3, c.x() + 8, c.y() + 4, c.x(), c.y() + 7);
    p.setBrush(Accent);
    p.drawPath(flame);
    p.setBrush(Qt::NoBrush);
}

}  // namespace

void Draw_Tool_Icon(QPainter& p, const QRect& box, TTool_Icon icon, bool pressed, bool hover)
{
    p.fillRect(box, pressed ? QColor(70, 70, 70) : hover ? QColor(40, 40, 40) : Qt::black);
    if (pressed) {
        p.setPen(QPen(Accent, 2));
        p.drawLine(box.bottomLeft() + QPoint(4, -1), box.bottomRight() + QPoint(-4, -1));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(box).adjusted(8, 8, -8, -8).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    switch (icon) {
    case tiReset: Draw_Reset(p, r); break;
    case tiRotate: Draw_Rotate(p, r); break;
    case tiFlip_Horz: Draw_Flip(p, r, true); break;
    case tiFlip_Vert: Draw_Flip(p, r, false); break;
    case tiStart_Point: Draw_Start_Point(p, r); break;
    case tiPath: Draw_Path(p, r); break;
    case tiNode: Draw_Node(p, r); break;
    case tiFile: Draw_File(p, r); break;
    case tiHotFolder: Draw_HotFolder(p, r); break;
    }
}
