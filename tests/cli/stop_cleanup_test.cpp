// SPDX-License-Identifier: AGPL-3.0-or-later
// Stops and limits leave no debris: the temporaries of saves in hand are
// removed by a stop, earlier runs' leftovers by the next run, a file size
// limit is a write error with its message, and a worker whose batch has
// gone ends at once.
#include "app/cli/cli_run.h"
#include "core/file_write.h"

#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

std::string Read(const std::string& f)
{
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Temp_Files, ALiveTemporaryIsRemovedByAStop)
{
    TTemp_Dir dir;
    TStaged_File staged;
    ASSERT_FALSE(Stage_File(dir.File("a.gpgl"), "job", staged));
    ASSERT_EQ(dir.Entries().size(), 1u);
    Remove_Live_Temps();
    EXPECT_TRUE(dir.Entries().empty());
    Discard_File(staged);
    // A committed file is no temporary any more.
    ASSERT_FALSE(Write_File(dir.File("b.gpgl"), "job"));
    Remove_Live_Temps();
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"b.gpgl"});
}

TEST(Temp_Files, LeftoversOfEarlierRunsAreKnownByNameAndAge)
{
    const std::pair<const char*, bool> names[] = {
        {".card_plot.gpgl.tmp1234_0", true}, {".x.tmp1_22", true},      {"card_plot.gpgl", false},
        {".card.tmp", false},                {".card.tmp12_", false},   {".card.tmpab_1", false},
        {"card.tmp1_0", false},
    };
    for (const auto& [name, temp] : names)
        EXPECT_EQ(Is_Temp_Name(name), temp) << name;
    TTemp_Dir dir;
    for (const char* name : {".old.gpgl.tmp1_0", ".new.gpgl.tmp2_0", "old.pdf"})
        std::ofstream(dir.File(name)) << "x";
    const timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    for (const char* name : {".old.gpgl.tmp1_0", "old.pdf"})
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(name).c_str(), old, 0), 0);
    EXPECT_EQ(Remove_Stale_Temps(dir.Path(), 3600), 1);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{".new.gpgl.tmp2_0", "old.pdf"}));
}

class Cli_Limits : public ::testing::Test {
protected:
    TTemp_Dir dir;
    std::string Doc()
    {
        EXPECT_TRUE(Save_One_Box_Doc(dir.File("card.pdf")));
        return dir.File("card.pdf");
    }
    // The built program through the shell; its exit status, or 128 + the
    // signal that ended it.
    int Shell(const std::string& line)
    {
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST_F(Cli_Limits, FileSizeLimitIsAWriteErrorAndLeavesNoTemporary)
{
    const std::string doc = Doc();
    const int rc = Shell("ulimit -f 1; '" + std::string(VANTREL_CLI_EXE) + "' '" + doc + "' --format pdf --out-dir '" +
                         dir.File("out") + "' >/dev/null 2>'" + dir.File("err.txt") + "'");
    EXPECT_EQ(rc, Cli_Failed);
    EXPECT_NE(Read(dir.File("err.txt")).find("File too large"), std::string::npos) << Read(dir.File("err.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("out")));
}

TEST_F(Cli_Limits, AWorkerWhoseBatchHasGoneEndsAtOnce)
{
    // Its parent is the shell, not the batch that started it.
    const std::string doc = Doc();
    const int rc = Shell("VANTREL_WORKER_PARENT=1 '" + std::string(VANTREL_CLI_EXE) + "' '" + doc +
                         "' --format gpgl --out-dir '" + dir.File("out") + "' >/dev/null 2>'" + dir.File("err.txt") +
                         "'");
    EXPECT_NE(rc, Cli_Ok);
    EXPECT_NE(Read(dir.File("err.txt")).find("stopped by a signal"), std::string::npos) << Read(dir.File("err.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
}

}  // namespace
