// SPDX-License-Identifier: AGPL-3.0-or-later
// A small aliased ellipse drawn once and then laid down as runs of pixels.
// A big job shows thousands of start marks of one size and colour, and
// QPainter works out each of them anew.
#pragma once

#include <QColor>
#include <QPen>
#include <QRect>

#include <vector>

class QPainter;

class TEllipse_Stamp {
public:
    // Draws what painter.drawEllipse(rect) draws with pen, filled with
    // fill unless it is invalid, and no antialiasing. False, with nothing
    // drawn, for an ellipse that is not made of whole pixels of solid
    // colour (or is too large to be worth keeping): the painter must draw
    // that one itself.
    bool Draw(QPainter& painter, const QRect& rect, const QPen& pen, const QColor& fill);

private:
    struct TRun {
        QRect Pixels;  // relative to the rectangle's top-left corner
        QColor Color;
    };
    void Build();
    void Add_Run(const QRect& pixels, const QColor& color);

    bool Built_ = false;
    bool Usable_ = false;
    QSize Size_;
    QPen Pen_;
    QColor Fill_;
    std::vector<TRun> Runs_;
};
