// SPDX-License-Identifier: AGPL-3.0-or-later
// Saving through a temporary file beside the target.
#include "out_fixture.h"
#include "core/file_write.h"
#include "support/size_limit.h"
#include "support/unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace out_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

void Put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(FileWrite, LinesEndWithCrLfTheLastToo)
{
    EXPECT_EQ(Join_Lines_CRLF({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(Join_Lines_CRLF({}), "");
}

TEST(FileWrite, CreatesAndReplacesLeavingNoTemporaryFile)
{
    TTemp_Dir dir;
    const std::string f = dir.File("out.plt");
    std::string error;
    ASSERT_TRUE(Save_Lines(f, {"IN;", "PG"}, &error)) << error;
    EXPECT_EQ(Read_All(f), "IN;\r\nPG\r\n");

    chmod(f.c_str(), 0640);
    ASSERT_TRUE(Write_File_Atomic(f, std::string("\0x", 2), &error)) << error;
    EXPECT_EQ(Read_All(f), std::string("\0x", 2));
    struct stat st{};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
    EXPECT_THAT(dir.Entries(), ElementsAre("out.plt"));
}

TEST(FileWrite, UnwritablePlacesGiveAReasonAndNoFile)
{
    TTemp_Dir dir;
    std::string error;
    EXPECT_FALSE(Write_File_Atomic(dir.File("missing/out.plt"), "x", &error));
    EXPECT_THAT(error, HasSubstr("missing/out.plt"));
    EXPECT_THAT(error, HasSubstr("No such file or directory"));

    error.clear();
    EXPECT_FALSE(Write_File_Atomic(dir.Path(), "x", &error));
    EXPECT_THAT(error, HasSubstr("folder"));
    EXPECT_FALSE(Write_File_Atomic("", "x", &error));
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(FileWrite, FailedWriteLeavesTheOldFileIntact)
{
    TTemp_Dir dir;
    const std::string f = dir.File("card_plot.gpgl");
    Put(f, "old content\r\n");
    std::string error;
    bool ok;
    {
        TSize_Limit limit(1000);
        ok = Write_File_Atomic(f, std::string(5000, 'x'), &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_THAT(error, HasSubstr("card_plot.gpgl"));
    EXPECT_EQ(Read_All(f), "old content\r\n");
    EXPECT_THAT(dir.Entries(), ElementsAre("card_plot.gpgl"));
}

TEST(FileWrite, ReadOnlyFolderOrProtectedFileKeepsTheOldFile)
{
    struct Case {
        const char* name;
        mode_t folder, file;
    };
    for (const Case& c : {Case{"read-only folder", 0555, 0644}, Case{"write-protected file", 0777, 0444}}) {
        SCOPED_TRACE(c.name);
        TTemp_Dir dir;
        const std::string f = dir.File("card_plot.gpgl");
        Put(f, "old content\r\n");
        chmod(f.c_str(), c.file);
        chmod(dir.Path().c_str(), c.folder);
        const int result = Run_Unprivileged([&] {
            std::string error;
            if (Write_File_Atomic(f, "new content", &error))
                return 1;
            return error.find("Cannot write \"" + f + "\"") == 0 ? 0 : 2;
        });
        chmod(dir.Path().c_str(), 0700);
        if (result == Unprivileged_Unavailable)
            GTEST_SKIP() << "cannot run as an ordinary user";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Read_All(f), "old content\r\n");
        EXPECT_THAT(dir.Entries(), ElementsAre("card_plot.gpgl"));
    }
}

}  // namespace
