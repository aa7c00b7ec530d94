// SPDX-License-Identifier: AGPL-3.0-or-later
// The command line without options converts with the conversion's
// defaults: its option defaults are no second table that could drift.
#include "app/cli/cli_options.h"
#include "app/cli/cli_run.h"
#include "core/path_core.h"
#include "support/conv_settings_diff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(Cli_Settings, NoOptionsAreTheDefaults)
{
    TPDF_PathCore core;
    Apply_Cli_Settings(TCli_Options{}, core);
    EXPECT_THAT(Differences(core.Settings(), TConv_Settings{}), ::testing::IsEmpty());
}

}  // namespace
