// The hot folder: documents dropped into an input folder are taken one by
// one, converted, and moved to a folder for the converted and one for the
// failed. Qt-free, so that the command line and the window share it; the
// conversion itself is the caller's.
//
// Several watchers (processes, windows, machines sharing the folder) may
// serve one input folder. A watcher claims a file by an atomic rename into
// the claim folder beside the documents before reading it, so only one of
// them ever converts it. While it converts, it keeps the claim fresh; a
// claim that has not been refreshed for the claim timeout belonged to a
// watcher that died, and is put back into the input folder.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct THot_Folders {
    std::string In, Out, Done, Failed;
};

// Empty when the folders can serve a hot folder, else a one-line message:
// a folder that is missing or cannot be written, or two that are the same.
std::string Check_Hot_Folders(const THot_Folders& folders);

// Name of the claim folder inside the input folder.
inline constexpr const char* Hot_Claim_Folder = ".vantrel-claims";

class THot_Folder {
public:
    using TClock = std::chrono::steady_clock;

    // settle: how long a file's size and time must stay the same before it
    // is taken (a file still being copied in keeps changing). claim_timeout:
    // age after which another watcher's claim counts as abandoned.
    THot_Folder(THot_Folders folders, std::chrono::milliseconds settle, std::chrono::seconds claim_timeout);

    const THot_Folders& Folders() const { return Folders_; }

    // Scans the input folder and returns the names (without folder) of the
    // documents whose size and time have not changed for the settle time.
    // Names are in sorted order; hidden files and other kinds are skipped.
    std::vector<std::string> Ready(TClock::time_point now);

    // Claims a document of the input folder: its full path in the claim
    // folder, or nothing when another watcher was faster (or it is gone).
    std::optional<std::string> Claim(const std::string& name);

    // Marks a claim as alive; called now and then while converting.
    void Refresh(const std::string& claimed) const;

    // Moves a claimed file to the done or the failed folder (a failed one
    // gets its messages in a ".log" beside it). A name taken there gets a
    // number. Returns the new path, or an empty string with error set.
    std::string Finish(const std::string& claimed, bool converted, const std::string& log, std::string& error);

    // Puts claims older than the claim timeout back into the input folder;
    // returns how many.
    int Take_Back_Abandoned();

private:
    struct TSeen {
        std::uintmax_t Size = 0;
        std::int64_t Time = 0;
        TClock::time_point Since;
    };
    THot_Folders Folders_;
    std::chrono::milliseconds Settle_;
    std::chrono::seconds Claim_Timeout_;
    std::map<std::string, TSeen> Seen_;
};

// True for the names a hot folder takes: PDF and Illustrator documents.
bool Is_Hot_Document(const std::string& name);

// Renames from to to unless to exists; false (errno set) otherwise. Atomic
// on one file system: of two callers racing for one name, one wins.
bool Rename_No_Replace(const std::string& from, const std::string& to);
