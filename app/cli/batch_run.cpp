// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/batch_run.h"

#include "app/cli/cli_run.h"
#include "app/cli/job_set.h"
#include "app/cli/stop_signal.h"
#include "app/common/file_kind.h"
#include "core/text_format.h"

#include <ostream>
#include <set>
#include <unistd.h>

namespace {

std::string Summary(int total, int converted, int failed)
{
    std::string s = "vantrel-cli: " + std::to_string(total) + (total == 1 ? " file: " : " files: ") +
                    std::to_string(converted) + " converted, " + std::to_string(failed) + " failed";
    if (const int left = total - converted - failed; left > 0)
        s += ", " + std::to_string(left) + " not started (stopped)";
    return s;
}

}  // namespace

int Run_Batch(const TCli_Options& opts, std::ostream& out, std::ostream& err)
{
    // With the report on standard output, everything else goes to error.
    std::ostream& text = opts.Report_Json ? err : out;
    Catch_Stop_Signals();
    TProgress_Line progress(err, STDERR_FILENO, opts.Quiet);
    TJob_Set jobs(opts, text, progress);
    const int total = static_cast<int>(opts.Files.size());
    int next = 0, converted = 0, failed = 0;
    std::set<int> running;
    while (next < total || jobs.Workers().Running() > 0) {
        // A stop lets the files in hand finish and starts no other.
        while (!Stop_Requested() && next < total && jobs.Workers().Has_Room()) {
            const std::string& file = opts.Files[static_cast<std::size_t>(next)];
            if (const TError error = jobs.Start(next, file)) {
                jobs.Take({next, -1, "vantrel-cli: " + error.Message + "\n"}, file, file);
                ++failed;
            } else {
                running.insert(next);
            }
            ++next;
        }
        if (Stop_Requested() && jobs.Workers().Running() == 0)
            break;
        for (const TWorker_Done& done : jobs.Workers().Poll(200)) {
            const std::string& file = opts.Files[static_cast<std::size_t>(done.Tag)];
            (jobs.Take(done, file, file) ? converted : failed)++;
            running.erase(done.Tag);
        }
        std::string names;
        for (int tag : running)
            names += (names.empty() ? "" : ", ") + File_Base_Name(opts.Files[static_cast<std::size_t>(tag)]);
        progress.Show(Fmt("[%d/%d] files done, %d failed; converting ", converted + failed, total, failed) + names);
    }
    progress.Clear();
    for (int left = next; left < total; ++left)
        jobs.Not_Started(opts.Files[static_cast<std::size_t>(left)]);
    const bool reported = jobs.Write_Report(out, err);
    text << Summary(total, converted, failed) << std::endl;
    return converted == total && reported ? Cli_Ok : Cli_Failed;
}
