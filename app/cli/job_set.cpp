// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/job_set.h"

#include "app/cli/cli_run.h"
#include "core/one_line_text.h"

#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string& Worker_Exe_Override()
{
    static std::string exe;
    return exe;
}

}  // namespace

void Set_Worker_Executable(const std::string& exe) { Worker_Exe_Override() = exe; }

std::string Worker_Executable()
{
    return Worker_Exe_Override().empty() ? Own_Executable() : Worker_Exe_Override();
}

TTemp_Folder::TTemp_Folder()
{
    std::string tmpl = (fs::temp_directory_path() / "vantrel-batch-XXXXXX").string();
    if (::mkdtemp(tmpl.data()))
        Path_ = tmpl;
}

TTemp_Folder::~TTemp_Folder()
{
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

bool TJob_Set::Start(int tag, const std::string& file, std::string& error)
{
    std::vector<std::string> args = Opts_.File_Args;
    if (Reporting())
        args.push_back("--report-file=" + Report_Path(tag));
    args.push_back("--");
    args.push_back(file);
    return Workers_.Start(tag, args, error);
}

bool TJob_Set::Take(const TWorker_Done& done, const std::string& file, const std::string& shown_name)
{
    Progress_.Clear();
    // A file name is the user's text: a line break in it must not forge a
    // line of the log.
    Text_ << "==> " << One_Line_Text(shown_name) << " <==\n" << done.Output;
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
    std::string error;
    if (!Reporting() || Report_.Write(Opts_, out, error))
        return true;
    err << "vantrel-cli: " << error << std::endl;
    return false;
}
