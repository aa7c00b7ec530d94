// SPDX-License-Identifier: AGPL-3.0-or-later
// Stand-in until the converter's QR reading lands; the job report then
// prints an empty QR line.
#include "output/qr_text.h"

std::string Read_Page_QR(TPDF_PathCore&)
{
    return {};
}
