// The window's hot folder: THot_Folder driven by file-system notifications
// (QFileSystemWatcher) with a rescan every second as a fallback (network
// folders send none). Files are converted one at a time on the window's
// thread by the window's own convert function, with its current settings.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/hot_folder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QFileSystemWatcher;
class QTimer;

class THot_Folder_Watch : public QObject {
    Q_OBJECT

public:
    // Converts the claimed file into out_dir; true on success. Messages for
    // the failed file's log go to log.
    using TConvert = std::function<bool(const std::string& claimed, const std::string& out_dir, std::string& log)>;

    explicit THot_Folder_Watch(QObject* parent = nullptr);
    ~THot_Folder_Watch() override;

    // Starts watching; an empty text, or the reason the folders cannot
    // serve (nothing started then).
    QString Start(const THot_Folders& folders, TConvert convert);
    // Stops; a file in hand is finished first, as conversion runs on the
    // caller's thread.
    void Stop();
    bool Running() const { return Hot_ != nullptr; }
    int Done() const { return Done_; }
    int Failed() const { return Failed_; }

    // While hold answers true, a look at the folder takes nothing and the
    // next look (a notification or the rescan) tries again.
    void Set_Hold(std::function<bool()> hold) { Hold_ = std::move(hold); }

    // For tests: how long a file must stay unchanged (default 2 s).
    void Set_Settle(std::chrono::milliseconds settle) { Settle_ = settle; }

    // One pass over the folder: takes and converts at most one ready file.
    void Scan();

signals:
    // A line for the debug pane.
    void Message(const QString& text);
    // The hot folder's state for the status bar.
    void Status(const QString& text);

private:
    void Report_Status();

    std::unique_ptr<THot_Folder> Hot_;
    TConvert Convert_;
    std::function<bool()> Hold_;
    QFileSystemWatcher* Notify_ = nullptr;
    QTimer* Rescan_ = nullptr;
    std::chrono::milliseconds Settle_{2000};
    std::chrono::steady_clock::time_point Last_Take_Back_{};
    bool Busy_ = false;
    bool Stop_Pending_ = false;
    int Done_ = 0, Failed_ = 0;
};
