// SPDX-License-Identifier: AGPL-3.0-or-later
// A splitter whose handles are plain bars of one colour. Painting them
// ourselves keeps style sheets out of the window, which would otherwise
// stop the window's font from reaching the controls.
#pragma once

#include <QColor>
#include <QSplitter>

class TSplitter : public QSplitter {
    Q_OBJECT

public:
    TSplitter(Qt::Orientation orientation, const QColor& color, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;

private:
    QColor Color_;
};
