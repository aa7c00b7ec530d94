// SPDX-License-Identifier: AGPL-3.0-or-later
// Where the code of the converter was loaded from: an installation keeps the
// QR reader library beside the conversion library.
#pragma once

#include <string>

// The folder of the shared library holding this code, as the dynamic
// loader found it, ending with "/"; "" when the code is linked into the
// program itself (a build's tests) or the loader's name is not absolute.
std::string Own_Module_Folder();
