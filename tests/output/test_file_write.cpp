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
    TError error = Write_Lines(f, {"IN;", "PG"});
    ASSERT_FALSE(error) << error.Message;
    EXPECT_EQ(Read_All(f), "IN;\r\nPG\r\n");

    chmod(f.c_str(), 0640);
    error = Write_File(f, std::string("\0x", 2));
    ASSERT_FALSE(error) << error.Message;
    EXPECT_EQ(Read_All(f), std::string("\0x", 2));
    struct stat st{};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
    EXPECT_THAT(dir.Entries(), ElementsAre("out.plt"));
}

TEST(FileWrite, UnwritablePlacesGiveAReasonAndNoFile)
{
    TTemp_Dir dir;
    TError error = Write_File(dir.File("missing/out.plt"), "x");
    EXPECT_EQ(error.Kind, TError_Kind::Not_Writable);
    EXPECT_THAT(error.Message, HasSubstr("missing/out.plt"));
    EXPECT_THAT(error.Message, HasSubstr("No such file or directory"));
    EXPECT_EQ(error.Where, dir.File("missing/out.plt"));

    error = Write_File(dir.Path(), "x");
    EXPECT_EQ(error.Kind, TError_Kind::Not_Writable);
    EXPECT_THAT(error.Message, HasSubstr("folder"));
    EXPECT_TRUE(Write_File("", "x"));
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(FileWrite, FailedWriteLeavesTheOldFileIntact)
{
    TTemp_Dir dir;
    const std::string f = dir.File("card_plot.gpgl");
    Put(f, "old content\r\n");
    TError error;
    {
        TSize_Limit limit(1000);
        error = Write_File(f, std::string(5000, 'x'));
    }
    EXPECT_TRUE(error);
    EXPECT_THAT(error.Message, HasSubstr("card_plot.gpgl"));
    EXPECT_EQ(Read_All(f), "old content\r\n");
    EXPECT_THAT(dir.Entries(), ElementsAre("card_plot.gpgl"));
}

TEST(FileWrite, ReadOnlyFolderOrProtectedFileKeepsTheOldFile)
{
    struct Case {
        const char* name;
        mode_t folder, file;
        TError_Kind kind;
    };
    // The folder case leaves the file writable, so only the folder stands in
    // the way (the file is the test's, not the ordinary user's).
    for (const Case& c : {Case{"read-only folder", 0555, 0666, TError_Kind::Not_Writable},
                          Case{"write-protected file", 0777, 0444, TError_Kind::Write_Protected}}) {
        SCOPED_TRACE(c.name);
        TTemp_Dir dir;
        const std::string f = dir.File("card_plot.gpgl");
        Put(f, "old content\r\n");
        chmod(f.c_str(), c.file);
        chmod(dir.Path().c_str(), c.folder);
        const int result = Run_Unprivileged([&] {
            const TError error = Write_File(f, "new content");
            if (!error)
                return 1;
            if (error.Kind != c.kind)
                return 3;
            return error.Message.find("Cannot write \"" + f + "\"") == 0 ? 0 : 2;
        });
        chmod(dir.Path().c_str(), 0700);
        if (result == Unprivileged_Unavailable)
            GTEST_SKIP() << "cannot run as an ordinary user";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Read_All(f), "old content\r\n");
        EXPECT_THAT(dir.Entries(), ElementsAre("card_plot.gpgl"));
    }
}

// A staged file is complete beside its target and replaces it only when
// committed; a discarded one leaves the target and the folder as they were.
TEST(FileWrite, StagedFileReplacesTheTargetOnlyWhenCommitted)
{
    TTemp_Dir dir;
    const std::string f = dir.File("out.plt");
    Put(f, "old");
    TStaged_File staged;
    ASSERT_FALSE(Stage_File(f, "new", staged));
    EXPECT_EQ(Read_All(f), "old");
    ASSERT_EQ(dir.Entries().size(), 2u);
    EXPECT_EQ(Read_All(staged.Temp), "new");
    ASSERT_FALSE(Commit_File(staged));
    EXPECT_EQ(Read_All(f), "new");
    EXPECT_THAT(dir.Entries(), ElementsAre("out.plt"));

    ASSERT_FALSE(Stage_File(f, "newer", staged));
    Discard_File(staged);
    EXPECT_EQ(Read_All(f), "new");
    EXPECT_THAT(dir.Entries(), ElementsAre("out.plt"));
    // Lines are written as Join_Lines_CRLF joins them.
    ASSERT_FALSE(Stage_Lines(f, {"IN;", "", std::string(300000, 'x')}, staged));
    ASSERT_FALSE(Commit_File(staged));
    EXPECT_EQ(Read_All(f), Join_Lines_CRLF({"IN;", "", std::string(300000, 'x')}));
    // Nothing staged: nothing to do either way.
    EXPECT_FALSE(Commit_File(staged));

    // A target that cannot be written is refused when staging, leaving nothing.
    EXPECT_THAT(Stage_File(dir.Path(), "x", staged).Message, HasSubstr("a folder of that name exists"));
    EXPECT_TRUE(staged.Temp.empty());
    EXPECT_THAT(dir.Entries(), ElementsAre("out.plt"));
}

}  // namespace
