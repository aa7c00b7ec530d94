// SPDX-License-Identifier: AGPL-3.0-or-later
// QR code images for the tests, made by the qrencode program.
#pragma once

#include "core/bitmap32.h"

#include <string>
#include <vector>

// The module rows of text's QR code ('#' dark, ' ' light, no quiet zone),
// from "qrencode -t ASCII". Empty when qrencode is missing or fails.
std::vector<std::string> Qr_Modules(const std::string& text);

// True when the qrencode program is there (tests that need it skip otherwise).
bool Have_Qrencode();

// A white bitmap of width x height with the modules drawn at (x, y), each
// module px pixels square (black 0xFF000000).
TBitmap32 Qr_Bitmap(const std::vector<std::string>& modules, int px, int x = 0, int y = 0,
                    int width = 0, int height = 0);

// PDF content drawing the modules as an inline grey image of one pixel per
// module with a 4-module quiet zone, size points square, lower-left at (x, y).
std::string Qr_Inline_Image(const std::vector<std::string>& modules, float x, float y, float size);

// A fresh empty folder under the system's temporary folder, ending with "/".
std::string Make_Temp_Folder();
