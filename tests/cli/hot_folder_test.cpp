// SPDX-License-Identifier: AGPL-3.0-or-later
// The hot folder's rules on a temporary folder: a file is taken only once
// it has stopped changing, one claim wins, an abandoned claim comes back,
// a failed file gets its log, and unusable folders are refused.
#include "app/cli/hot_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class Hot_Folder_Test : public ::testing::Test {
protected:
    std::string dir;
    THot_Folders f;

    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "vantrel_hot_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        f = {dir + "/in", dir + "/out", dir + "/done", dir + "/failed"};
        for (const std::string* d : {&f.In, &f.Out, &f.Done, &f.Failed})
            fs::create_directory(*d);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& path, const std::string& text, std::ios::openmode mode = std::ios::trunc)
    {
        std::ofstream(path, std::ios::binary | mode) << text;
    }
};

TEST_F(Hot_Folder_Test, FileIsReadyOnlyOnceItStoppedChanging)
{
    THot_Folder hot(f, 1000ms, 600s);
    const auto t0 = THot_Folder::TClock::now();
    Write(f.In + "/a.pdf", "%PDF-1.4 part");
    Write(f.In + "/notes.txt", "not a document");
    Write(f.In + "/.hidden.pdf", "hidden");
    EXPECT_TRUE(hot.Ready(t0).empty());
    // Still being copied: it grows between two looks, so the wait starts over.
    Write(f.In + "/a.pdf", " more\n%%EOF\n", std::ios::app);
    EXPECT_TRUE(hot.Ready(t0 + 1500ms).empty());
    EXPECT_TRUE(hot.Ready(t0 + 2000ms).empty());
    EXPECT_EQ(hot.Ready(t0 + 2600ms), std::vector<std::string>{"a.pdf"});
}

TEST_F(Hot_Folder_Test, OnlyOneOfTwoWatchersClaimsAFile)
{
    THot_Folder one(f, 0ms, 600s), two(f, 0ms, 600s);
    Write(f.In + "/a.pdf", "%PDF");
    const auto claimed = one.Claim("a.pdf");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(*claimed, f.In + "/" + Hot_Claim_Folder + "/a.pdf");
    EXPECT_FALSE(two.Claim("a.pdf"));
    // A new file of the same name waits while the first is in hand: the
    // claim is never replaced.
    Write(f.In + "/a.pdf", "%PDF second");
    EXPECT_FALSE(two.Claim("a.pdf"));
    EXPECT_TRUE(fs::exists(f.In + "/a.pdf"));
}

TEST_F(Hot_Folder_Test, AbandonedClaimIsTakenBackAndAFreshOneIsNot)
{
    THot_Folder dead(f, 0ms, 60s), alive(f, 0ms, 60s);
    Write(f.In + "/old.pdf", "%PDF");
    Write(f.In + "/new.pdf", "%PDF");
    const auto old_claim = dead.Claim("old.pdf");
    ASSERT_TRUE(old_claim && alive.Claim("new.pdf"));
    // The dead watcher's claim was last refreshed two minutes ago.
    const timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (*old_claim + Hot_Lease_Ending).c_str(), times, 0), 0);
    EXPECT_EQ(alive.Take_Back_Abandoned(), 1);
    EXPECT_TRUE(fs::exists(f.In + "/old.pdf"));
    EXPECT_FALSE(fs::exists(f.In + "/new.pdf"));
}

TEST_F(Hot_Folder_Test, FinishMovesAndLogsAndNumbersTakenNames)
{
    THot_Folder hot(f, 0ms, 600s);
    TError error;
    for (int i = 0; i < 2; ++i) {
        Write(f.In + "/bad.pdf", "broken");
        const auto claimed = hot.Claim("bad.pdf");
        ASSERT_TRUE(claimed);
        EXPECT_FALSE(hot.Finish(*claimed, false, "cannot read\n", error).empty()) << error.Message;
    }
    for (const char* name : {"bad.pdf", "bad.pdf.log", "bad-2.pdf", "bad-2.pdf.log"})
        EXPECT_TRUE(fs::exists(f.Failed + "/" + name)) << name;
    std::ifstream log(f.Failed + "/bad.pdf.log");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "cannot read\n");

    Write(f.In + "/good.pdf", "%PDF");
    const auto claimed = hot.Claim("good.pdf");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(hot.Finish(*claimed, true, "", error), f.Done + "/good.pdf");
    EXPECT_FALSE(fs::exists(f.Done + "/good.pdf.log"));
    EXPECT_FALSE(fs::exists(*claimed));
}

