// SPDX-License-Identifier: AGPL-3.0-or-later
// The files, batches of them, the hot folder and the report: mostly
// options of the run as a whole, which a batch keeps from its workers.
#include "app/cli/cli_option_rows.h"
#include "app/cli/cli_option_values.h"
#include "app/cli/hot_folder.h"

namespace {

std::vector<TCli_Option_Row> Batch_Rows()
{
    using O = TCli_Options;
    using S = const std::string;
    return {
        Cli_Value(csBatch, "FILE...", "", "",
                  "several files are converted in parallel, one per worker\n"
                  "process; each file's messages are printed together,\n"
                  "under \"==> FILE <==\", then one summary line. Files\n"
                  "whose results would get one name are refused",
                  [](O& o, S& v) {
                      o.Files.push_back(v);
                      return true;
                  }),
        Run_Wide(Cli_Value(csBatch, "--jobs", "N", "a number of workers from 1 to 256",
                           "workers at a time (default: one per processor)",
                           [](O& o, S& v) { return Read_Whole(v, 1, 256, o.Jobs); })),
        Run_Wide(Cli_Value(csBatch, "--watch", "IN", "a folder name",
                           "convert every file whose name ends in .pdf or .ai\n"
                           "(any case) dropped into IN until SIGINT or SIGTERM,\n"
                           "which end the run after the files in hand; needs\n"
                           "--out-dir and --format. A file is read once it has\n"
                           "stopped growing and ends with its end-of-file marker,\n"
                           "claimed by a rename into IN/.vantrel-claims (so several\n"
                           "watchers never convert a file twice) and then moved to\n"
                           "the done or the failed folder; a failed file gets\n"
                           "FILE.log with its messages. A file whose outputs'\n"
                           "names are taken is converted as NAME-2 (NAME-3, ...)",
                           [](O& o, S& v) { return Take_Name(o.Watch, v); })),
        Run_Wide(Cli_Value(csBatch, "--done", "DIR", "a folder name", "folder of the converted files (default IN/done)",
                           [](O& o, S& v) { return Take_Name(o.Done_Dir, v); })),
        Run_Wide(Cli_Value(csBatch, "--failed", "DIR", "a folder name", "folder of the failed files (default IN/failed)",
                           [](O& o, S& v) { return Take_Name(o.Failed_Dir, v); })),
        Run_Wide(Cli_Value(csBatch, "--settle", "SEC", "seconds above 0",
                           "time a file must stay unchanged before it is read\n"
                           "(default 2)",
                           [](O& o, S& v) {
                               o.Settle_Given = true;
                               return Read_Above_Zero(v, o.Settle_Sec);
                           })),
        Run_Wide(Cli_Value(csBatch, "--claim-timeout", "SEC", "seconds, at least 10 (claims are refreshed every 2 s)",
                           "age after which the claim of a watcher that died is\n"
                           "taken back (default 600, at least 10; live claims are\n"
                           "refreshed every 2 s)",
                           [](O& o, S& v) {
                               return Read_Above_Zero(v, o.Claim_Timeout_Sec) &&
                                      o.Claim_Timeout_Sec >= static_cast<float>(Hot_Min_Claim_Timeout.count());
                           })),
        Run_Wide(Cli_Value(csBatch, "--incomplete-timeout", "SEC", "seconds above 0",
                           "time an incomplete document (no end-of-file marker, a\n"
                           "damaged cross-reference, page content cut off) is left\n"
                           "in IN to change before it is failed (default 300)",
                           [](O& o, S& v) { return Read_Above_Zero(v, o.Incomplete_Timeout_Sec); })),
        Run_Wide(Cli_Value(csBatch, "--file-timeout", "SEC", "seconds, 0 for no limit",
                           "time one file of a batch or hot folder may take before\n"
                           "it is stopped and failed (default 1800, 0: no limit)",
                           [](O& o, S& v) {
                               if (v != "0")
                                   return Read_Above_Zero(v, o.File_Timeout_Sec);
                               o.File_Timeout_Sec = 0;
                               return true;
                           })),
        Cli_Flag(csBatch, "--whole-only",
                 "save and send nothing unless the document and the page\n"
                 "were read whole (exit status 3 otherwise); the hot\n"
                 "folder's workers run with it",
                 [](O& o) { o.Whole_Only = true; }),
        Run_Wide(Cli_Flag(csBatch, "--quiet", "no progress line on the terminal", [](O& o) { o.Quiet = true; })),
        Cli_Flag(csBatch, "--verbose",
                 "also print the writers' diagnostics (the stitch\n"
                 "plan of dst: one line per stitch run)",
                 [](O& o) { o.Verbose = true; }),
    };
}

std::vector<TCli_Option_Row> Report_Rows()
{
    using O = TCli_Options;
    using S = const std::string;
    return {
        Run_Wide(Cli_Value(csReport, "--report", "json", "json",
                           "one JSON document on standard output for the whole\n"
                           "call (the messages then go to standard error)",
                           [](O& o, S& v) {
                               o.Report_Json = true;
                               return v == "json";
                           })),
        Run_Wide(Cli_Value(csReport, "--report-file", "PATH", "a file name", "the same document written into PATH",
                           [](O& o, S& v) { return Take_Name(o.Report_File, v); })),
    };
}

}  // namespace

std::vector<TCli_Option_Row> Cli_Batch_Rows()
{
    std::vector<TCli_Option_Row> rows = Batch_Rows();
    for (TCli_Option_Row& row : Report_Rows())
        rows.push_back(std::move(row));
    return rows;
}
