// vantrel-cli - reads a page of a print-and-cut document as the desktop
// program does and prints the report; see --help.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_run.h"
#include "app/cli/stop_signal.h"
#include "qr/converter/common_folder.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iostream>

int main(int argc, char* argv[])
{
    // File names and layer labels in the user's character set (the numeric
    // locale stays "C", so numbers keep their ".").
    std::setlocale(LC_CTYPE, "");
    // The shared folder the QR reader library is looked up in; the desktop
    // program makes it at start-up too, and a failure only matters there.
    Create_Folder(Common_Folder());
    Catch_Fatal_Signals();
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = Run_Cli(args, std::cout, std::cerr);
    // A report or log that never reached its reader (a full disk, a closed
    // pipe) is a failed run, not a quiet success.
    errno = 0;
    if (!std::cout.flush()) {
        const int why = errno;
        std::cerr << "vantrel-cli: cannot write to standard output" << (why ? std::string(": ") + std::strerror(why) : "")
                  << std::endl;
        return status == Cli_Bad_Usage ? status : Cli_Failed;
    }
    return status;
}
