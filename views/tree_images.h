// SPDX-License-Identifier: AGPL-3.0-or-later
// The pictures and the cursor of the page preview list. They are drawn in
// code once per device pixel ratio, on first use, so the program carries no
// image files for them and they stay sharp on a high-DPI screen. A picture
// for ratio r has r times the pixels and r as its devicePixelRatio, so it
// is drawn at the same size in the list's pixels.
#pragma once

#include <QCursor>
#include <QImage>

// The folding icon while a group is folded ("on") and while it is open.
const QImage& PDF_TreeView_PNG_Folding_On(double ratio = 1);
const QImage& PDF_TreeView_PNG_Folding_Off(double ratio = 1);
// What an entry shows while it has no thumbnail of its own.
const QImage& PDF_TreeView_PNG_Preview_Default(double ratio = 1);

// The program's cursor number 101: a black arrow over whatever can be
// clicked in the list.
inline constexpr int Cursor_Default_Black = 101;
const QCursor& Cur_Default_Black32();
