// SPDX-License-Identifier: AGPL-3.0-or-later
// Reading the QR code of a page: the binding of the QR reader library
// (libscanlet32.so, installed beside the conversion library, or else carried
// by the program and written to the shared folder at first use) and the
// bitmap steps before it.
#pragma once

#include "core/bitmap32.h"
#include "core/error.h"

#include <string>

// Size of the text buffer handed to the library.
inline constexpr int QR_Text_Size = 1025;

// Writes the library to folder unless the file there already holds exactly
// the carried bytes, loads it, binds its three functions and creates its
// scan manager. Nothing is done when it is loaded already. On failure the
// reader stays unloaded (the next call tries again) and the error says why:
// the folder or the file could not be written (Not_Writable), or the file
// there could not be loaded (Not_Loaded, Unreadable).
TError Load_Reader(const std::string& folder);

// Loads folder's "libscanlet32.so" as it is, as a package installs it
// beside the conversion library: nothing is written. The file must be a
// regular file owned by root or this user and writable by no one else.
// Unreadable when there is no such file (or folder is not absolute),
// Not_Loaded when it is not safe to load or does not load; the reader then
// stays unloaded. Nothing is done when it is loaded already.
TError Load_Installed_Reader(const std::string& folder);

// Frees the scan manager and unloads the library; nothing when not loaded.
// Also run by itself at program end.
void Unload_Reader();

bool Reader_Loaded();

// The QR text of the bitmap (its green channel as grey), converted to UTF-8;
// " " when no code is found, "" when the reader is not loaded. A text longer
// than the QR_Text_Size buffer is cut to the characters that fit whole, and
// *message (when given) then says "QR text cut to N bytes".
std::string Read_Bitmap_QR(const TBitmap32& bitmap, std::string* message = nullptr);

// Cuts bitmap down to its dark content (green below 128) plus a 5 pixel
// border, right and bottom edges excluded. Without dark pixels it becomes
// its top-left 40 x 40 corner and the result is false.
bool Crop_Dark(TBitmap32& bitmap);
