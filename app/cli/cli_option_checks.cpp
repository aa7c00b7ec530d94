// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_option_checks.h"

#include "app/common/file_kind.h"

#include "output/job_send.h"

#include <map>

namespace {

// Where the saved files go only means something with a format, and one
// file name cannot take several formats.
bool Check_Save_Options(const TCli_Options& o, std::string& error)
{
    const char* place = o.Out ? "--out" : o.Out_Dir ? "--out-dir" : nullptr;
    if (o.Out && o.Out_Dir)
        error = "--out and --out-dir cannot be given together";
    else if (place && o.Formats.empty())
        error = std::string(place) + " needs --format";
    else if (o.Out && o.Formats.size() > 1)
        error = "--out names one file; use --out-dir to save several formats";
    else if (!o.Cutter.Send_Device.empty() && o.Formats.size() != 1)
        error = "--send needs exactly one --format";
    else if (!o.Cutter.Send_Device.empty() && (o.Files.size() > 1 || o.Watch))
        // Workers side by side would mix their jobs on the one cable.
        error = "--send takes one file, not a batch or --watch";
    else if (!o.Cutter.Send_Device.empty()) {
        // A regular file named by mistake would be overwritten by the job.
        if (std::string why = Send_Device_Problem(o.Cutter.Send_Device); !why.empty())
            error = "bad value for --send: " + why;
    }
    return error.empty();
}

// Two files of one batch whose results would get one name (same name in
// the output folder, or the same file twice): the second would replace
// the first.
bool Check_Distinct_Outputs(const TCli_Options& o, std::string& error)
{
    if (o.Files.size() < 2 || o.Formats.empty())
        return true;
    std::map<std::string, std::string> seen;
    for (const std::string& file : o.Files) {
        const std::string base = Strip_Ext(File_Base_Name(file));
        const std::string key = o.Out_Dir ? base : file.substr(0, file.size() - File_Base_Name(file).size()) + base;
        auto [it, fresh] = seen.emplace(key, file);
        if (!fresh) {
            error = "\"" + it->second + "\" and \"" + file + "\" would be saved under one name";
            return false;
        }
    }
    return true;
}

// The hot folder takes its files from the folder, and the batch options
// mean nothing without it.
bool Check_Run_Options(const TCli_Options& o, std::string& error)
{
    if (o.Watch && !o.Files.empty())
        error = "--watch takes its files from the folder; no file can be given with it";
    else if (o.Watch && !o.Out_Dir)
        error = "--watch needs --out-dir and --format";
    else if (!o.Watch && (o.Done_Dir || o.Failed_Dir))
        error = std::string(o.Done_Dir ? "--done" : "--failed") + " needs --watch";
    else if (!o.Watch && o.Settle_Given)
        error = "--settle needs --watch";
    else if (o.Out && (o.Files.size() > 1 || o.Watch))
        error = "--out names one file; use --out-dir with several files";
    else if (o.Report_Json && o.Report_File)
        error = "--report json and --report-file cannot be given together";
    return error.empty() && Check_Distinct_Outputs(o, error);
}

}  // namespace

bool Check_Cli_Combinations(const TCli_Options& opts, std::string& error)
{
    if (opts.Files.empty() && !opts.Watch) {
        error = "no file given (usage: vantrel-cli FILE... [--page N] [options], see --help)";
        return false;
    }
    return Check_Save_Options(opts, error) && Check_Run_Options(opts, error);
}
