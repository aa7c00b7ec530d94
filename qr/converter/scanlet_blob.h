// SPDX-License-Identifier: AGPL-3.0-or-later
// The bytes of libscanlet32.so that the program carries (put in at build
// time by qr/scanlet/CMakeLists.txt).
#pragma once

#include <cstddef>

const unsigned char* Scanlet_Blob_Data();
std::size_t Scanlet_Blob_Size();
