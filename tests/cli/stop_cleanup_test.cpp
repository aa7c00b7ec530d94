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

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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

TEST(Temp_Files, ALiveFolderIsEmptiedAndRemovedByAStop)
{
    TTemp_Dir dir;
    const std::string folder = dir.File("reports");
    fs::create_directory(folder);
    for (const char* name : {"1.json", ".2.json.tmp1_0"})
        std::ofstream(folder + "/" + name) << "{}";
    int slot = Live_Folder_Add(folder);
    ASSERT_GE(slot, 0);
    Remove_Live_Temps();
    EXPECT_FALSE(fs::exists(folder));
    Live_Folder_Drop(slot);
    // Forgotten: a stop leaves it alone.
    fs::create_directory(folder);
    Remove_Live_Temps();
    EXPECT_TRUE(fs::exists(folder));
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

// The built program run in the background with TMPDIR of its own, to be
// stopped while it works.
class Cli_Stops : public ::testing::Test {
protected:
    TTemp_Dir dir;
    std::string tmp = dir.File("tmp"), out = dir.File("out"), err_file = dir.File("err.txt");

    void SetUp() override
    {
        fs::create_directory(tmp);
        fs::create_directory(out);
    }

    // Enough work that a stop lands in the middle of it: many small curved
    // shapes, every format.
    std::string Big_Doc(const std::string& name)
    {
        TPDF_Fixture pdf;
        const int cut = pdf.Add_Layer("KissCut");
        TFix_Content c;
        c.Layer(cut).Stroke_Rgb(1, 0, 0);
        for (int i = 0; i < 6000; ++i)
            c.Circle(10 + (i % 100) * 5.8f, 10 + (i / 100) * 5.8f, 2.5f);
        c.Stroke().End();
        pdf.Add_Page(600, 400).Contents.push_back(c.Str());
        EXPECT_TRUE(pdf.Save(dir.File(name)));
        return dir.File(name);
    }

    pid_t Start(std::vector<std::string> args)
    {
        args.insert(args.begin(), VANTREL_CLI_EXE);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string tmpdir = "TMPDIR=" + tmp;
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 2);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::putenv(const_cast<char*>(tmpdir.c_str()));
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }

    // A batch of big documents of these names, two at a time, every format.
    pid_t Start_Batch(std::initializer_list<const char*> names, std::vector<std::string> extra)
    {
        std::vector<std::string> args;
        for (const char* name : names)
            args.push_back(Big_Doc(name));
        for (const char* a : {"--format", "all", "--jobs", "2", "--out-dir"})
            args.push_back(a);
        args.push_back(out);
        args.insert(args.end(), extra.begin(), extra.end());
        return Start(args);
    }

    static bool Has_Temp(const std::string& folder)
    {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (Is_Temp_Name(it->path().filename().string()))
                return true;
        return false;
    }

    // Waits (at most 60 s) until pred holds.
    template <class Pred>
    static bool Wait_For(Pred pred)
    {
        const auto give_up = std::chrono::steady_clock::now() + 60s;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > give_up)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // The processes still running whose command line names this test's
    // folder: the workers of a batch that was stopped.
    std::vector<pid_t> Own_Processes() const
    {
        std::vector<pid_t> found;
        std::error_code ec;
        for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::string cmd = Read(it->path().string() + "/cmdline");
            std::string stat = Read(it->path().string() + "/stat");
            const bool zombie = stat.find(") Z ") != std::string::npos;
            if (!zombie && cmd.find(dir.Path()) != std::string::npos)
                found.push_back(std::stoi(name));
        }
        return found;
    }
};

TEST_F(Cli_Stops, ASignalDuringASaveLeavesNoTemporary)
{
    const std::string doc = Big_Doc("card.pdf");
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        fs::remove_all(out);
        fs::create_directory(out);
        const pid_t pid = Start({doc, "--format", "all", "--out-dir", out});
        ASSERT_GT(pid, 0);
        // Stopped while a temporary is being written (or, on a very fast
        // machine, just after the run ended: then it must be whole).
        int status = 0;
        ASSERT_TRUE(Wait_For([&] { return Has_Temp(out) || ::waitpid(pid, &status, WNOHANG) == pid; }));
        if (::kill(pid, sig) == 0)
            ::waitpid(pid, &status, 0);
        EXPECT_FALSE(Has_Temp(out));
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), sig);
            EXPECT_NE(Read(err_file).find("stopped by a signal"), std::string::npos) << Read(err_file);
        } else {
            EXPECT_EQ(WEXITSTATUS(status), Cli_Ok) << Read(err_file);
        }
    }
}

TEST_F(Cli_Stops, ASecondInterruptEndsABatchWithItsWorkersAndTheirFiles)
{
    const pid_t pid = Start_Batch({"a.pdf", "b.pdf", "c.pdf", "d.pdf"}, {"--report", "json"});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(Wait_For([&] { return Has_Temp(out) || ::waitpid(pid, &status, WNOHANG) == pid; }));
    if (::kill(pid, SIGINT) == 0) {
        std::this_thread::sleep_for(20ms);
        ::kill(pid, SIGINT);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != Cli_Ok || fs::is_empty(tmp)) << status;
    // The workers end with their batch and take their temporaries along.
    EXPECT_TRUE(Wait_For([&] { return Own_Processes().empty(); }));
    EXPECT_FALSE(Has_Temp(out));
    EXPECT_TRUE(fs::is_empty(tmp)) << "the batch's report folder is left";
}

TEST_F(Cli_Stops, ABatchKilledOutrightIsClearedUpAfter)
{
    const pid_t pid = Start_Batch({"a.pdf", "b.pdf", "c.pdf"}, {});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(Wait_For([&] { return Has_Temp(out) || ::waitpid(pid, &status, WNOHANG) == pid; }));
    if (::kill(pid, SIGKILL) == 0)
        ::waitpid(pid, &status, 0);
    EXPECT_TRUE(Wait_For([&] { return Own_Processes().empty(); }));
    EXPECT_FALSE(Has_Temp(out));
    // Its report folder cannot go with it; the next batch removes it.
    const std::string one = dir.File("one.pdf"), two = dir.File("two.pdf");
    ASSERT_TRUE(Save_One_Box_Doc(one) && Save_One_Box_Doc(two));
    const pid_t next = Start({one, two, "--format", "gpgl", "--out-dir", dir.File("out2")});
    ::waitpid(next, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == Cli_Ok) << Read(err_file);
    EXPECT_TRUE(fs::is_empty(tmp));
}

}  // namespace
