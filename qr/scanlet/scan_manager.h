// SPDX-License-Identifier: AGPL-3.0-or-later
// The library's one scan manager: a QR-only ZXing reader set up once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class TScan_Manager {
public:
    TScan_Manager();
    ~TScan_Manager();
    TScan_Manager(const TScan_Manager&) = delete;
    TScan_Manager& operator=(const TScan_Manager&) = delete;

    // The UTF-8 text of the QR code in the grey image, nothing when no code
    // is found or decoding fails in any way.
    std::optional<std::string> Decode(const std::uint8_t* grey, int width, int height) const;

private:
    struct THints;
    THints* Hints_;
};
