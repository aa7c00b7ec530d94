// The text of the current document's QR code, for the job report.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

class TPDF_PathCore;

// The QR text of the first page of the core's document file; "" when the
// file is gone or the QR reader cannot be loaded (the reason goes to the
// core's messages, as does a text cut to the reader's buffer), " " when the
// page holds no readable code. Defined with
// the converter's QR reading (qr/converter/read_page_qr.cpp).
std::string Read_Page_QR(TPDF_PathCore& core);
