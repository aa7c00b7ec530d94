// SPDX-License-Identifier: AGPL-3.0-or-later
// The QR reader library file in the shared folder, written and opened so
// that only the bytes the program carries are ever loaded.
//
// The folder is writable by the user (and possibly by others), so a file
// found there is trusted only after its bytes were compared with the carried
// copy through the very descriptor that is then loaded; its size alone says
// nothing.
#pragma once

#include "core/error.h"

#include <cstddef>
#include <string>

// Opens path read-only without following a symbolic link and checks that it
// is a regular file owned by this user, not writable by group or others,
// holding exactly size bytes equal to data. Returns the open descriptor, or
// -1 with the reason in why (Unreadable: it cannot be opened or examined;
// Not_Loaded: it is not the carried library, or not safe to load).
int Open_Library_Checked(const std::string& path, const unsigned char* data, std::size_t size, TError& why);

// Opens the installed library at path read-only without following a
// symbolic link and checks that it is a regular file owned by root or by
// this user and not writable by group or others; its bytes are the
// installation's own, so they are not compared. Returns the open
// descriptor, or -1 with the reason in why (Unreadable: it cannot be opened
// or examined; Not_Loaded: it is not safe to load).
int Open_Installed_Library(const std::string& path, TError& why);

// Writes data to a new owner-only temporary file beside path and renames it
// over path, so that a reader sees the old file or the whole new one.
// Not_Writable when it could not.
TError Write_Library_File(const std::string& path, const unsigned char* data, std::size_t size);

// A name under which dlopen loads exactly the file behind fd
// ("/proc/self/fd/<fd>"), or "" when the system does not offer one.
std::string Fd_Load_Name(int fd);
