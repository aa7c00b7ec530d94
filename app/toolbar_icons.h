// SPDX-License-Identifier: AGPL-3.0-or-later
// The toolbar's pictures, drawn in code so they stay sharp at any scale
// and need no image files.
#pragma once

#include <QRect>

class QPainter;

enum TTool_Icon : int {
    tiReset,
    tiRotate,
    tiFlip_Horz,
    tiFlip_Vert,
    tiStart_Point,
    tiPath,
    tiNode,
    tiFile,
    tiHotFolder,
};

// The whole button: background (pressed, hovered or plain) and picture.
void Draw_Tool_Icon(QPainter& p, const QRect& box, TTool_Icon icon, bool pressed, bool hover);
