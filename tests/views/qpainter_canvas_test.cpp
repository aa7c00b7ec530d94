// SPDX-License-Identifier: AGPL-3.0-or-later
// The edge of warning marks on the painter canvas: a red warning over a
// red cut line, and pale text on white, stand out by their edge; without
// an edge nothing but the mark is drawn.
#include "convert/view_draw.h"
#include "views/qpainter_canvas.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <random>

#include <gtest/gtest.h>

namespace {

constexpr QRgb White = 0xFFFFFFFFu, Black = 0xFF000000u, Red = 0xFFFF0000u;

QImage Paper()
{
    QImage img(60, 40, QImage::Format_ARGB32);
    img.fill(White);
    return img;
}

// The colours down column x from row top to row bottom, run-length coded.
std::vector<std::pair<QRgb, int>> Column(const QImage& img, int x, int top, int bottom)
{
    std::vector<std::pair<QRgb, int>> runs;
    for (int y = top; y <= bottom; ++y) {
        const QRgb c = img.pixel(x, y);
        if (runs.empty() || runs.back().first != c)
            runs.emplace_back(c, 0);
        ++runs.back().second;
    }
    return runs;
}

// The pen the canvas draws a line of width pixels with: thin lines stop
// short of their end pixel, thick ones have round ends and joints.
QPen Canvas_Pen(QColor color, int width)
{
    const bool thin = width == 1;
    return QPen(color, width, Qt::SolidLine, thin ? Qt::FlatCap : Qt::RoundCap, thin ? Qt::MiterJoin : Qt::RoundJoin);
}

TEST(QPainter_Canvas_Edge, Warning_Line_On_A_Cut_Line_Of_Its_Colour)
{
    for (int edge : {0, 1}) {
        QImage img = Paper();
        {
            QPainter p(&img);
            TQPainter_Canvas c(p);
            c.Set_Pen(Draw_Clr_Red, 1);  // the cut line
            c.Move_To({5, 20});
            c.Line_To({55, 20});
            c.Set_Pen(Draw_Clr_Red, 2);  // the warning over it
            c.Set_Edge(Edge_Color(Draw_Clr_Red), edge);
            c.Move_To({5, 20});
            c.Line_To({55, 20});
        }
        const auto runs = Column(img, 30, 15, 25);
        if (edge == 0) {
            // Red on red: nothing tells the warning from the cut line.
            ASSERT_EQ(runs.size(), 3u);
            EXPECT_EQ(runs[1].first, Red);
        } else {
            // White, black edge, red mark, black edge, white.
            ASSERT_EQ(runs.size(), 5u);
            EXPECT_EQ(runs[0].first, White);
            EXPECT_EQ(runs[1], std::make_pair(Black, 1));
            EXPECT_EQ(runs[2], std::make_pair(Red, 2));
            EXPECT_EQ(runs[3], std::make_pair(Black, 1));
            EXPECT_EQ(runs[4].first, White);
        }
    }
}

// The edge is drawn under the mark: the mark keeps its own colour.
TEST(QPainter_Canvas_Edge, Text_Keeps_Its_Colour_Inside_Its_Edge)
{
    QImage img = Paper();
    {
        QPainter p(&img);
        QFont f;
        f.setPixelSize(20);
        p.setFont(f);
        TQPainter_Canvas c(p);
        c.Set_Font_Color(Draw_Clr_Angle_Text);
        c.Set_Edge(Edge_Color(Draw_Clr_Angle_Text), 1);
        c.Text_Out({10, 5}, "30");
        c.Set_Edge(0, 0);
    }
    int black = 0, silver = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            black += img.pixel(x, y) == Black;
            silver += img.pixel(x, y) == 0xFFC0C0C0u;
        }
    EXPECT_GT(black, 20);
    EXPECT_GT(silver, 5);
}

}  // namespace

// A line through many points on few pixels (a curve at a small zoom) is
// drawn with its repeated points left out: pixel for pixel what QPainter
// draws through all of them, for the thin and thick pens and their edges.
TEST(QPainter_Canvas_Polyline, Repeated_Points_Change_No_Pixel)
{
    std::mt19937 rng(5);
    for (int width : {1, 2, 3})
        for (int edge : {0, 1})
            for (int trial = 0; trial < 1500; ++trial) {
                std::vector<TiPt> pts;
                QPolygon all;
                int x = 20 + int(rng() % 20), y = 10 + int(rng() % 20);
                const int n = 2 + int(rng() % 30);
                for (int i = 0; i < n; ++i) {
                    if (rng() % 3 != 0) {
                        x += int(rng() % 3) - 1;
                        y += int(rng() % 3) - 1;
                    }
                    pts.push_back({x, y});
                    all << QPoint(x, y);
                }
                // Every other line ends on a repeated point, where a thin
                // line's end pixel depends on what is kept.
                if (trial % 2 == 0) {
                    pts.push_back(pts.back());
                    all << all.back();
                }
                QImage drawn = Paper(), plain = Paper();
                {
                    QPainter p(&drawn);
                    TQPainter_Canvas c(p);
                    c.Set_Pen(Draw_Clr_Red, width);
                    c.Set_Edge(Draw_Clr_Black, edge);
                    c.Polyline(pts);
                }
                {
                    QPainter p(&plain);
                    p.setRenderHint(QPainter::Antialiasing, false);
                    const bool thin = width == 1;
                    const QPen pen = Canvas_Pen(QColor(Red), width);
                    if (edge > 0) {
                        QPen e = pen;
                        e.setColor(QColor(Black));
                        e.setWidth(width + 2 * edge);
                        if (thin)
                            e.setCapStyle(Qt::SquareCap);
                        p.setPen(e);
                        p.drawPolyline(all);
                    }
                    p.setPen(pen);
                    p.drawPolyline(all);
                }
                ASSERT_TRUE(drawn == plain) << "width " << width << " edge " << edge << " trial " << trial;
            }
}

