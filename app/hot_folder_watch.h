// The window's hot folder: THot_Folder driven by file-system notifications
// (QFileSystemWatcher) with a rescan every second as a fallback (network
// folders send none). Each file is converted by a worker process of the
// command line, as its batch does, so that the document open in the window
// is never touched: the window only claims files, starts workers, and
// moves each file to the done or the failed folder when its worker ends.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/hot_folder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QFileSystemWatcher;
class QTimer;
class TWorker_Processes;

class THot_Folder_Watch : public QObject {
    Q_OBJECT

public:
    // The worker's arguments that convert one file into out_dir with the
    // window's settings; the watch adds "--" and the file.
    using TArgs = std::function<std::vector<std::string>(const std::string& out_dir)>;

    explicit THot_Folder_Watch(QObject* parent = nullptr);
    ~THot_Folder_Watch() override;

    // Starts watching; Kind None, or why not (nothing started then): the
    // folders cannot serve (as Check_Hot_Folders says), or the watch cannot
    // start (Not_Started: the last files still in hand, no converter).
    // Missing done and failed folders default to "done" and "failed" in the
    // input folder, as on the command line.
    TError Start(THot_Folders folders, TArgs args);
    // Stops taking files; those in hand are finished and moved first.
    void Stop();
    bool Running() const { return Hot_ != nullptr; }
    // Files whose workers have not ended yet.
    int In_Hand() const { return static_cast<int>(Claimed_.size()); }
    int Done() const { return Done_; }
    int Failed() const { return Failed_; }

    // While hold answers true, a look at the folder takes nothing and the
    // next look (a notification or the rescan) tries again.
    void Set_Hold(std::function<bool()> hold) { Hold_ = std::move(hold); }

    // For tests: how long a file must stay unchanged (default 2 s).
    void Set_Settle(std::chrono::milliseconds settle) { Settle_ = settle; }
    // The program the workers run: vantrel-cli beside the running program
    // unless set.
    void Set_Worker(std::string exe) { Worker_Exe_ = std::move(exe); }
    static std::string Default_Worker();

    // One pass over the folder: collects the workers that ended and starts
    // one for each ready file while there is room.
    void Scan();

signals:
    // A line for the debug pane.
    void Message(const QString& text);
    // The hot folder's state for the status bar.
    void Status(const QString& text);

private:
    void Take_Done();
    void Finish(int tag, bool ok, const std::string& log);
    void Report_Status();
    void Wind_Up();

    std::unique_ptr<THot_Folder> Hot_;
    std::unique_ptr<TWorker_Processes> Workers_;
    TArgs Args_;
    std::function<bool()> Hold_;
    std::string Worker_Exe_;
    std::map<int, std::string> Claimed_;
    int Next_Tag_ = 0;
    QFileSystemWatcher* Notify_ = nullptr;
    QTimer* Rescan_ = nullptr;
    QTimer* Poll_ = nullptr;
    std::chrono::milliseconds Settle_{2000};
    std::chrono::steady_clock::time_point Last_Take_Back_{}, Last_Refresh_{};
    bool Stop_Pending_ = false;
    int Done_ = 0, Failed_ = 0;
};