TEST(Hot_Document, OnlyNamesEndingInPdfOrAi)
{
    const std::pair<const char*, bool> cases[] = {
        {"a.pdf", true},           {"A.PDF", true},          {"design.Ai", true},
        {"notes.PDF.bak", false},  {"x.pdf.crdownload", false}, {"email.aishwarya.txt", false},
        {".hidden.pdf", false},    {"pdf", false},           {"card.plt", false},
    };
    for (const auto& [name, taken] : cases)
        EXPECT_EQ(Is_Hot_Document(name), taken) << name;
}

// Sets a file's times back, as a copy that stalled that long ago would.
void Age(const std::string& path, int seconds)
{
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST_F(Hot_Folder_Test, IncompleteDocumentWaitsUntilItChangesOrWaitedOut)
{
    THot_Folder hot(f, 0ms, 600s);
    hot.Set_Incomplete_Timeout(60s);
    const auto t0 = THot_Folder::TClock::now();
    // A copy that stalled: no end-of-file marker yet.
    Write(f.In + "/stalled.pdf", "%PDF-1.4 first half");
    EXPECT_TRUE(hot.Ready(t0).empty());
    EXPECT_TRUE(hot.Ready(t0 + 10s).empty());
    // Left unchanged past the incomplete timeout: taken, to fail with its reason.
    Age(f.In + "/stalled.pdf", 120);
    EXPECT_EQ(hot.Ready(t0 + 20s), std::vector<std::string>{"stalled.pdf"});

    // Whole by its marker, but found cut off when read: put back, and left
    // alone until it changes.
    Write(f.In + "/cut.pdf", "%PDF-1.4 body\n%%EOF\n");
    EXPECT_EQ(hot.Ready(t0 + 30s), (std::vector<std::string>{"cut.pdf", "stalled.pdf"}));
    const auto claimed = hot.Claim("cut.pdf");
    ASSERT_TRUE(claimed);
    TError error;
    EXPECT_EQ(hot.Put_Back(*claimed, error), f.In + "/cut.pdf") << error.Message;
    EXPECT_FALSE(fs::exists(*claimed + Hot_Lease_Ending));
    EXPECT_EQ(hot.Ready(t0 + 40s), std::vector<std::string>{"stalled.pdf"});
    Write(f.In + "/cut.pdf", "%PDF-1.4 whole body\n%%EOF\n");
    hot.Ready(t0 + 50s);
    EXPECT_EQ(hot.Ready(t0 + 60s), (std::vector<std::string>{"cut.pdf", "stalled.pdf"}));
}

TEST_F(Hot_Folder_Test, DeadClaimOfAReDroppedNameIsTakenBackUnderAFreeName)
{
    std::vector<std::string> said;
    THot_Folder dead(f, 0ms, 60s), alive(f, 0ms, 60s);
    alive.On_Problem = [&](const std::string& line) { said.push_back(line); };
    Write(f.In + "/a.pdf", "%PDF first\n%%EOF");
    const auto old_claim = dead.Claim("a.pdf");
    ASSERT_TRUE(old_claim);
    Write(f.In + "/a.pdf", "%PDF second\n%%EOF");
    // While the old claim counts as alive the new file waits, said once.
    EXPECT_FALSE(alive.Claim("a.pdf"));
    EXPECT_FALSE(alive.Claim("a.pdf"));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("\"a.pdf\" waits"), std::string::npos) << said[0];
    Age(*old_claim + Hot_Lease_Ending, 120);
    EXPECT_EQ(alive.Take_Back_Abandoned(), 1);
    std::ifstream back(f.In + "/a-2.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), "%PDF first\n%%EOF");
    EXPECT_TRUE(alive.Claim("a.pdf"));
    EXPECT_TRUE(alive.Claim("a-2.pdf"));
    EXPECT_EQ(said.size(), 1u);
}

TEST_F(Hot_Folder_Test, ClaimKeepsTheUsersFileAndLinkTargetAsTheyWere)
{
    THot_Folder hot(f, 0ms, 600s);
    fs::create_directory(dir + "/src");
    Write(dir + "/src/real.pdf", "%PDF linked\n%%EOF");
    Write(f.In + "/own.pdf", "%PDF own\n%%EOF");
    Age(dir + "/src/real.pdf", 3600);
    Age(f.In + "/own.pdf", 3600);
    fs::create_symlink("../src/real.pdf", f.In + "/link.pdf");
    struct stat before_real {}, before_own {};
    ASSERT_EQ(::stat((dir + "/src/real.pdf").c_str(), &before_real), 0);
    ASSERT_EQ(::stat((f.In + "/own.pdf").c_str(), &before_own), 0);
    const auto link = hot.Claim("link.pdf"), own = hot.Claim("own.pdf");
    ASSERT_TRUE(link && own);
    hot.Refresh(*link);
    hot.Refresh(*own);
    struct stat after_real {}, after_own {};
    ASSERT_EQ(::stat(link->c_str(), &after_real), 0);  // through the moved link
    ASSERT_EQ(::stat(own->c_str(), &after_own), 0);
    EXPECT_EQ(after_real.st_ino, before_real.st_ino);
    EXPECT_EQ(after_real.st_mtime, before_real.st_mtime);
    EXPECT_EQ(after_own.st_mtime, before_own.st_mtime);
    TError error;
    const std::string done = hot.Finish(*link, true, "", error);
    std::ifstream in(done);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "%PDF linked\n%%EOF") << error.Message;
    EXPECT_TRUE(fs::exists(dir + "/src/real.pdf"));
}

