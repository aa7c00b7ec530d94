// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/job_set.h"

#include "app/cli/cli_run.h"
#include "core/file_write.h"
#include "core/one_line_text.h"

#include <cerrno>
#include <csignal>
#include <string_view>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs a worker process for each file it is given and gathers what the worker leaves: its output
// goes to the text stream as one block, its JSON report into the report of the run. Start builds
// the command line, Take consumes the finished result, and Write_Report belongs after the last
// Take. The tag ties these together, since Start and Take both derive the report's path from it.
// The reports lie in a temporary folder with the process id in its name, so that a later run can
// tell whether its maker still lives.
std::string& Worker_Exe_Override()
{
    static std::string exe;
    return exe;
}

}  // namespace

void Set_Worker_Executable(const std::string& exe) { Worker_Exe_Override() = exe; }

// Read when a TJob_Set is built, which hands the path to its workers once: a later override does
// not reach a set that already exists.
std::string Worker_Executable()
{
    return Worker_Exe_Override().empty() ? Own_Executable() : Worker_Exe_Override();
}

namespace {

constexpr std::string_view kBatch_Folder = "vantrel-batch-";

// The process that made a batch folder, from its name
// ("vantrel-batch-PID-XXXXXX"); 0 for another name.
pid_t Folder_Owner(const std::string& name)
{
    if (name.compare(0, kBatch_Folder.size(), kBatch_Folder) != 0)
        return 0;
    const std::string rest = name.substr(kBatch_Folder.size());
    const auto dash = rest.find('-');
    // The first character that is not a digit must be the dash itself: "4711-aB3xYz" gives 4711,
    // while "47x-aB3xYz" and a name without a dash give 0.
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash)
        return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// A batch killed outright (SIGKILL, a power cut) cannot remove its folder:
// the next batch removes the folders of this user whose process is gone.
void Remove_Orphan_Folders(const fs::path& tmp)
{
    std::error_code ec;
    for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = Folder_Owner(it->path().filename().string());
        struct stat st {};
        // lstat does not follow links, so a symbolic link with a fitting name is not taken for a
        // folder. An owner of 0 must not get past here, as kill would then address this process's
        // own group.
        if (owner <= 0 || ::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves it
        // gone; with EPERM it runs under another user, and the folder stays.
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

}  // namespace

TTemp_Folder::TTemp_Folder()
{
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    if (ec)
        return;
    Remove_Orphan_Folders(tmp);
    std::string tmpl = (tmp / (std::string(kBatch_Folder) + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp fills in the six X in place, so tmpl then holds the real name. On failure Path_
    // stays empty, which Start reports as an error if a report is wanted.
    if (::mkdtemp(tmpl.data())) {
        Path_ = tmpl;
        Live_ = Live_Folder_Add(Path_);
    }
}

TTemp_Folder::~TTemp_Folder()
{
    Live_Folder_Drop(Live_);
    std::error_code ec;
    if (!Path_.empty())
        fs::remove_all(Path_, ec);
}

TJob_Set::TJob_Set(const TCli_Options& opts, std::ostream& text, TProgress_Line& progress)
    : Opts_(opts), Text_(text), Progress_(progress),
      Workers_(Worker_Executable(), opts.Jobs > 0 ? opts.Jobs : Processor_Count())
{
    Workers_.Set_Time_Limit(std::chrono::milliseconds(static_cast<long long>(opts.File_Timeout_Sec * 1000)));
}

std::string TJob_Set::Report_Path(int tag) const { return Temp_.Path() + "/" + std::to_string(tag) + ".json"; }

TError TJob_Set::Start(int tag, const std::string& file)
{
    std::vector<std::string> args = Opts_.File_Args;
    if (Reporting() && Temp_.Path().empty())
        return {TError_Kind::Not_Writable, "cannot make a temporary folder for the reports (see TMPDIR)", {}};
    if (Reporting())
        args.push_back("--report-file=" + Report_Path(tag));
    // Options must be added before this point: after "--" a file name that begins with a dash is
    // still a file name.
    args.push_back("--");
    args.push_back(file);
    return Workers_.Start(tag, args);
}

bool TJob_Set::Take(const TWorker_Done& done, const std::string& file, const std::string& shown_name)
{
    Progress_.Clear();
    // A file name is the user's text: a line break in it must not forge a
    // line of the log.
    Text_ << "==> " << One_Line_Text(shown_name) << " <==\n" << done.Output;
    // The next header has to begin on a line of its own.
    if (!done.Output.empty() && done.Output.back() != '\n')
        Text_ << "\n";
    if (done.Timed_Out)
        Text_ << "vantrel-cli: the conversion of \"" << One_Line_Text(shown_name) << "\" took longer than "
              << Opts_.File_Timeout_Sec << " s (--file-timeout) and was stopped\n";
    else if (done.Exit > 128)
        Text_ << "vantrel-cli: the conversion of \"" << One_Line_Text(shown_name) << "\" ended by signal "
              << done.Exit - 128 << "\n";
    Text_.flush();
    if (Reporting())
        Report_.Add_Worker(done.Tag, Report_Path(done.Tag), file, done.Exit, done.Output);
    return done.Exit == Cli_Ok;
}

bool TJob_Set::Write_Report(std::ostream& out, std::ostream& err)
{
    // With no report asked for, the empty error counts as success, so a caller need not check
    // first.
    const TError error = Reporting() ? Report_.Write(Opts_, out) : TError{};
    if (!error)
        return true;
    err << "vantrel-cli: " << error.Message << std::endl;
    return false;
}
