// SPDX-License-Identifier: AGPL-3.0-or-later
#include "scan_manager.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <cstring>
#include <vector>

// Larger images are refused rather than copied: no page rendering for a QR
// read comes near this (an A0 page at the reading width is about 6 Mpx).
static constexpr std::size_t Max_Pixels = std::size_t{1} << 28;

struct TScan_Manager::THints {
    ZXing::DecodeHints Hints;
};

TScan_Manager::TScan_Manager() : Hints_(new THints)
{
    // QR Code alone, local (hybrid) thresholding, one pass over the image as
    // given: no try-harder, rotation, downscaling or pure-barcode shortcuts,
    // and no character set forced on the decoder.
    Hints_->Hints.setFormats(ZXing::BarcodeFormat::QRCode)
        .setBinarizer(ZXing::Binarizer::LocalAverage)
        .setTryHarder(false)
        .setTryRotate(false)
        .setTryDownscale(false)
        .setIsPure(false)
        .setReturnErrors(false);
}

TScan_Manager::~TScan_Manager()
{
    delete Hints_;
}

std::optional<std::string> TScan_Manager::Decode(const std::uint8_t* grey, int width, int height) const
{
    if (!grey || width <= 0 || height <= 0)
        return std::nullopt;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (n > Max_Pixels)
        return std::nullopt;
    try {
        // The decoder works on a copy: the caller's buffer is only read here.
        std::vector<std::uint8_t> copy(grey, grey + n);
        ZXing::ImageView image(copy.data(), width, height, ZXing::ImageFormat::Lum);
        ZXing::Result result = ZXing::ReadBarcode(image, Hints_->Hints);
        if (!result.isValid())
            return std::nullopt;
        return result.text();
    } catch (...) {
        // A decoder failure counts as a page without a code.
        return std::nullopt;
    }
}
