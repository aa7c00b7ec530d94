// vantrel-cli - reads a page of a print-and-cut document as the desktop
// program does and prints the report; see --help.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_run.h"

#include <iostream>

int main(int argc, char* argv[])
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return Run_Cli(args, std::cout, std::cerr);
}
