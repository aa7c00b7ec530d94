// SPDX-License-Identifier: AGPL-3.0-or-later
// The program's own pictures, drawn in code: the splash picture and the
// window icon.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

inline constexpr int Splash_W = 640, Splash_H = 384;

// A print-and-cut sheet (registration marks, artwork and its cut line)
// beside the program's name and version.
QPixmap Splash_Picture(const QString& version);

// A sheet with four registration marks and a cut line, at size pixels.
QPixmap Program_Icon_Pixmap(int size);
QIcon Program_Icon();
