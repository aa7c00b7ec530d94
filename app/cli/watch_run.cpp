// SPDX-License-Identifier: AGPL-3.0-or-later
// The hot folder of the command line: THot_Folder finds and claims the
// files, worker processes convert them, and each one ends in the done or
// the failed folder.
#include "app/cli/batch_run.h"

#include "app/cli/cli_run.h"
#include "app/cli/cli_save.h"
#include "app/cli/hot_folder.h"
#include "app/common/file_kind.h"
#include "core/file_write.h"
#include "core/one_line_text.h"
#include "app/cli/job_set.h"
#include "app/cli/stop_signal.h"
#include "core/text_format.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <unistd.h>

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

namespace {

// The output, done and failed folders are made when missing; the input
// folder must be there.
THot_Folders Folders_Of(const TCli_Options& opts)
{
    THot_Folders f{*opts.Watch, *opts.Out_Dir, {}, {}};
    f.Done = opts.Done_Dir ? *opts.Done_Dir : (fs::path(f.In) / "done").string();
    f.Failed = opts.Failed_Dir ? *opts.Failed_Dir : (fs::path(f.In) / "failed").string();
    if (fs::is_directory(f.In)) {
        std::error_code ec;
        for (const std::string* dir : {&f.Out, &f.Done, &f.Failed})
            fs::create_directories(*dir, ec);
    }
    return f;
}

class TWatch {
public:
    TWatch(const TCli_Options& opts, const THot_Folders& folders, std::ostream& text, TProgress_Line& progress)
        : Opts_(opts), Text_(text), Progress_(progress), Jobs_(opts, text, progress),
          Hot_(folders, std::chrono::milliseconds(static_cast<long>(opts.Settle_Sec * 1000)),
               std::chrono::seconds(std::max(1L, static_cast<long>(opts.Claim_Timeout_Sec)))),
          Refresh_Every_(Hot_Refresh_Period)
    {
        Hot_.Set_Incomplete_Timeout(std::chrono::seconds(std::max(1L, static_cast<long>(opts.Incomplete_Timeout_Sec))));
        Hot_.On_Problem = [this](const std::string& line) { Say(line); };
    }

    TJob_Set& Jobs() { return Jobs_; }

    void Run()
    {
        auto last_refresh = TClock::now();
        auto last_take_back = TClock::time_point{};
        while (!Stop_Requested()) {
            const auto now = TClock::now();
            if (now - last_take_back > std::chrono::seconds(5)) {
                if (int n = Hot_.Take_Back_Abandoned(); n > 0)
                    Say(Fmt("Hot folder: took back %d abandoned claim%s", n, n == 1 ? "" : "s"));
                last_take_back = now;
            }
            if (Jobs_.Workers().Has_Room())
                Start_Ready(now);
            Take_Done(250);
            if (TClock::now() - last_refresh > Refresh_Every_) {
                Refresh_Claims();
                last_refresh = TClock::now();
            }
            // Nothing running: Poll returned at once, so wait here.
            if (Jobs_.Workers().Running() == 0 && !Stop_Requested())
                ::usleep(250000);
        }
        // The files in hand are finished and moved; no other is taken.
        while (Jobs_.Workers().Running() > 0) {
            Take_Done(250);
            Refresh_Claims();
        }
    }

    int Done() const { return Done_; }
    int Failed() const { return Failed_; }

private:
    // Lines carry file names, the user's text: kept to their one line.
    void Say(const std::string& line)
    {
        Progress_.Clear();
        Text_ << One_Line_Text(line) << std::endl;
    }

    void Start_Ready(TClock::time_point now)
    {
        for (const std::string& name : Hot_.Ready(now)) {
            if (!Jobs_.Workers().Has_Room() || Stop_Requested())
                return;
            const std::optional<std::string> claimed =
                Hot_.Claim(name, [this](const std::string& candidate) { return Output_Taken(candidate); });
            if (!claimed)
                continue;  // another watcher has it, or it waits (said once)
            if (const std::string as = fs::path(*claimed).filename().string(); as != name)
                Say("Hot folder: \"" + name + "\" is converted as \"" + as + "\": its output names are taken");
            const int tag = Next_Tag_++;
            Claimed_[tag] = *claimed;
            if (const TError error = Jobs_.Start(tag, *claimed))
                Finish({tag, -1, "vantrel-cli: " + error.Message + "\n"});
        }
    }

