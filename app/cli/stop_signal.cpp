// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/stop_signal.h"

#include "core/file_write.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t Stop_Flag = 0;

extern "C" void On_Fatal(int sig)
{
    Remove_Live_Temps();
    static const char text[] = "vantrel-cli: stopped by a signal; no file was left half-written\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, sizeof text - 1);
    // Ended by the signal itself, so that the caller's status tells it.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

extern "C" void On_Stop(int sig)
{
    if (Stop_Flag)
        On_Fatal(sig);
    Stop_Flag = 1;
}

void Install(int sig, void (*handler)(int))
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// A worker whose batch has gone has no one to report to: it stops as for
// SIGTERM, removing its temporaries.
void End_With_Parent()
{
    const char* parent = std::getenv("VANTREL_WORKER_PARENT");
    if (!parent)
        return;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (std::to_string(::getppid()) != parent)
        std::raise(SIGTERM);
}

}  // namespace

void Catch_Fatal_Signals()
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        Install(sig, On_Fatal);
    std::signal(SIGXFSZ, SIG_IGN);
    End_With_Parent();
}

void Catch_Stop_Signals()
{
    Stop_Flag = 0;
    Install(SIGINT, On_Stop);
    Install(SIGTERM, On_Stop);
}

bool Stop_Requested() { return Stop_Flag != 0; }

void Request_Stop() { Stop_Flag = 1; }
