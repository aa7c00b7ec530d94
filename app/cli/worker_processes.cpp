// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/worker_processes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sched.h>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a program as child processes, collects what each prints and hands back how it ended. Start
// gives the child a pipe for both output streams and enters it in Running_; Poll reads the pipes,
// takes the end of a pipe as the end of its worker, reaps it and removes it. Start does not ask
// Has_Room itself, so the caller must. Poll has to be called repeatedly, since a child whose pipe
// is full waits until it is read.
extern char** environ;

namespace {

// Folds both ways of ending into one number: exit status 3 stays 3, while an end by SIGTERM (15)
// gives 143.
int Exit_Of(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int Wait_For(pid_t pid)
{
    int status = 0;
    // A signal handled here can interrupt the wait; giving up then would leave the child unreaped.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return Exit_Of(status);
}

}  // namespace

int Processor_Count()
{
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string Own_Executable()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

TWorker_Processes::TWorker_Processes(std::string exe, int jobs) : Exe_(std::move(exe)), Jobs_(std::max(1, jobs)) {}

TWorker_Processes::~TWorker_Processes()
{
    // Never leave a worker behind unreaped; they are let finish their file.
    for (TWorker& w : Running_) {
        ::close(w.Fd);
        Wait_For(w.Pid);
    }
}

TError TWorker_Processes::Start(int tag, const std::vector<std::string>& args)
{
    int fds[2];
    // O_CLOEXEC keeps these ends out of workers started later. One that inherited the write end
    // would hold the pipe open, and Poll would not see this worker end.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {TError_Kind::Not_Started, std::string("cannot start a worker: ") + std::strerror(errno), {}};
    std::vector<std::string> all{Exe_};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, which must stay unchanged until the spawn.
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lack the close-on-exec flag, so they stay open in the new program.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Group 0 makes the child leader of a new group numbered like its pid; Stop_Overdue relies on
    // that when it signals -Pid.
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Several workers already keep every processor busy, one file each:
    // threads within a file would only take turns with the other workers.
    std::vector<char*> env;
    // An entry inherited from this process's own parent would name the wrong one, so it is
    // dropped; 22 is the length of the text compared, with its equals sign.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VANTREL_WORKER_PARENT=", 22) != 0)
            env.push_back(*e);
    std::string one_thread = "VANTREL_THREADS=1";
    // The worker ends with this process, whatever ends it.
    std::string parent = "VANTREL_WORKER_PARENT=" + std::to_string(::getpid());
    env.push_back(parent.data());
    if (Jobs_ > 1 && !std::getenv("VANTREL_THREADS"))
        env.push_back(one_thread.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, Exe_.c_str(), &actions, &attr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
    // posix_spawn returns the error number, so the message uses rc and not errno.
    if (rc != 0) {
        ::close(fds[0]);
        return {TError_Kind::Not_Started, "cannot start \"" + Exe_ + "\": " + std::strerror(rc), Exe_};
    }
    // Only the read end is kept: a write end still open here would keep read from ever reporting
    // the end of the pipe.
    Running_.push_back({tag, pid, fds[0], {}, std::chrono::steady_clock::now(), false});
    return {};
}

void TWorker_Processes::Stop_Overdue()
{
    if (Limit_.count() <= 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Stopped makes the signal go out once and later becomes Timed_Out. The worker stays in
    // Running_ until its pipe ends.
    for (TWorker& w : Running_)
        if (!w.Stopped && now - w.Started > Limit_) {
            ::kill(-w.Pid, SIGTERM);
            w.Stopped = true;
        }
}

std::vector<TWorker_Done> TWorker_Processes::Poll(int timeout_ms)
{
    std::vector<TWorker_Done> done;
    if (Running_.empty())
        return done;
    Stop_Overdue();
    std::vector<pollfd> fds;
    for (const TWorker& w : Running_)
        fds.push_back({w.Fd, POLLIN, 0});
    // A timeout or an interrupted wait loses nothing: the output stays in the pipes for the next
    // call.
    if (::poll(fds.data(), fds.size(), timeout_ms) <= 0)
        return done;
    std::vector<TWorker> still;
    for (std::size_t i = 0; i < Running_.size(); ++i) {
        TWorker& w = Running_[i];
        bool ended = false;
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buf[16384];
            // One read for each ready worker, so that none holds up the others; 40000 waiting
            // bytes take at least three calls.
            const ssize_t n = ::read(w.Fd, buf, sizeof buf);
            if (n > 0)
                w.Output.append(buf, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                ended = true;
        }
        if (!ended) {
            still.push_back(std::move(w));
            continue;
        }
        ::close(w.Fd);
        done.push_back({w.Tag, Wait_For(w.Pid), std::move(w.Output), w.Stopped});
    }
    // fds and Running_ share the index i, so the list is replaced only after the loop.
    Running_ = std::move(still);
    return done;
}
