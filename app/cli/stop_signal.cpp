// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/stop_signal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t Stop_Flag = 0;

void On_Stop(int) { Stop_Flag = 1; }

}  // namespace

void Catch_Stop_Signals()
{
    Stop_Flag = 0;
    struct sigaction sa {};
    sa.sa_handler = On_Stop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool Stop_Requested() { return Stop_Flag != 0; }

void Request_Stop() { Stop_Flag = 1; }
