// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/hot_folder_watch.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include <filesystem>

namespace {
// A claim not refreshed for this long belonged to a watcher that died.
constexpr std::chrono::seconds Claim_Timeout{600};
constexpr int Rescan_Ms = 1000;
}  // namespace

THot_Folder_Watch::THot_Folder_Watch(QObject* parent) : QObject(parent) {}

THot_Folder_Watch::~THot_Folder_Watch() = default;

QString THot_Folder_Watch::Start(const THot_Folders& folders, TConvert convert)
{
    Stop();
    if (std::string why = Check_Hot_Folders(folders); !why.empty())
        return QString::fromStdString(why);
    Hot_ = std::make_unique<THot_Folder>(folders, Settle_, Claim_Timeout);
    Convert_ = std::move(convert);
    Done_ = Failed_ = 0;
    Notify_ = new QFileSystemWatcher(this);
    Notify_->addPath(QString::fromStdString(folders.In));
    // A change starts a look soon; the file is taken once it has settled.
    connect(Notify_, &QFileSystemWatcher::directoryChanged, this, [this]() { QTimer::singleShot(0, this, &THot_Folder_Watch::Scan); });
    Rescan_ = new QTimer(this);
    connect(Rescan_, &QTimer::timeout, this, &THot_Folder_Watch::Scan);
    Rescan_->start(Rescan_Ms);
    emit Message(QString::fromStdString("Hot folder: watching " + folders.In));
    Report_Status();
    QTimer::singleShot(0, this, &THot_Folder_Watch::Scan);
    return {};
}

void THot_Folder_Watch::Stop()
{
    if (!Hot_)
        return;
    // Asked from inside a conversion: the file in hand is finished and
    // moved first.
    if (Busy_) {
        Stop_Pending_ = true;
        return;
    }
    Stop_Pending_ = false;
    delete Notify_;
    delete Rescan_;
    Notify_ = nullptr;
    Rescan_ = nullptr;
    Hot_.reset();
    emit Message(QString("Hot folder: %1 done, %2 failed, stopped").arg(Done_).arg(Failed_));
    emit Status(QString("Hot folder: %1 done, %2 failed, stopped").arg(Done_).arg(Failed_));
}

void THot_Folder_Watch::Scan()
{
    // A conversion lets events through (repaints); a look from inside one
    // waits for the next.
    if (!Hot_ || Busy_ || (Hold_ && Hold_()))
        return;
    const auto now = THot_Folder::TClock::now();
    if (now - Last_Take_Back_ > std::chrono::seconds(5)) {
        Hot_->Take_Back_Abandoned();
        Last_Take_Back_ = now;
    }
    for (const std::string& name : Hot_->Ready(now)) {
        const std::optional<std::string> claimed = Hot_->Claim(name);
        if (!claimed)
            continue;  // another watcher has it
        Busy_ = true;
        emit Message(QString::fromStdString("Hot folder: converting " + name));
        std::string log;
        const bool ok = Convert_(*claimed, Hot_->Folders().Out, log);
        Busy_ = false;
        std::string error;
        const std::string moved = Hot_->Finish(*claimed, ok, log, error);
        (ok ? Done_ : Failed_)++;
        emit Message(QString::fromStdString(moved.empty() ? "Hot folder: " + error
                                                          : std::string(ok ? "Hot folder: done: " : "Hot folder: failed: ") + moved));
        Report_Status();
        if (Stop_Pending_) {
            Stop();
            return;
        }
        // One file per look, so the window keeps answering between files.
        QTimer::singleShot(0, this, &THot_Folder_Watch::Scan);
        return;
    }
}

void THot_Folder_Watch::Report_Status()
{
    if (Hot_)
        emit Status(QString("Hot folder: %1 done, %2 failed, watching %3")
                        .arg(Done_)
                        .arg(Failed_)
                        .arg(QString::fromStdString(Hot_->Folders().In)));
}
