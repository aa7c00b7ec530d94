// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// One call of Parallel_For: ranges are taken by whichever thread asks next.
// The caller waits for the ranges, not for the helpers it queued: a helper
// that reaches the job after every range is taken finds nothing to do, so a
// caller whose helpers are busy elsewhere (nested use) goes on at once.
struct TJob {
    const std::function<void(int, int)>* Part = nullptr;
    int N = 0, Chunk = 1, Ranges = 0;
    std::atomic<int> Next{0};
    std::mutex Lock;
    std::condition_variable Done_Cv;
    int Ranges_Done = 0;
    std::exception_ptr Error;

    void Range(int r)
    {
        const int b = r * Chunk, e = std::min(N, b + Chunk);
        try {
            (*Part)(b, e);
        } catch (...) {
            std::lock_guard g(Lock);
            if (!Error) Error = std::current_exception();
        }
        std::lock_guard g(Lock);
        if (++Ranges_Done == Ranges) Done_Cv.notify_all();
    }
    // Takes ranges until none is left.
    void Work()
    {
        for (int r; (r = Next.fetch_add(1)) < Ranges;) Range(r);
    }
};

thread_local bool In_Worker = false;

// The processors, or VANTREL_THREADS when it holds a number from 1: a batch
// sets 1 for its worker processes, which already keep every processor busy
// one file each, so that threads within a file only add switching.
unsigned Thread_Limit()
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const char* text = std::getenv("VANTREL_THREADS");
    if (!text || !*text)
        return cores;
    char* end = nullptr;
    const unsigned long n = std::strtoul(text, &end, 10);
    return *end == 0 && n >= 1 ? static_cast<unsigned>(std::min<unsigned long>(n, cores)) : cores;
}

class TPool {
public:
    TPool()
    {
        const unsigned cores = Thread_Limit();
        for (unsigned t = 1; t < cores; ++t) {
            try {
                Threads_.emplace_back([this] { Loop(); });
            } catch (const std::system_error&) {
                break;  // fewer threads: the callers do more themselves
            }
        }
    }
    ~TPool()
    {
        {
            std::lock_guard g(Lock_);
            Stop_ = true;
        }
        Cv_.notify_all();
        for (auto& t : Threads_) t.join();
    }

    int Size() const { return static_cast<int>(Threads_.size()) + 1; }

    void Run(const std::shared_ptr<TJob>& job, int helpers)
    {
        {
            std::lock_guard g(Lock_);
            for (int h = 0; h < helpers; ++h) Queue_.push_back(job);
        }
        Cv_.notify_all();
    }

private:
    void Loop()
    {
        In_Worker = true;
        for (;;) {
            std::shared_ptr<TJob> job;
            {
                std::unique_lock g(Lock_);
                Cv_.wait(g, [this] { return Stop_ || !Queue_.empty(); });
                if (Stop_ && Queue_.empty()) return;
                job = std::move(Queue_.front());
                Queue_.pop_front();
            }
            job->Work();
        }
    }

    std::vector<std::thread> Threads_;
    std::mutex Lock_;
    std::condition_variable Cv_;
    std::deque<std::shared_ptr<TJob>> Queue_;
    bool Stop_ = false;
};

TPool& Pool()
{
    static TPool pool;
    return pool;
}

}  // namespace

int Worker_Count() { return Pool().Size(); }

namespace {

// Runs ranges of chunk indices of [0, n) on the pool and the calling thread,
// which takes the first range itself: the first index is where a caller
// puts its largest part, and the caller is the thread that can spread the
// part's own parallel work over the pool.
void Run_Ranges(int n, int chunk, int threads, const std::function<void(int begin, int end)>& part)
{
    const int ranges = (n + chunk - 1) / chunk;
    if (threads == 1 || ranges == 1) {
        part(0, n);
        return;
    }
    auto job = std::make_shared<TJob>();
    job->Part = &part;
    job->N = n;
    job->Chunk = chunk;
    job->Ranges = ranges;
    const int first = job->Next.fetch_add(1);
    Pool().Run(job, std::min(threads - 1, ranges - 1));
    job->Range(first);
    job->Work();
    std::unique_lock g(job->Lock);
    job->Done_Cv.wait(g, [&] { return job->Ranges_Done == job->Ranges; });
    if (job->Error) std::rethrow_exception(job->Error);
}

}  // namespace

void Parallel_For(int n, int min_chunk, const std::function<void(int begin, int end)>& part)
{
    if (n <= 0) return;
    const int chunk_min = std::max(1, min_chunk);
    const int threads = In_Worker ? 1 : Pool().Size();
    // A few ranges per thread even out parts of unequal cost.
    const int chunk = std::max(chunk_min, (n + 4 * threads - 1) / (4 * threads));
    Run_Ranges(n, chunk, threads, part);
}

void Parallel_Tasks(int n, const std::function<void(int task)>& task)
{
    if (n <= 0) return;
    const int threads = In_Worker ? 1 : Pool().Size();
    Run_Ranges(n, 1, threads, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) task(i);
    });
}
