// SPDX-License-Identifier: AGPL-3.0-or-later
// Captions with a number field laid over their longest run of blanks: where
// the font's blanks are narrower than the field needs, the caption is drawn
// with that run alone made wider, so its words keep their spacing and its
// text stays as it is.
#pragma once

#include <QProxyStyle>
#include <QString>
#include <utility>

class QWidget;

// The longest run of blanks in text: (start, length) in characters;
// length 0 when there is none.
std::pair<int, int> Blank_Run(const QString& text);

// Pixels the caption of control draws its longest run of blanks wider by.
int Blank_Extra(const QWidget* control);
// Sets them and gives control the style that draws them (once per control).
void Set_Blank_Extra(QWidget* control, int pixels);

class TBlank_Gap_Style : public QProxyStyle {
public:
    TBlank_Gap_Style();
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole role = QPalette::NoRole) const override;
};
