// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/splitter.h"

#include <QPainter>

namespace {

class TSplitter_Handle : public QSplitterHandle {
public:
    TSplitter_Handle(Qt::Orientation orientation, QSplitter* parent, const QColor& color)
        : QSplitterHandle(orientation, parent), Color_(color)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Color_);
    }

private:
    QColor Color_;
};

}  // namespace

TSplitter::TSplitter(Qt::Orientation orientation, const QColor& color, QWidget* parent)
    : QSplitter(orientation, parent), Color_(color)
{
}

QSplitterHandle* TSplitter::createHandle() { return new TSplitter_Handle(orientation(), this, Color_); }
