// SPDX-License-Identifier: AGPL-3.0-or-later
#include "unprivileged.h"

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

int Run_Unprivileged(const std::function<int()>& fn)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (geteuid() == 0) {
            // Groups first: after setuid there is no right left to drop them.
            if (setgroups(0, nullptr) != 0 || setgid(Unprivileged_Id) != 0 || setuid(Unprivileged_Id) != 0 ||
                geteuid() == 0)
                _exit(Unprivileged_Unavailable);
        }
        int result = 1;
        try {
            result = fn();
        } catch (...) {
            result = 76;
        }
        // _exit: the child must not run the test program's exit handlers.
        _exit(result);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Open_To_Unprivileged(const std::string& path)
{
    struct stat st{};
    if (stat(path.c_str(), &st) == 0)
        chmod(path.c_str(), (st.st_mode & 07777) | 0005);
}
