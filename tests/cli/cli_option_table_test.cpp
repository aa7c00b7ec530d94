// SPDX-License-Identifier: AGPL-3.0-or-later
// Every row of the option table is read, refused and shown alike: a new
// option gets its --help item, its error lines and its place among the
// workers' options from its row alone.
#include "app/cli/cli_option_table.h"
#include "cli_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

std::string Error_Of(const TArgs& args)
{
    TCli_Options o;
    std::string err;
    EXPECT_FALSE(Parse_Cli_Args(args, o, err)) << args.back();
    return err;
}

TEST(Cli_Option_Table, NamesAreLongAndDistinct)
{
    std::set<std::string> names;
    int file_rows = 0;
    for (const TCli_Option_Row& row : Cli_Option_Table()) {
        file_rows += row.Is_Files();
        if (row.Is_Files())
            continue;
        EXPECT_EQ(row.Name.rfind("--", 0), 0u) << row.Name;
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        if (!row.Short.empty()) {
            EXPECT_TRUE(row.Is_Flag()) << row.Short;
            EXPECT_TRUE(names.insert(row.Short).second) << row.Short;
        }
        EXPECT_EQ(row.Is_Flag(), row.What.empty()) << row.Name;
        EXPECT_TRUE(row.Apply) << row.Name;
    }
    EXPECT_EQ(file_rows, 1);
    EXPECT_TRUE(std::is_sorted(Cli_Option_Table().begin(), Cli_Option_Table().end(),
                               [](const auto& a, const auto& b) { return a.Section < b.Section; }));
}

// "  --name VALUE" at the start of a line, then its text in the column or,
// for a long name, on the next line.
TEST(Cli_Option_Table, EveryRowIsAnItemOfTheHelp)
{
    const std::string usage = Cli_Usage();
    for (const TCli_Option_Row& row : Cli_Option_Table()) {
        const std::string label = row.Is_Flag() ? row.Name : row.Name + " " + row.Value;
        const std::string first_line = row.Help.substr(0, row.Help.find('\n'));
        const std::string item = "\n  " + label + (label.size() > 19 ? "\n" + std::string(23, ' ')
                                                                      : std::string(21 - label.size(), ' ')) +
                                 first_line + "\n";
        EXPECT_NE(usage.find(item), std::string::npos) << item;
    }
}

TEST(Cli_Option_Table, EveryValueRowSaysWhatItNeeds)
{
    for (const TCli_Option_Row& row : Cli_Option_Table()) {
        if (!row.Is_Flag() && !row.Is_Files()) {
            EXPECT_EQ(Error_Of({"a.pdf", row.Name}), "option " + row.Name + " needs " + row.What);
        }
    }
}

TEST(Cli_Option_Table, EveryFlagRefusesAValue)
{
    for (const TCli_Option_Row& row : Cli_Option_Table()) {
        if (!row.Is_Flag() || row.Is_Files())
            continue;
        for (const std::string& name : {row.Name, row.Short}) {
            if (!name.empty()) {
                EXPECT_EQ(Error_Of({"a.pdf", name + "=1"}), "option " + name + " takes no value");
            }
        }
    }
}

// A flag of one file's conversion goes to a batch's workers as given; one
// of the run as a whole stays with the batch.
TEST(Cli_Option_Table, FlagsReachTheWorkersByScope)
{
    for (const TCli_Option_Row& row : Cli_Option_Table()) {
        if (!row.Is_Flag() || row.Is_Files())
            continue;
        const TCli_Options o = Parse_Ok({"a.pdf", "b.pdf", row.Name});
        const bool handed_on = std::find(o.File_Args.begin(), o.File_Args.end(), row.Name) != o.File_Args.end();
        EXPECT_EQ(handed_on, !row.Run_Wide) << row.Name;
    }
}

}  // namespace