    void Take_Done(int timeout_ms)
    {
        for (const TWorker_Done& done : Jobs_.Workers().Poll(timeout_ms))
            Finish(done);
        Progress_.Show(Fmt("Hot folder: %d done, %d failed, watching %s", Done_, Failed_, Hot_.Folders().In.c_str()));
    }

    // True when a document of that name would write an output that is
    // there already, or one a file in hand is writing (a.pdf and a.ai).
    bool Output_Taken(const std::string& candidate) const
    {
        const std::string base = Strip_Ext(candidate);
        for (const auto& [tag, claimed] : Claimed_)
            if (Strip_Ext(fs::path(claimed).filename().string()) == base)
                return true;
        TCli_Options one = Opts_;
        one.File = (fs::path(Hot_.Folders().In) / candidate).string();
        std::error_code ec;
        // The stitch file's name needs the page's layer; its base is enough.
        for (const std::string& out : Cli_Save_Names(one, ""))
            if (fs::exists(fs::symlink_status(out, ec)))
                return true;
        return false;
    }

    void Finish(const TWorker_Done& done)
    {
        const std::string claimed = Claimed_[done.Tag];
        Claimed_.erase(done.Tag);
        const std::string name = fs::path(claimed).filename().string();
        TError error;
        // An incomplete document (cut off, still being copied) is left to
        // change; only once it has waited out its time does it fail.
        if (done.Exit == Cli_Page_Incomplete && !Hot_.Waited_Out(claimed)) {
            Jobs_.Take(done, claimed, name);
            const std::string back = Hot_.Put_Back(claimed, error);
            Say(back.empty() ? "vantrel-cli: " + error.Message
                             : "Hot folder: incomplete, left to change: " + back);
            return;
        }
        const bool ok = Jobs_.Take(done, claimed, name);
        const std::string moved = Hot_.Finish(claimed, ok, done.Output, error);
        if (moved.empty())
            Say("vantrel-cli: " + error.Message);
        else
            Say(std::string(ok ? "Hot folder: done: " : "Hot folder: failed: ") + moved);
        (ok ? Done_ : Failed_)++;
    }

    void Refresh_Claims()
    {
        for (const auto& [tag, claimed] : Claimed_)
            Hot_.Refresh(claimed);
    }

    const TCli_Options& Opts_;
    std::ostream& Text_;
    TProgress_Line& Progress_;
    TJob_Set Jobs_;
    THot_Folder Hot_;
    std::chrono::milliseconds Refresh_Every_;
    std::map<int, std::string> Claimed_;
    int Next_Tag_ = 0;
    int Done_ = 0, Failed_ = 0;
};

}  // namespace

int Run_Watch(const TCli_Options& opts, std::ostream& out, std::ostream& err)
{
    std::ostream& text = opts.Report_Json ? err : out;
    const THot_Folders folders = Folders_Of(opts);
    if (const TError why = Check_Hot_Folders(folders)) {
        err << "vantrel-cli: " << why.Message << std::endl;
        return Cli_Failed;
    }
    Catch_Stop_Signals();
    TProgress_Line progress(err, STDERR_FILENO, opts.Quiet);
    // A document cut off or still being copied is never converted in part.
    TCli_Options worker_opts = opts;
    worker_opts.File_Args.push_back("--whole-only");
    TWatch watch(worker_opts, folders, text, progress);
    if (const int stale = Remove_Stale_Temps(folders.Out, 3600); stale > 0)
        text << "Hot folder: removed " << stale << " temporary file" << (stale == 1 ? "" : "s")
             << " left by an earlier run in " << folders.Out << std::endl;
    text << "Hot folder: watching " << folders.In << " (Ctrl+C stops after the files in hand)" << std::endl;
    watch.Run();
    progress.Clear();
    const bool reported = watch.Jobs().Write_Report(out, err);
    text << "Hot folder: " << watch.Done() << " done, " << watch.Failed() << " failed, stopped" << std::endl;
    return reported ? Cli_Ok : Cli_Failed;
}
