// SPDX-License-Identifier: AGPL-3.0-or-later
// Colours and fonts shared by the program's windows.
#pragma once

#include "core/geometry.h"

#include <QColor>
#include <QFont>

class QWidget;

// TColor keeps red in the low byte.
QColor Qt_Color(TColor c);

// Warning lines in the debug pane: dark orange, readable on its cream.
inline const QColor Warning_Text_Color{0xB0, 0x30, 0x00};
TColor To_TColor(const QColor& c);

// Gives widget a solid background (and, when text is valid, a text colour)
// that survives style sheets of its parents.
void Set_Colors(QWidget* widget, const QColor& back, const QColor& text = QColor());

// The window font: "맑은 고딕" where it exists, else a font that has Hangul
// (Noto Sans CJK KR from fonts-noto-cjk, Nanum), so the Korean captions
// show real letters.
QFont Ui_Font(int pixel_size, bool bold = false);

// Section titles of the top panel: Arial 16 pixels, bold.
QFont Title_Font();
