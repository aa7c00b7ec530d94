// A file size limit for the life of the object: writes past it fail
// half-way, as they would on a full disk.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <csignal>
#include <sys/resource.h>

class TSize_Limit {
public:
    explicit TSize_Limit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Without this the process would be killed instead of the write failing.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~TSize_Limit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    TSize_Limit(const TSize_Limit&) = delete;
    TSize_Limit& operator=(const TSize_Limit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};
