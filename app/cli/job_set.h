// The worker processes of a batch or a hot folder with what they print and
// report: a file's messages printed as one block once it is done, its
// report taken into the run's.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_options.h"
#include "app/cli/cli_report.h"
#include "app/cli/progress_line.h"
#include "app/cli/worker_processes.h"

#include <iosfwd>
#include <string>

// A folder for the workers' reports, removed with everything in it, by a
// stop as well; one left by a batch that was killed goes with the next.
class TTemp_Folder {
public:
    TTemp_Folder();
    ~TTemp_Folder();
    TTemp_Folder(const TTemp_Folder&) = delete;
    TTemp_Folder& operator=(const TTemp_Folder&) = delete;
    const std::string& Path() const { return Path_; }

private:
    std::string Path_;
    int Live_ = -1;
};

class TJob_Set {
public:
    // text receives the files' messages.
    TJob_Set(const TCli_Options& opts, std::ostream& text, TProgress_Line& progress);

    TWorker_Processes& Workers() { return Workers_; }

    // Starts the worker of file; tag comes back with its result. Not_Writable
    // when its report has nowhere to go, Not_Started when no worker started.
    TError Start(int tag, const std::string& file);

    // Prints a finished file's messages as one block headed by shown_name
    // and takes in its report; true when it converted.
    bool Take(const TWorker_Done& done, const std::string& file, const std::string& shown_name);

    // The report of the run, when one was asked for; false when it could
    // not be written (the reason on err).
    bool Write_Report(std::ostream& out, std::ostream& err);
    // A file a stop left unstarted, for the report's summary.
    void Not_Started(const std::string& file) { Report_.Add_Not_Started(file); }

private:
    bool Reporting() const { return Opts_.Report_Json || Opts_.Report_File; }
    std::string Report_Path(int tag) const;

    const TCli_Options& Opts_;
    std::ostream& Text_;
    TProgress_Line& Progress_;
    TWorker_Processes Workers_;
    TTemp_Folder Temp_;
    TCli_Report Report_;
};

// The program the workers run: the running one unless set (tests run the
// built vantrel-cli from their own program).
void Set_Worker_Executable(const std::string& exe);
std::string Worker_Executable();
