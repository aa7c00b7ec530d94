// SPDX-License-Identifier: AGPL-3.0-or-later
// The three exports of libscanlet32.so. Nothing may throw across this C
// boundary, so every path that can fail is caught here.
#include "ansi_text.h"
#include "scan_manager.h"
#include "scanlet_api.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>

#define SCANLET_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The process-wide scan manager; calls must not overlap (the converter
// calls from one thread only). A plain pointer: it has no exit-time
// destructor that could run before the program's own Scanlet_Free.
TScan_Manager* Manager = nullptr;
}  // namespace

SCANLET_EXPORT void Scanlet_Create(void)
{
    if (Manager)
        return;
    try {
        Manager = new TScan_Manager;
    } catch (...) {
        Manager = nullptr;
    }
}

SCANLET_EXPORT void Scanlet_Read(const std::uint8_t* grey, std::int32_t width, std::int32_t height,
                                 std::int32_t* length, char* text, std::int32_t text_size,
                                 std::int32_t* full_length)
{
    std::size_t written = 0, full = 0;
    try {
        std::optional<std::string> found;
        if (Manager)
            found = Manager->Decode(grey, width, height);
        full = found ? Ansi_Length(*found) : 1;
        if (text && text_size > 0) {
            if (found)
                written = Utf8_To_Ansi(*found, text, static_cast<std::size_t>(text_size));
            else {
                text[0] = ' ';
                written = 1;
            }
        }
    } catch (...) {
        written = full = 0;
    }
    if (length)
        *length = static_cast<std::int32_t>(written);
    if (full_length)
        *full_length = static_cast<std::int32_t>(std::min<std::size_t>(full, INT32_MAX));
}

SCANLET_EXPORT void Scanlet_Free(void)
{
    delete Manager;
    Manager = nullptr;
}

// The exports must keep the types the converter binds them with.
static_assert(std::is_same_v<decltype(&Scanlet_Create), TScanlet_Create>);
static_assert(std::is_same_v<decltype(&Scanlet_Read), TScanlet_Read>);
static_assert(std::is_same_v<decltype(&Scanlet_Free), TScanlet_Free>);
