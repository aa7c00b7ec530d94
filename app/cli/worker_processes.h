// Conversions of a batch or a hot folder run as worker processes of the
// program itself, at most a given number at a time. Each worker's standard
// output and error are collected whole, so the caller prints a file's
// messages together. Processes rather than threads: every conversion gets
// its own document library state, caches and worker pool, and a crash ends
// one file, not the run. Workers run in their own process group, so that
// Ctrl+C at the terminal reaches only the caller, which lets them finish.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/error.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

struct TWorker_Done {
    int Tag = 0;
    // The worker's exit status; 128 + the signal number when a signal
    // ended it, -1 when it could not be started.
    int Exit = -1;
    std::string Output;
    // Stopped for taking longer than the time limit.
    bool Timed_Out = false;
};

class TWorker_Processes {
public:
    TWorker_Processes(std::string exe, int jobs);
    ~TWorker_Processes();
    TWorker_Processes(const TWorker_Processes&) = delete;
    TWorker_Processes& operator=(const TWorker_Processes&) = delete;

    // Workers running longer than limit are stopped (SIGTERM to their
    // group, which removes their temporaries); zero: no limit.
    void Set_Time_Limit(std::chrono::milliseconds limit) { Limit_ = limit; }

    bool Has_Room() const { return static_cast<int>(Running_.size()) < Jobs_; }
    int Running() const { return static_cast<int>(Running_.size()); }

    // Starts exe with args; tag comes back with the result. Not_Started
    // with a reason when no process could be started.
    TError Start(int tag, const std::vector<std::string>& args);

    // Waits up to timeout_ms for output and returns the workers that ended
    // (an interrupting signal ends the wait early).
    std::vector<TWorker_Done> Poll(int timeout_ms);

private:
    struct TWorker {
        int Tag;
        pid_t Pid;
        int Fd;
        std::string Output;
        std::chrono::steady_clock::time_point Started;
        bool Stopped = false;
    };
    void Stop_Overdue();

    std::string Exe_;
    int Jobs_;
    std::chrono::milliseconds Limit_{0};
    std::vector<TWorker> Running_;
};

// The number of processors this process may use (at least 1).
int Processor_Count();

// The path of the running program.
std::string Own_Executable();
