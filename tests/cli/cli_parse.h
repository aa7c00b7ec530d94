// SPDX-License-Identifier: AGPL-3.0-or-later
// Reading a command line in the tests: the options of one that must be taken.
#pragma once

#include "app/cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TArgs = std::vector<std::string>;

// The options args give; a failure of the test when they are refused.
inline TCli_Options Parse_Ok(const TArgs& args)
{
    TCli_Options o;
    std::string err;
    EXPECT_TRUE(Parse_Cli_Args(args, o, err)) << err;
    EXPECT_EQ(err, "");
    return o;
}
