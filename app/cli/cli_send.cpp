// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_send.h"

#include "output/job_send.h"

#include <atomic>
#include <csignal>
#include <ostream>
#include <vector>

namespace {

std::atomic<bool> Stop_Send{false};

extern "C" void On_Interrupt(int)
{
    Stop_Send.store(true);
}

// Ctrl-C asks the send to stop (between two pieces) instead of ending the
// program with the device half written and unclosed.
class TInterrupt_Guard {
public:
    TInterrupt_Guard()
    {
        Stop_Send.store(false);
        struct sigaction sa {};
        sa.sa_handler = On_Interrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &Old_Int_);
        sigaction(SIGTERM, &sa, &Old_Term_);
    }
    ~TInterrupt_Guard()
    {
        sigaction(SIGINT, &Old_Int_, nullptr);
        sigaction(SIGTERM, &Old_Term_, nullptr);
    }
    TInterrupt_Guard(const TInterrupt_Guard&) = delete;
    TInterrupt_Guard& operator=(const TInterrupt_Guard&) = delete;

private:
    struct sigaction Old_Int_ {}, Old_Term_ {};
};

}  // namespace

TError Cli_Send(const TCutter_Options& opt, const std::string& file, const std::string& job, std::ostream& out)
{
    TInterrupt_Guard guard;
    out << "  Send : " << file << " -> " << Send_Setup_Text(opt) << std::endl;
    int shown = -10;
    auto progress = [&](std::size_t sent, std::size_t total) {
        const int pct = total ? static_cast<int>(sent * 100 / total) : 100;
        // One line per tenth, so that a log stays short.
        if (pct / 10 != shown / 10 || sent == total) {
            shown = pct;
            out << "  Sending : " << sent << "/" << total << " bytes (" << pct << "%)" << std::endl;
        }
    };
    if (TError error = Send_Job(std::vector<unsigned char>(job.begin(), job.end()), opt, progress, &Stop_Send)) {
        error.Message = "cannot send the job: " + error.Message;
        return error;
    }
    out << "- Sent : " << opt.Send_Device << std::endl;
    return {};
}
