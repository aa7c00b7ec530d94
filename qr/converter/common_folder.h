// SPDX-License-Identifier: AGPL-3.0-or-later
// The program's folder for shared files (it receives the QR reader library).
#pragma once

#include "core/error.h"

#include <string>

// "$XDG_DATA_HOME/Fendrel/Common/", or "~/.local/share/Fendrel/Common/" when
// XDG_DATA_HOME is unset, empty or not an absolute path. Ends with "/".
// Read from the environment at each call.
std::string Common_Folder();

// Creates folder and its missing parents (owner-only permissions for the
// folders made here). Kind None when the folder exists afterwards;
// otherwise Bad_Setting for an empty name, Not_Writable when it could not be
// made. Run at program start-up with Common_Folder().
TError Create_Folder(const std::string& folder);
