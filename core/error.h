// The error value the loaders and savers hand back: what kind of failure it
// was, the message the user reads, and where it arose (a file, a page).
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TError_Kind : std::uint8_t {
    None,
    Not_Found,     // no such file
    Not_A_File,    // a folder or a device
    Too_Large,     // above the size we read
    Unreadable,    // the file could not be read
    Not_Pdf,       // no PDF header
    Encrypted,     // needs a password
    No_Pages,      // a document without a page
    Damaged,       // a PDF beyond repair
    No_Such_Page,  // a page number past the end
    Write_Protected,  // a file the user may not write: kept as it is
    Not_Writable,     // no file could be written there
    Bad_Setting,      // a setting out of its range
    Not_Loaded,       // a library the program carries could not be loaded
    Send_Failed,      // the cutter did not take the whole job
    Not_Started,      // no worker process could be started
};

struct TError {
    TError_Kind Kind = TError_Kind::None;
    std::string Message;  // for the user, without an "Error : " head
    std::string Where;    // the file or page it concerns, may be empty

    explicit operator bool() const { return Kind != TError_Kind::None; }
};
