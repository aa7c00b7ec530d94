// The hot folder: documents dropped into an input folder are taken one by
// one, converted, and moved to a folder for the converted and one for the
// failed. Qt-free, so that the command line and the window share it; the
// conversion itself is the caller's.
//
// Several watchers (processes, windows, machines sharing the folder) may
// serve one input folder. A watcher claims a file by an atomic rename into
// the claim folder beside the documents before reading it, so only one of
// them ever converts it. While it converts, it keeps the claim fresh by the
// time of a lease file beside it (NAME.lease: the user's file keeps its own
// times); a claim whose lease has not been refreshed for the claim timeout
// belonged to a watcher that died, and is put back into the input folder.
//
// Only whole documents are taken: a PDF without its end-of-file marker is
// still being written (a stalled copy) and is left where it is until it
// changes, or until the incomplete timeout has passed without a change.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/error.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct THot_Folders {
    std::string In, Out, Done, Failed;
};

// Kind None when the folders can serve a hot folder, else a one-line
// message: a folder that is not set or two that are the same (Bad_Setting),
// one that is missing (Not_Found) or cannot be written (Not_Writable).
TError Check_Hot_Folders(const THot_Folders& folders);

// Name of the claim folder inside the input folder.
inline constexpr const char* Hot_Claim_Folder = ".vantrel-claims";
// What marks a claim as alive, beside it in the claim folder.
inline constexpr const char* Hot_Lease_Ending = ".lease";

// Live claims are refreshed this often, whatever the claim timeout, so
// that watchers with different timeouts never take each other's claims.
inline constexpr std::chrono::seconds Hot_Refresh_Period{2};
// The shortest claim timeout: several refresh periods, so that a busy
// machine missing one refresh does not lose its claim.
inline constexpr std::chrono::seconds Hot_Min_Claim_Timeout{10};

class THot_Folder {
public:
    using TClock = std::chrono::steady_clock;

    // settle: how long a file's size and time must stay the same before it
    // is taken (a file still being copied in keeps changing). claim_timeout:
    // age after which another watcher's claim counts as abandoned.
    THot_Folder(THot_Folders folders, std::chrono::milliseconds settle, std::chrono::seconds claim_timeout);

    const THot_Folders& Folders() const { return Folders_; }

    // Scans the input folder and returns the names (without folder) of the
    // documents whose size and time have not changed for the settle time
    // and that end with the end-of-file marker, or that have not changed
    // for the incomplete timeout (to be failed with their reason). Names are
    // in sorted order; hidden files and other kinds are skipped.
    std::vector<std::string> Ready(TClock::time_point now);

    // How long an incomplete document is waited for before it is taken
    // (and fails); default 300 s.
    void Set_Incomplete_Timeout(std::chrono::seconds timeout) { Incomplete_Timeout_ = timeout; }
    // True when the file at path has waited for the incomplete timeout
    // since it last changed.
    bool Waited_Out(const std::string& path) const;

    // Leaves a claimed document that proved incomplete in the input folder
    // again (under a free name if its own was taken), not to be taken again
    // until it changes or the incomplete timeout has passed. The new path,
    // or empty with error set (Not_Writable).
    std::string Put_Back(const std::string& claimed, TError& error);

    // Where problems go (a claim, a move or a take-back that failed), each
    // one said once; nothing when unset.
    std::function<void(const std::string&)> On_Problem;

    // Claims a document of the input folder: its full path in the claim
    // folder, or nothing when another watcher was faster (or it is gone, or
    // a claim of that name is in hand). name_taken, when given, says that a
    // name would give outputs already there: the claim then takes the first
    // free numbered name (name-2.pdf, ...), which its outputs are named after.
    std::optional<std::string> Claim(const std::string& name,
                                     const std::function<bool(const std::string&)>& name_taken = nullptr);

    // Marks a claim as alive (its lease); called every refresh period
    // while converting. Never touches the document itself.
    void Refresh(const std::string& claimed) const;

    // Moves a claimed file to the done or the failed folder (a failed one
    // gets its messages in a ".log" beside it). A name taken there gets a
    // number. Returns the new path, or an empty string with error set
    // (Not_Writable, or the kind of the log's write error).
    std::string Finish(const std::string& claimed, bool converted, const std::string& log, TError& error);

    // Puts claims older than the claim timeout back into the input folder;
    // returns how many.
    int Take_Back_Abandoned();

private:
    struct TSeen {
        std::uintmax_t Size = 0;
        std::int64_t Time = 0;
        TClock::time_point Since;
    };
    void Problem(const std::string& text);

    THot_Folders Folders_;
    std::chrono::milliseconds Settle_;
    std::chrono::seconds Claim_Timeout_;
    std::chrono::seconds Incomplete_Timeout_{300};
    std::map<std::string, TSeen> Seen_;
    // Documents put back as incomplete, with the size and time they had.
    std::map<std::string, TSeen> Put_Back_;
    std::set<std::string> Said_;
};

// True for the names a hot folder takes: names ending in ".pdf" or ".ai"
// (any case) that are not hidden. "x.pdf.crdownload" is a download still
// running, "notes.PDF.bak" a backup: neither is taken.
bool Is_Hot_Document(const std::string& name);

// True when the file ends with the PDF end-of-file marker (within its last
// kilobyte, as trailing blanks and a second marker are common).
bool Has_Pdf_End(const std::string& path);

// "name.pdf" as "name-2.pdf", "name-3.pdf", ... for n = 2, 3, ...
std::string Numbered_Name(const std::string& name, int n);

// Renames from to to unless to exists; false (errno set) otherwise. Atomic
// on one file system: of two callers racing for one name, one wins.
bool Rename_No_Replace(const std::string& from, const std::string& to);
