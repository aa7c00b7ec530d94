// SPDX-License-Identifier: AGPL-3.0-or-later
// The QR code of a document's first page, read from its QR layers.
#pragma once

#include <string>

// Renders the first page of file_name with only the layers whose name holds
// "QRCODE" (any case) visible, cuts the bitmap to its dark content and reads
// it with the QR reader library (loaded from Common_Folder() at first use).
// "" when the file does not exist or the reader cannot be loaded (the reason
// then goes to *message when given); " " when no code is found. A text cut
// to the reader's buffer is said in *message too.
std::string Read_Page_QR(const std::string& file_name, std::string* message = nullptr);

// Pixels a QR page render may have; a larger page is rendered narrower.
inline constexpr double QR_Max_Render_Pixels = 64e6;
