// SPDX-License-Identifier: AGPL-3.0-or-later
#include "out_fixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace out_test {

// Runs a command through popen and drains its output before pclose collects the exit status.
std::string Run_Command(const std::string& cmd)
{
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p)
        return "cannot run: " + cmd;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = pclose(p);
    // A command ended by a signal has no exit code and reports -1.
    return out + "\nexit " + std::to_string(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1);
}

}  // namespace out_test
