// SPDX-License-Identifier: AGPL-3.0-or-later
// What a call must never destroy: an input overwritten by an output or a
// report, two outputs of one call that are one file, a regular file named
// as the cutter, a stale job sent in place of the one just written, and a
// report that never reached standard output reported as success.
#include "app/cli/cli_run.h"
#include "app/cli/cli_save.h"
#include "app/cli/output_clash.h"
#include "cli_parse.h"

#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& f)
{
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Output_Safety : public ::testing::Test {
protected:
    TTemp_Dir dir;
    std::ostringstream out, err;

    // One page with a red box on "KissCut".
    std::string Doc(const std::string& name)
    {
        const std::string file = dir.File(name);
        EXPECT_TRUE(Save_One_Box_Doc(file));
        return file;
    }
    int Run(const TArgs& args) { return Run_Cli(args, out, err); }
};

struct TClash_Case {
    const char* Label;
    TArgs Args;  // "@" before a name puts it in the test's folder
    const char* Said;
};

class Output_Clash_Refused : public Output_Safety, public ::testing::WithParamInterface<TClash_Case> {};

TEST_P(Output_Clash_Refused, BeforeAnythingIsReadAndNamingBoth)
{
    const std::string in = Doc("in.pdf"), other = Doc("in_plot.pdf");
    fs::create_directory(dir.File("sub"));
    ASSERT_EQ(::link(in.c_str(), dir.File("hard.pdf").c_str()), 0);
    fs::copy_file(in, dir.File("in_K_2.0mm.dst"));
    TArgs args;
    for (const std::string& a : GetParam().Args)
        args.push_back(a[0] == '@' ? dir.File(a.substr(1)) : a);
    const std::string before = Read(in), before_other = Read(other);
    EXPECT_EQ(Run(args), Cli_Bad_Usage) << err.str();
    EXPECT_NE(err.str().find(GetParam().Said), std::string::npos) << err.str();
    // One line, and no page was read.
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(Read(in), before);
    EXPECT_EQ(Read(other), before_other);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, Output_Clash_Refused,
    ::testing::Values(
        TClash_Case{"OutIsInput", {"@in.pdf", "--format", "gpgl", "--out", "@in.pdf"}, "--out \""},
        TClash_Case{"OutThroughDotDot", {"@in.pdf", "--format", "gpgl", "--out", "@sub/../in.pdf"}, "is the input"},
        TClash_Case{"OutIsAHardLink", {"@in.pdf", "--format", "gpgl", "--out", "@hard.pdf"}, "is the input"},
        TClash_Case{"ReportIsInput", {"@in.pdf", "--report-file", "@in.pdf"}, "--report-file \""},
        TClash_Case{"ReportIsOut", {"@in.pdf", "--format", "gpgl", "--out", "@x", "--report-file", "@sub/../x"},
                    "are the same file"},
        TClash_Case{"BatchOutputIsTheNextInput", {"@in.pdf", "@in_plot.pdf", "--format", "pdf"},
                    "the pdf output \""},
        TClash_Case{"StitchFileIsTheNextInput",
                    {"@in.pdf", "@in_K_2.0mm.dst", "--format", "dst", "--half-cut", "K", "--stitch", "2"},
                    "the dst output \""}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(Output_Safety, StitchNameKnownOnlyAfterReadingIsCheckedBeforeSaving)
{
    // The layer is picked from the page, so the stitch file's name is known
    // once the page is read: the run stops there, before any save.
    const std::string in = Doc("in.pdf");
    const std::string report = dir.File("in_KissCut_2.5mm.dst");
    std::ofstream(report) << "kept";
    EXPECT_EQ(Run({in, "--format", "dst", "--report-file", report}), Cli_Bad_Usage) << err.str();
    EXPECT_NE(err.str().find("are the same file"), std::string::npos) << err.str();
    EXPECT_EQ(out.str().find("Plotter Saved"), std::string::npos) << out.str();
    // The file holds what the user asked for there: the report, with the reason.
    EXPECT_NE(Read(report).find("\"exit\": 2"), std::string::npos) << Read(report);
}

TEST_F(Output_Safety, DistinctOutputsAreTaken)
{
    const std::string in = Doc("in.pdf");
    EXPECT_EQ(Output_Clash(Parse_Ok({in, "--format", "gpgl", "--report-file", dir.File("r.json")}), std::nullopt).Kind,
              TError_Kind::None);
    // plt-pen and plt-merged share a name; the second gets its format name.
    EXPECT_EQ(Output_Clash(Parse_Ok({in, "--format", "plt-pen", "--format", "plt-merged"}), std::nullopt).Kind,
              TError_Kind::None);
    EXPECT_TRUE(Same_File(dir.File("none/../a"), dir.File("a")));
    EXPECT_FALSE(Same_File(in, dir.File("in.pdf.gpgl")));
}

TEST(Cli_Save_Names, ExtensionComesFromTheFileNameOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"jobs.2024/card", "jobs.2024/card_plot.gpgl"},
        {"../card", "../card_plot.gpgl"},
        {"jobs.2024/card.pdf", "jobs.2024/card_plot.gpgl"},
        {"design.ai.pdf", "design.ai_plot.gpgl"},
        {".hidden", ".hidden_plot.gpgl"},
    };
    for (const auto& [in, name] : cases)
        EXPECT_EQ(Cli_Save_Names(Parse_Ok({in, "--format", "gpgl"}), "L").front(), name) << in;
    // Two such inputs in one folder keep their own names.
    TCli_Options o;
    std::string error;
    EXPECT_TRUE(Parse_Cli_Args({"jobs.2024/a", "jobs.2024/b", "--format", "gpgl"}, o, error)) << error;
}

TEST_F(Output_Safety, SendRefusesWhatIsNoDevice)
{
    const std::string precious = dir.File("precious.txt");
    std::ofstream(precious) << "keep me";
    const std::pair<std::string, const char*> cases[] = {
        {precious, "is not a device"},
        {dir.Path(), "is not a device"},
        {"tcp:127.0.0.1:99999", "the port must be a number from 1 to 65535"},
        {"tcp:127.0.0.1:0", "the port must be a number from 1 to 65535"},
        {"tcp:127.0.0.1:-1", "the port must be a number from 1 to 65535"},
        {"tcp:127.0.0.1:http", "the port must be a number from 1 to 65535"},
        {"tcp:127.0.0.1", "is not tcp:HOST:PORT"},
    };
    const std::string in = Doc("in.pdf");
    for (const auto& [device, said] : cases) {
        err.str("");
        EXPECT_EQ(Run({in, "--format", "gpgl", "--out", dir.File("o.gpgl"), "--send", device}), Cli_Bad_Usage)
            << device;
        EXPECT_NE(err.str().find("bad value for --send: "), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(said), std::string::npos) << err.str();
    }
    EXPECT_EQ(Read(precious), "keep me");
    EXPECT_FALSE(fs::exists(dir.File("o.gpgl")));
    // A character device, and a port in range, are taken.
    Parse_Ok({in, "--format", "gpgl", "--send", "/dev/null"});
    Parse_Ok({in, "--format", "gpgl", "--send", "tcp:127.0.0.1:65535"});
}

// A listener on 127.0.0.1 that takes one connection and reads it to its end.
class TPeer {
public:
    TPeer()
    {
        Fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        Ok_ = Fd_ >= 0 && ::bind(Fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(Fd_, 1) == 0 &&
              ::getsockname(Fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        Port_ = ntohs(a.sin_port);
        Got_ = std::async(std::launch::async, [this] { return Serve(); });
    }
    ~TPeer()
    {
        if (Got_.valid())
            Got_.wait();
        ::close(Fd_);
    }
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;
    bool Ok() const { return Ok_; }
    std::string Device() const { return "tcp:127.0.0.1:" + std::to_string(Port_); }
    // What came in, and whether anyone connected at all.
    std::pair<bool, std::string> Got() { return Got_.get(); }

private:
    std::pair<bool, std::string> Serve()
    {
        pollfd p{Fd_, POLLIN, 0};
        if (::poll(&p, 1, 4000) != 1)
            return {false, {}};
        const int c = ::accept(Fd_, nullptr, nullptr);
        std::string got;
        char buf[4096];
        for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;)
            got.append(buf, static_cast<std::size_t>(n));
        ::close(c);
        return {true, got};
    }
    int Fd_ = -1;
    bool Ok_ = false;
    int Port_ = 0;
    std::future<std::pair<bool, std::string>> Got_;
};

TEST_F(Output_Safety, TheJobJustWrittenIsSentAndAStaleOneNever)
{
    const std::string in = Doc("card.pdf");
    fs::create_directory(dir.File("out"));
    {
        // A stitch file of an earlier run, and a layer with nothing to cut now.
        const std::string stale = dir.File("out/card_Labels_2.5mm.dst");
        std::ofstream(stale) << "old job";
        TPeer peer;
        ASSERT_TRUE(peer.Ok());
        EXPECT_EQ(Run({in, "--format", "dst", "--half-cut", "Labels", "--out-dir", dir.File("out"), "--send",
                       peer.Device(), "--send-timeout", "2"}),
                  Cli_Nothing_To_Cut)
            << err.str();
        EXPECT_NE(out.str().find("- Not Sent : " + peer.Device()), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("- Sent"), std::string::npos) << out.str();
        EXPECT_FALSE(peer.Got().first);
        EXPECT_EQ(Read(stale), "old job");
    }
    {
        out.str("");
        TPeer peer;
        ASSERT_TRUE(peer.Ok());
        EXPECT_EQ(Run({in, "--format", "dst", "--out-dir", dir.File("out"), "--send", peer.Device()}), Cli_Ok)
            << err.str();
        EXPECT_EQ(peer.Got().second, Read(dir.File("out/card_KissCut_2.5mm.dst")));
        EXPECT_NE(out.str().find("- Sent : " + peer.Device()), std::string::npos) << out.str();
    }
}

TEST(Cli_Stdout, AReportThatCannotBeWrittenFailsTheRun)
{
    TTemp_Dir dir;
    TPDF_Fixture pdf;
    pdf.Add_Page(100, 100);
    ASSERT_TRUE(pdf.Save(dir.File("a.pdf")));
    for (const char* report : {"--report json", ""}) {
        const std::string cmd = std::string("'") + VANTREL_CLI_EXE + "' '" + dir.File("a.pdf") + "' " + report +
                                " --quiet >/dev/full 2>'" + dir.File("err.txt") + "'";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << cmd;
        EXPECT_EQ(WEXITSTATUS(status), Cli_Failed) << cmd;
        EXPECT_NE(Read(dir.File("err.txt")).find("vantrel-cli: cannot write to standard output"), std::string::npos)
            << Read(dir.File("err.txt"));
    }
}

}  // namespace
