// SPDX-License-Identifier: AGPL-3.0-or-later
// The status bar's report of a long load: the step in hand and a busy bar,
// shown once a load has run for a while (half a second by default, so
// that the quick loads of everyday pages do not flash it), hidden when it
// ends. Each step the core reports also lets the window repaint.
//
// Why the load stays on the window's thread instead of a worker thread:
// the core calls back into the window while it reads a page (the layer
// lists, the mark field, the preview's thumbnails, warning boxes), and the
// view paints straight from the core's object lists. Moving the load to
// another thread would make every one of those a race. So the load runs
// where it always did and, between steps, lets through everything but user
// input (QEventLoop::ExcludeUserInputEvents): paints, resizes and timers
// run, while clicks and keys wait in the queue until the load is over and
// then act on the finished page. What could still start a second load
// from inside the first one (a drop, a close, the hot folder's timer)
// asks Busy() and keeps out.
#pragma once

#include <QElapsedTimer>

#include <chrono>
#include <string>

class QLabel;
class QProgressBar;

class TLoad_Progress {
public:
    TLoad_Progress(QLabel* step, QProgressBar* bar);

    // How long a load runs before the indicator shows.
    void Set_Delay(std::chrono::milliseconds delay) { Delay_ = delay; }
    std::chrono::milliseconds Delay() const { return Delay_; }

    bool Busy() const { return Depth_ > 0; }
    // A line the core reported: the step in hand. Shows the indicator once
    // the delay has passed and lets pending events through.
    void Step(const std::string& text);

private:
    friend class TLoad_Scope;
    void Begin();
    void End();
    void Show();
    void Let_Events_Through();

    QLabel* Step_;
    QProgressBar* Bar_;
    std::chrono::milliseconds Delay_{500};
    QElapsedTimer Clock_, Since_Events_;
    int Depth_ = 0;
    bool Events_Let_ = false;
};

// A load in hand, from construction to destruction: the wait cursor, and
// the indicator hidden again however the load ends.
class TLoad_Scope {
public:
    explicit TLoad_Scope(TLoad_Progress& progress);
    ~TLoad_Scope();
    TLoad_Scope(const TLoad_Scope&) = delete;
    TLoad_Scope& operator=(const TLoad_Scope&) = delete;

private:
    TLoad_Progress& Progress_;
};
