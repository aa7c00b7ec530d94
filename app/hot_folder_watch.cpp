// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/hot_folder_watch.h"

#include "app/cli/cli_run.h"
#include "app/cli/worker_processes.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// A claim not refreshed for this long belonged to a watcher that died.
constexpr std::chrono::seconds Claim_Timeout{600};
constexpr std::chrono::seconds Refresh_Every{60};
constexpr int Rescan_Ms = 1000;
// How often the workers are asked whether they ended: often enough that a
// file's result shows soon, seldom enough to cost nothing.
constexpr int Poll_Ms = 100;

// One conversion at a time beside the window's own work, unless the
// machine has processors to spare.
int Worker_Count() { return std::max(1, Processor_Count() - 1); }

}  // namespace

THot_Folder_Watch::THot_Folder_Watch(QObject* parent) : QObject(parent), Worker_Exe_(Default_Worker()) {}

THot_Folder_Watch::~THot_Folder_Watch()
{
    // The workers are let finish their files, which are moved as usual, so
    // that none is left claimed until its claim ages. Nobody listens any
    // more: the window is going.
    blockSignals(true);
    while (Workers_ && !Claimed_.empty() && Workers_->Running() > 0)
        for (const TWorker_Done& done : Workers_->Poll(250))
            Finish(done.Tag, done.Exit == Cli_Ok, done.Output);
}

std::string THot_Folder_Watch::Default_Worker()
{
    return (fs::path(Own_Executable()).parent_path() / "vantrel-cli").string();
}

TError THot_Folder_Watch::Start(THot_Folders folders, TArgs args)
{
    Stop();
    if (Hot_)
        return {TError_Kind::Not_Started, "the hot folder is still finishing its files", {}};
    // As the command line does: the result folders default to ones inside
    // the input folder, made when missing.
    if (!folders.In.empty() && fs::is_directory(folders.In)) {
        if (folders.Done.empty())
            folders.Done = (fs::path(folders.In) / "done").string();
        if (folders.Failed.empty())
            folders.Failed = (fs::path(folders.In) / "failed").string();
        std::error_code ec;
        for (const std::string* dir : {&folders.Done, &folders.Failed})
            fs::create_directories(*dir, ec);
    }
    if (TError why = Check_Hot_Folders(folders))
        return why;
    // Without its converter every file would fail: refused at the start.
    if (::access(Worker_Exe_.c_str(), X_OK) != 0)
        return {TError_Kind::Not_Started, "the converter \"" + Worker_Exe_ + "\" cannot be run", Worker_Exe_};
    Hot_ = std::make_unique<THot_Folder>(folders, Settle_, Claim_Timeout);
    Workers_ = std::make_unique<TWorker_Processes>(Worker_Exe_, Worker_Count());
    Args_ = std::move(args);
    Done_ = Failed_ = 0;
    Stop_Pending_ = false;
    Notify_ = new QFileSystemWatcher(this);
    Notify_->addPath(QString::fromStdString(folders.In));
    // A change starts a look soon; the file is taken once it has settled.
    connect(Notify_, &QFileSystemWatcher::directoryChanged, this,
            [this]() { QTimer::singleShot(0, this, &THot_Folder_Watch::Scan); });
    Rescan_ = new QTimer(this);
    connect(Rescan_, &QTimer::timeout, this, &THot_Folder_Watch::Scan);
    Rescan_->start(Rescan_Ms);
    Poll_ = new QTimer(this);
    connect(Poll_, &QTimer::timeout, this, &THot_Folder_Watch::Take_Done);
    Poll_->start(Poll_Ms);
    emit Message(QString::fromStdString("Hot folder: watching " + folders.In));
    Report_Status();
    QTimer::singleShot(0, this, &THot_Folder_Watch::Scan);
    return {};
}

void THot_Folder_Watch::Stop()
{
    if (!Hot_)
        return;
    // Files in hand are finished and moved before the watch ends.
    Stop_Pending_ = true;
    delete Notify_;
    delete Rescan_;
    Notify_ = nullptr;
    Rescan_ = nullptr;
    if (Claimed_.empty())
        Wind_Up();
}

void THot_Folder_Watch::Wind_Up()
{
    delete Poll_;
    Poll_ = nullptr;
    Workers_.reset();
    Hot_.reset();
    Stop_Pending_ = false;
    const QString text = QString("Hot folder: %1 done, %2 failed, stopped").arg(Done_).arg(Failed_);
    emit Message(text);
    emit Status(text);
}

void THot_Folder_Watch::Scan()
{
    if (!Hot_)
        return;
    Take_Done();
    // Nothing new is taken while the window reads a page (its timers run
    // between the load's steps) or once a stop was asked for.
    if (!Hot_ || Stop_Pending_ || (Hold_ && Hold_()))
        return;
    const auto now = THot_Folder::TClock::now();
    if (now - Last_Take_Back_ > std::chrono::seconds(5)) {
        Hot_->Take_Back_Abandoned();
        Last_Take_Back_ = now;
    }
    for (const std::string& name : Hot_->Ready(now)) {
        if (!Workers_->Has_Room())
            break;
        const std::optional<std::string> claimed = Hot_->Claim(name);
        if (!claimed)
            continue;  // another watcher has it
        const int tag = Next_Tag_++;
        Claimed_[tag] = *claimed;
        emit Message(QString::fromStdString("Hot folder: converting " + name));
        std::vector<std::string> args = Args_(Hot_->Folders().Out);
        args.push_back("--");
        args.push_back(*claimed);
        if (const TError error = Workers_->Start(tag, args))
            Finish(tag, false, "vantrel-cli: " + error.Message + "\n");
    }
    Report_Status();
}

void THot_Folder_Watch::Take_Done()
{
    if (!Workers_)
        return;
    for (const TWorker_Done& done : Workers_->Poll(0)) {
        std::string log = done.Output;
        if (done.Exit > 128)
            log += "vantrel-cli: the conversion ended by signal " + std::to_string(done.Exit - 128) + "\n";
        Finish(done.Tag, done.Exit == Cli_Ok, log);
    }
    const auto now = std::chrono::steady_clock::now();
    if (Hot_ && now - Last_Refresh_ > Refresh_Every) {
        for (const auto& [tag, claimed] : Claimed_)
            Hot_->Refresh(claimed);
        Last_Refresh_ = now;
    }
    if (Stop_Pending_ && Claimed_.empty())
        Wind_Up();
}

void THot_Folder_Watch::Finish(int tag, bool ok, const std::string& log)
{
    const std::string claimed = Claimed_[tag];
    Claimed_.erase(tag);
    TError error;
    const std::string moved = Hot_->Finish(claimed, ok, log, error);
    (ok ? Done_ : Failed_)++;
    emit Message(QString::fromStdString(moved.empty() ? "Hot folder: " + error.Message
                                                      : std::string(ok ? "Hot folder: done: " : "Hot folder: failed: ") +
                                                            moved));
    Report_Status();
}

void THot_Folder_Watch::Report_Status()
{
    if (Hot_ && !Stop_Pending_)
        emit Status(QString("Hot folder: %1 done, %2 failed, %3watching %4")
                        .arg(Done_)
                        .arg(Failed_)
                        .arg(Claimed_.empty() ? QString() : QString("%1 converting, ").arg(Claimed_.size()))
                        .arg(QString::fromStdString(Hot_->Folders().In)));
}