TEST_F(Hot_Folder_Test, ANameWhoseOutputsAreTakenIsClaimedUnderAFreeOne)
{
    THot_Folder hot(f, 0ms, 600s);
    Write(f.In + "/b.pdf", "%PDF\n%%EOF");
    const auto claimed = hot.Claim("b.pdf", [](const std::string& name) { return name == "b.pdf" || name == "b-2.pdf"; });
    ASSERT_TRUE(claimed);
    EXPECT_EQ(*claimed, f.In + "/" + Hot_Claim_Folder + "/b-3.pdf");
}

struct TFolder_Case {
    const char* Name;
    void (*Spoil)(THot_Folders&);
    const char* Message_Part;
    TError_Kind Kind;
};

class Hot_Folder_Refused : public Hot_Folder_Test, public ::testing::WithParamInterface<TFolder_Case> {};

TEST_P(Hot_Folder_Refused, WithAClearMessage)
{
    EXPECT_EQ(Check_Hot_Folders(f).Message, "");
    GetParam().Spoil(f);
    const TError why = Check_Hot_Folders(f);
    EXPECT_EQ(why.Kind, GetParam().Kind);
    EXPECT_NE(why.Message.find(GetParam().Message_Part), std::string::npos) << why.Message;
    EXPECT_EQ(why.Message.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hot_Folder_Refused,
    ::testing::Values(
        TFolder_Case{"missing_input", [](THot_Folders& f) { f.In += "/nope"; }, "input folder \"",
                     TError_Kind::Not_Found},
        TFolder_Case{"unset_output", [](THot_Folders& f) { f.Out.clear(); }, "output folder is not set",
                     TError_Kind::Bad_Setting},
        TFolder_Case{"done_is_failed", [](THot_Folders& f) { f.Failed = f.Done; },
                     "the success and the failed folders are the same", TError_Kind::Bad_Setting},
        TFolder_Case{"same_by_other_spelling", [](THot_Folders& f) { f.Out = f.In + "/../in/"; },
                     "the input and the output folders are the same", TError_Kind::Bad_Setting}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Hot_Folder_Test, UnwritableFolderIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes every folder";
    fs::permissions(f.Done, fs::perms::owner_read | fs::perms::owner_exec);
    const TError why = Check_Hot_Folders(f);
    EXPECT_EQ(why.Kind, TError_Kind::Not_Writable);
    EXPECT_NE(why.Message.find("success folder \"" + f.Done + "\" cannot be written"), std::string::npos);
    fs::permissions(f.Done, fs::perms::owner_all);
}

}  // namespace
