// SPDX-License-Identifier: AGPL-3.0-or-later
// The binary interface of libscanlet32.so, shared by the library and the
// converter that loads it with dlopen and binds the three functions by name.
//
// Scanlet_Read takes the size of the caller's text buffer: a QR code can
// hold far more text than the buffer the converter passes, so the library
// must know where to stop; and it tells the size of the whole text, so that
// the caller can say when the text was cut.
#pragma once

#include <cstdint>

extern "C" {

// Creates the process-wide scan manager (QR Code only). Call once after
// loading the library.
typedef void (*TScanlet_Create)(void);

// Decodes one QR code from a grey image of width * height bytes (0 black ..
// 255 white, rows from the top, no padding). Writes the text in the process
// locale's code page to text (at most text_size bytes, no terminating zero,
// never a partial character) and its byte count to *length. *full_length
// (when not null) receives the byte count of the whole text in that code
// page, more than *length when the text was cut. No code found: the text " "
// with both lengths 1.
typedef void (*TScanlet_Read)(const std::uint8_t* grey, std::int32_t width, std::int32_t height,
                              std::int32_t* length, char* text, std::int32_t text_size, std::int32_t* full_length);

// Destroys the scan manager. Call once before unloading.
typedef void (*TScanlet_Free)(void);
}

// Export names the converter binds.
inline constexpr const char* Scanlet_Create_Name = "Scanlet_Create";
inline constexpr const char* Scanlet_Read_Name = "Scanlet_Read";
inline constexpr const char* Scanlet_Free_Name = "Scanlet_Free";
