// SPDX-License-Identifier: AGPL-3.0-or-later
// Several files in one call and the hot folder, end to end with the built
// vantrel-cli as the worker: messages kept per file, the exit status and
// summary, a stop that leaves every file untouched or fully done, a file
// copied in slowly read only once complete, a broken file failed with its
// log, and the report checked against docs/report.schema.json.
#include "app/cli/batch_run.h"
#include "app/cli/cli_run.h"
#include "app/cli/job_set.h"
#include "app/cli/stop_signal.h"
#include "json_schema_check.h"
#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

std::string Read_All(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<unsigned char> Card_Bytes()
{
    TPDF_Fixture pdf;
    const int marks = pdf.Add_Layer("blackmark");
    const int cut = pdf.Add_Layer("Labels");
    TFix_Page& p = pdf.Add_Page(200, 100);
    TFix_Content c;
    c.Layer(marks).Fill_Rgb(0, 0, 0);
    for (auto [x, y] : {std::pair{5, 5}, {180, 5}, {5, 80}, {180, 80}})
        c.Rect(x, y, 15, 15).Fill();
    c.End().Layer(cut).Stroke_Rgb(1, 0, 0).Rect(40, 30, 20, 20).Stroke().Rect(90, 30, 20, 20).Stroke().End();
    p.Contents.push_back(c.Str());
    return pdf.Bytes();
}

class Batch_Test : public ::testing::Test {
protected:
    std::string dir;
    std::ostringstream out, err;

    void SetUp() override
    {
        Set_Worker_Executable(VANTREL_CLI_EXE);
        std::string tmpl = (fs::temp_directory_path() / "vantrel_batch_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Doc(const std::string& name)
    {
        const auto bytes = Card_Bytes();
        std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
        return dir + "/" + name;
    }
    std::string Broken(const std::string& name)
    {
        std::ofstream(dir + "/" + name) << "%PDF-1.4\nnot a document\n";
        return dir + "/" + name;
    }
    int Run(std::vector<std::string> args) { return Run_Cli(args, out, err); }
};

TEST_F(Batch_Test, EachFilesMessagesStayTogetherAndOneFailureFailsTheCall)
{
    const std::vector<std::string> files{Doc("a.pdf"), Broken("b.pdf"), Doc("c.pdf")};
    EXPECT_EQ(Run({files[0], files[1], files[2], "--jobs", "3", "--format", "gpgl", "--out-dir", dir + "/out"}),
              Cli_Failed);
    const std::string o = out.str();
    for (const std::string& f : files) {
        // The block of a file runs from its header to the next one, and holds
        // that file's result and no other's.
        const auto start = o.find("==> " + f + " <==\n");
        ASSERT_NE(start, std::string::npos) << o;
        const std::string block = o.substr(start, o.find("==> ", start + 1) - start);
        if (f != files[1])
            EXPECT_NE(block.find("- Plotter Saved :" + dir + "/out/" + fs::path(f).stem().string()), std::string::npos)
                << block;
        else
            EXPECT_NE(block.find("vantrel-cli: cannot read \"" + f + "\""), std::string::npos) << block;
    }
    EXPECT_NE(o.find("vantrel-cli: 3 files: 2 converted, 1 failed\n"), std::string::npos) << o;

    out.str("");
    EXPECT_EQ(Run({files[0], files[2], "--jobs=2"}), Cli_Ok) << out.str();
    EXPECT_NE(out.str().find("vantrel-cli: 2 files: 2 converted, 0 failed\n"), std::string::npos);
}

// Customers' pages in a batch: each worker reads the spot colours by the
// table the call gave, as a run of one file does.
TEST_F(Batch_Test, SpotColourPagesWithTheCallsNameTable)
{
    TPDF_Fixture pdf;
    pdf.Color_Spaces = "/CS2 [/Separation /Die#20Line /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
                       "/C1 [0 1 0 0] /N 1 >>]";
    TFix_Content c;
    c.Fill_Rgb(0, 0, 1).Rect(40, 30, 20, 20).Fill();
    c.Raw("/CS2 CS 1 SCN").Rect(35, 25, 30, 30).Stroke().Rect(100, 25, 30, 30).Stroke();
    pdf.Add_Page(200, 100).Contents.push_back(c.Str());
    std::vector<std::string> args{"--jobs", "2", "--spot-names", "half=MyCut,DieLine", "--report", "json"};
    for (const char* name : {"a.pdf", "b.pdf"}) {
        args.push_back(dir + "/" + name);
        ASSERT_TRUE(pdf.Save(args.back()));
    }
    ASSERT_EQ(Run(args), Cli_Ok) << err.str();
    const json report = json::parse(out.str(), nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << out.str();
    ASSERT_EQ(report["files"].size(), 2u);
    for (const json& f : report["files"]) {
        EXPECT_EQ(f["page"]["half_cut"]["source"], json({{"kind", "spot"}, {"name", "Die Line"}})) << f.dump(2);
        EXPECT_EQ(f["page"]["half_cut"]["objects"], 2);
        // "Dieline" is a through cut by the table too: not cut twice.
        EXPECT_EQ(f["page"]["full_cut"]["objects"], 0) << f.dump(2);
        EXPECT_EQ(f["settings"]["spot_names"]["half"], json({"MyCut", "DieLine"}));
    }
}

TEST_F(Batch_Test, StopMidBatchLeavesEachFileUntouchedOrFullyDone)
{
    std::vector<std::string> args{"--jobs", "1", "--format", "pdf", "--format", "gpgl", "--out-dir", dir + "/out"};
    for (int i = 0; i < 8; ++i)
        args.push_back(Doc("f" + std::to_string(i) + ".pdf"));
    // A full run of one file gives the bytes every finished file must have.
    ASSERT_EQ(Run({args[8], "--format", "gpgl", "--out-dir", dir + "/ref"}), Cli_Ok);
    const std::string gpgl_ref = Read_All(fs::directory_iterator(dir + "/ref")->path().string());

    std::atomic<bool> over{false};
    std::thread stopper([&] {
        while (!over && !fs::exists(dir + "/out"))
            std::this_thread::sleep_for(5ms);
        Request_Stop();
    });
    out.str("");
    const int rc = Run(args);
    over = true;
    stopper.join();
    EXPECT_EQ(rc, Cli_Failed);
    EXPECT_NE(out.str().find("not started (stopped)"), std::string::npos) << out.str();
    int finished = 0;
    for (const auto& e : fs::directory_iterator(dir + "/out")) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "half-written: " << name;
        if (e.path().extension() == ".gpgl") {
            ++finished;
            EXPECT_EQ(Read_All(e.path().string()), gpgl_ref) << name;
        }
    }
    EXPECT_GE(finished, 1);
    EXPECT_LT(finished, 8);
}

TEST_F(Batch_Test, ReportOfABatchFitsTheSchema)
{
    const json schema = json::parse(Read_All(std::string(VANTREL_SOURCE_DIR) + "/docs/report.schema.json"));
    const std::string a = Doc("a.pdf"), b = Broken("b.pdf");
    for (const std::vector<std::string>& files : {std::vector<std::string>{a}, std::vector<std::string>{a, b}}) {
        out.str("");
        err.str("");
        std::vector<std::string> args = files;
        for (const char* o : {"--report", "json", "--format", "gpgl", "--format", "pdf", "--out-dir"})
            args.push_back(o);
        args.push_back(dir + "/out");
        Run(args);
        const json doc = json::parse(out.str());
        EXPECT_EQ(Schema_Problems(schema, doc), std::vector<std::string>{}) << doc.dump(2);
        ASSERT_EQ(doc["files"].size(), files.size());
        const json& first = doc["files"][0];
        EXPECT_EQ(first["input"], a);
        EXPECT_EQ(first["page"]["half_cut"]["layer"], "Labels");
        EXPECT_EQ(first["page"]["half_cut"]["objects"], 2);
        EXPECT_TRUE(first["page"]["registration"]["found"]);
        ASSERT_EQ(first["outputs"].size(), 2u);
        for (const json& o : first["outputs"])
            EXPECT_EQ(o["bytes"], fs::file_size(o["path"].get<std::string>()));
        // The messages went to standard error.
        EXPECT_NE(err.str().find("Half Cut : Labels"), std::string::npos);
    }
    const json doc = json::parse(out.str());
    EXPECT_FALSE(doc["files"][1]["converted"]);
    EXPECT_FALSE(doc["files"][1]["errors"].empty());
    EXPECT_EQ(doc["summary"]["failed"], 1);
}

// The hot folder run on its own thread until a condition holds, then
// stopped as SIGINT would.
class Watch_Test : public Batch_Test {
protected:
    std::string in, done, failed;
    void SetUp() override
    {
        Batch_Test::SetUp();
        in = dir + "/in";
        done = dir + "/done";
        failed = dir + "/failed";
        fs::create_directory(in);
    }
    int Watch_Until(const std::function<bool()>& finished, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--watch", in,   "--out-dir", dir + "/out", "--format", "gpgl", "--done",
                                      done,      "--failed", failed, "--settle", "0.5", "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::atomic<bool> over{false};
        std::thread stopper([&] {
            const auto give_up = std::chrono::steady_clock::now() + 60s;
            while (!over && !finished() && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(20ms);
            Request_Stop();
        });
        const int rc = Run(args);
        over = true;
        stopper.join();
        return rc;
    }
};

TEST_F(Watch_Test, FileCopiedInSlowlyIsReadOnlyOnceComplete)
{
    const auto bytes = Card_Bytes();
    std::thread copier([&] {
        std::ofstream f(in + "/slow.pdf", std::ios::binary);
        // Pauses shorter than the settle time, as a slow network copy.
        for (std::size_t at = 0; at < bytes.size(); at += bytes.size() / 6 + 1) {
            f.write(reinterpret_cast<const char*>(bytes.data() + at),
                    static_cast<std::streamsize>(std::min(bytes.size() - at, bytes.size() / 6 + 1)));
            f.flush();
            std::this_thread::sleep_for(200ms);
        }
    });
    Broken("broken.pdf");
    fs::rename(dir + "/broken.pdf", in + "/broken.pdf");
    // Settle well above the copier's pauses, so a busy machine cannot make
    // a pause look like the end of the copy.
    const int rc = Watch_Until([&] { return fs::exists(done + "/slow.pdf") && fs::exists(failed + "/broken.pdf"); },
                               {"--settle", "1.5", "--incomplete-timeout", "1"});
    copier.join();
    EXPECT_EQ(rc, Cli_Ok) << err.str();
    EXPECT_TRUE(fs::exists(done + "/slow.pdf")) << out.str();
    EXPECT_FALSE(fs::exists(failed + "/slow.pdf.log")) << Read_All(failed + "/slow.pdf.log");
    EXPECT_EQ(Read_All(done + "/slow.pdf").size(), bytes.size());
    EXPECT_TRUE(fs::exists(dir + "/out/slow_plot.gpgl")) << out.str();
    EXPECT_NE(Read_All(failed + "/broken.pdf.log").find("cannot read"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(in + "/.vantrel-claims"));
    EXPECT_NE(out.str().find("Hot folder: 1 done, 1 failed, stopped"), std::string::npos) << out.str();
}

TEST_F(Watch_Test, StopLeavesEveryFileUntouchedOrFullyDone)
{
    for (int i = 0; i < 6; ++i) {
        Doc("f" + std::to_string(i) + ".pdf");
        fs::rename(dir + "/f" + std::to_string(i) + ".pdf", in + "/f" + std::to_string(i) + ".pdf");
    }
    Watch_Until([&] { return fs::exists(done) && !fs::is_empty(done); }, {"--jobs", "1"});
    int moved = 0;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "f" + std::to_string(i) + ".pdf";
        const bool in_done = fs::exists(done + "/" + name);
        EXPECT_NE(in_done, fs::exists(in + "/" + name)) << name;
        moved += in_done;
    }
    EXPECT_GE(moved, 1);
    EXPECT_TRUE(fs::is_empty(in + "/.vantrel-claims"));
    EXPECT_TRUE(fs::is_empty(failed));
}

// Two watcher processes on one folder, stopped by SIGTERM: every file is
// converted by exactly one of them.
TEST_F(Watch_Test, TwoWatchersNeverConvertAFileTwice)
{
    constexpr int files = 12;
    for (int i = 0; i < files; ++i) {
        const std::string name = "f" + std::to_string(i) + ".pdf";
        Doc(name);
        fs::rename(dir + "/" + name, in + "/" + name);
    }
    // Everything the child needs is made before the fork: it only opens,
    // redirects and runs the program.
    const std::string out_dir = dir + "/out";
    const std::string logs_of[2] = {dir + "/watcher0.log", dir + "/watcher1.log"};
    pid_t pids[2];
    for (int w = 0; w < 2; ++w) {
        pids[w] = ::fork();
        ASSERT_GE(pids[w], 0);
        if (pids[w] == 0) {
            const int fd = ::open(logs_of[w].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl(VANTREL_CLI_EXE, VANTREL_CLI_EXE, "--watch", in.c_str(), "--out-dir", out_dir.c_str(), "--format",
                    "gpgl", "--done", done.c_str(), "--failed", failed.c_str(), "--settle", "0.2", "--jobs", "1",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    auto count_done = [&] {
        int n = 0;
        std::error_code ec;
        for (fs::directory_iterator it(done, ec), end; !ec && it != end; it.increment(ec))
            ++n;
        return n;
    };
    while (count_done() < files && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(50ms);
    for (pid_t pid : pids)
        ::kill(pid, SIGTERM);
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string logs = Read_All(logs_of[0]) + Read_All(logs_of[1]);
    EXPECT_EQ(count_done(), files) << logs;
    for (int i = 0; i < files; ++i) {
        const std::string header = "==> f" + std::to_string(i) + ".pdf <==";
        const auto first = logs.find(header);
        EXPECT_NE(first, std::string::npos) << header;
        EXPECT_EQ(logs.find(header, first + 1), std::string::npos) << "converted twice: " << header;
    }
    EXPECT_TRUE(fs::is_empty(failed));
}

TEST_F(Watch_Test, UnusableFoldersAreRefused)
{
    EXPECT_EQ(Run({"--watch", dir + "/none", "--out-dir", dir + "/out", "--format", "gpgl"}), Cli_Failed);
    EXPECT_NE(err.str().find("input folder \"" + dir + "/none\" does not exist"), std::string::npos) << err.str();
    err.str("");
    EXPECT_EQ(Run({"--watch", in, "--out-dir", in, "--format", "gpgl"}), Cli_Failed);
    EXPECT_NE(err.str().find("are the same"), std::string::npos) << err.str();
}

}  // namespace
