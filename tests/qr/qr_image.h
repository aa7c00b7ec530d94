// SPDX-License-Identifier: AGPL-3.0-or-later
// QR code images for the tests, made by the qrencode program.
#pragma once

#include "core/bitmap32.h"

#include <string>
#include <vector>

// The module rows of text's QR code ('#' dark, ' ' light, no quiet zone),
// from "qrencode -t ASCII". Empty when qrencode is missing or fails.
std::vector<std::string> Qr_Modules(const std::string& text);

// A white bitmap of width x height with the modules drawn at (x, y), each
// module px pixels square (black 0xFF000000).
TBitmap32 Qr_Bitmap(const std::vector<std::string>& modules, int px, int x = 0, int y = 0,
                    int width = 0, int height = 0);

// A fresh empty folder under the system's temporary folder, ending with "/".
std::string Make_Temp_Folder();
