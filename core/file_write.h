// Writing output files safely: the bytes go to a temporary file beside the
// target, which is renamed over the target only once everything is on disk,
// so a failed save never leaves a half-written or emptied file behind.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/error.h"

#include <string>
#include <string_view>
#include <vector>

// Writes bytes to path. On failure leaves any existing file at path as it
// was and says why: Write_Protected for a file the user may not write,
// Not_Writable for anything else.
TError Write_File(const std::string& path, std::string_view bytes);

// A file written in full beside its target, not yet put in its place, so
// that several files can be written at once and then put in place in a
// fixed order (or not at all).
struct TStaged_File {
    std::string Path;  // the target
    std::string Temp;  // the file written; empty once committed or discarded
    int Live = -1;     // its entry among the live temporaries
};

// The first part of Write_File: checks the target, writes bytes to a new
// temporary file beside it and syncs it. Says why as Write_File does, and
// then leaves nothing behind.
TError Stage_File(const std::string& path, std::string_view bytes, TStaged_File& staged);
// The same for the text of a line list as Join_Lines_CRLF gives it,
// written without joining it first.
TError Stage_Lines(const std::string& path, const std::vector<std::string>& lines, TStaged_File& staged);
// Renames a staged file over its target (nothing for an empty one); on
// failure removes it and says why.
TError Commit_File(TStaged_File& staged);
// Removes a staged file that is not to be put in place.
void Discard_File(TStaged_File& staged);

// Removes every temporary file a save of this process is writing or holds
// staged. Only async-signal-safe calls: for a signal handler that ends the
// program, so that no stop leaves hidden debris beside the targets.
void Remove_Live_Temps() noexcept;

// A folder of this process's temporaries (plain files only) that
// Remove_Live_Temps empties and removes as well. Returns its entry, -1 when
// none is free; Live_Folder_Drop forgets it (the folder stays).
int Live_Folder_Add(const std::string& path);
void Live_Folder_Drop(int& slot);

// True for a name Write_File gives its temporaries (".NAME.tmpPID_N").
bool Is_Temp_Name(const std::string& name);

// Removes the temporaries earlier runs left in dir (killed before they
// could clean up), those unchanged for at least min_age_s seconds: a save
// in progress writes its temporary within moments. Returns how many.
int Remove_Stale_Temps(const std::string& dir, long min_age_s);

// The text of a line list as saved: every line, the last one too, followed
// by CR LF. Lines are written as they are (single-byte or UTF-8 text).
std::string Join_Lines_CRLF(const std::vector<std::string>& lines);

// Join_Lines_CRLF written with Write_File.
TError Write_Lines(const std::string& path, const std::vector<std::string>& lines);