// Start marks are laid down from a stamp of the first one: pixel for pixel
// what QPainter draws for each, wherever it lies (also half off the
// picture and within a clip), for filled and hollow marks, thin and thick
// pens; a mark that QPainter blends is drawn by QPainter.
TEST(QPainter_Canvas_Ellipse, Stamped_Marks_Are_What_QPainter_Draws)
{
    struct TCase {
        TColor Pen;
        int Width;
        TBrush_Style Fill;
        bool Clip;
    };
    const TCase cases[] = {{Draw_Clr_Red, 1, bsSolid, false}, {Draw_Clr_Red, 1, bsClear, true},
                           {0x00C000, 2, bsSolid, true},     {Draw_Clr_Black, 3, bsClear, false}};
    std::mt19937 rng(11);
    for (const TCase& k : cases)
        for (int side = 1; side <= 12; ++side) {
            QImage stamped(300, 200, QImage::Format_ARGB32_Premultiplied), plain = stamped;
            stamped.fill(White);
            plain.fill(White);
            const QRect clip(7, 5, 270, 181);
            std::vector<QPoint> at;
            for (int i = 0; i < 400; ++i)
                at.emplace_back(int(rng() % 320) - 10, int(rng() % 220) - 10);
            {
                QPainter p(&stamped);
                if (k.Clip)
                    p.setClipRect(clip);
                TQPainter_Canvas c(p);
                c.Set_Pen(k.Pen, k.Width);
                c.Set_Brush(0x3060F0, k.Fill);
                for (QPoint q : at)
                    c.Ellipse({q.x(), q.y(), q.x() + side, q.y() + side});
            }
            {
                QPainter p(&plain);
                if (k.Clip)
                    p.setClipRect(clip);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(Canvas_Pen(To_QColor(k.Pen), k.Width));
                p.setBrush(k.Fill == bsSolid ? QBrush(To_QColor(0x3060F0)) : QBrush(Qt::NoBrush));
                for (QPoint q : at)
                    p.drawEllipse(QRect(q, QSize(side, side)).adjusted(0, 0, -1, -1));
            }
            ASSERT_TRUE(stamped == plain) << "pen " << k.Pen << " width " << k.Width << " side " << side;
        }
}

// Marks of several sizes and colours in turn each come out as QPainter
// draws them (the stamp follows the mark, not the first one).
TEST(QPainter_Canvas_Ellipse, Changing_Marks_Are_Each_Drawn_Right)
{
    QImage drawn(120, 60, QImage::Format_ARGB32_Premultiplied), plain = drawn;
    drawn.fill(White);
    plain.fill(White);
    const TColor colors[] = {Draw_Clr_Red, Draw_Clr_Black, 0x00C000};
    {
        QPainter p(&drawn);
        TQPainter_Canvas c(p);
        for (int i = 0; i < 30; ++i) {
            c.Set_Pen(colors[i % 3], 1);
            c.Set_Brush(colors[(i + 1) % 3], bsSolid);
            c.Ellipse({4 * i, 10 + i, 4 * i + 3 + i % 4, 13 + i + i % 5});
        }
    }
    {
        QPainter p(&plain);
        for (int i = 0; i < 30; ++i) {
            p.setPen(Canvas_Pen(To_QColor(colors[i % 3]), 1));
            p.setBrush(To_QColor(colors[(i + 1) % 3]));
            p.drawEllipse(QRect(4 * i, 10 + i, 3 + i % 4, 3 + i % 5).adjusted(0, 0, -1, -1));
        }
    }
    EXPECT_TRUE(drawn == plain);
}

// Through a painter that scales or moves by part of a pixel the marks are
// QPainter's own, not a stamp of pixels.
TEST(QPainter_Canvas_Ellipse, Marks_Follow_A_Painter_That_Does_Not_Map_Pixels_To_Pixels)
{
    const QTransform moves[] = {QTransform::fromScale(2, 2), QTransform::fromTranslate(0.5, 0.25),
                                QTransform::fromTranslate(3, -2)};
    for (const QTransform& t : moves) {
        QImage drawn(200, 120, QImage::Format_ARGB32_Premultiplied), plain = drawn;
        drawn.fill(White);
        plain.fill(White);
        {
            QPainter p(&drawn);
            p.setTransform(t);
            TQPainter_Canvas c(p);
            c.Set_Pen(Draw_Clr_Red, 1);
            c.Set_Brush(Draw_Clr_Red, bsSolid);
            for (int i = 0; i < 12; ++i)
                c.Ellipse({8 * i + 3, 20 + 3 * i, 8 * i + 7, 24 + 3 * i});
        }
        {
            QPainter p(&plain);
            p.setTransform(t);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Canvas_Pen(QColor(Red), 1));
            p.setBrush(QColor(Red));
            for (int i = 0; i < 12; ++i)
                p.drawEllipse(QRect(8 * i + 3, 20 + 3 * i, 4, 4).adjusted(0, 0, -1, -1));
        }
        EXPECT_TRUE(drawn == plain) << t.m11() << " " << t.dx() << "," << t.dy();
    }
}
