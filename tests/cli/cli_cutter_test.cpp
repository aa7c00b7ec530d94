// SPDX-License-Identifier: AGPL-3.0-or-later
// The cutter options of vantrel-cli: their values, their errors, their
// help lines, and a run that cuts with overcut and sends the job.
#include "app/cli/cli_options.h"
#include "cli_parse.h"
#include "app/cli/cli_run.h"

#include "support/pdf_fixture.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <poll.h>
#include <csignal>
#include <thread>
#include <sstream>
#include <unistd.h>

namespace {

TEST(Cli_Cutter_Options, OffByDefault)
{
    const TCutter_Options c = Parse_Ok({"a.pdf"}).Cutter;
    EXPECT_EQ(c.Overcut_Mm, 0);
    EXPECT_EQ(c.Blade_Offset_Mm, 0);
    EXPECT_EQ(c.Blade_Angle, 30);
    EXPECT_FALSE(c.Nearest_Pen);
    EXPECT_EQ(c.Pen_Color, Default_Pen_Colors());
    EXPECT_EQ(c.Send_Device, "");
}

TEST(Cli_Cutter_Options, EveryValue)
{
    const TCutter_Options c =
        Parse_Ok({"a.pdf", "--overcut", "1.5", "--blade-offset=0.25", "--blade-angle", "45", "--pen", "2=#FF0000",
                  "--pen=8=#0080ff", "--nearest-pen", "--format", "gpgl", "--send", "/dev/ttyUSB0", "--baud", "19200",
                  "--serial", "7e2", "--flow", "xonxoff", "--send-timeout", "5"})
            .Cutter;
    EXPECT_FLOAT_EQ(c.Overcut_Mm, 1.5f);
    EXPECT_FLOAT_EQ(c.Blade_Offset_Mm, 0.25f);
    EXPECT_FLOAT_EQ(c.Blade_Angle, 45);
    EXPECT_EQ(c.Pen_Color[1], 0x0000FFu);  // red in the low byte
    EXPECT_EQ(c.Pen_Color[7], 0xFF8000u);
    EXPECT_EQ(c.Pen_Color[0], Default_Pen_Colors()[0]);
    EXPECT_TRUE(c.Nearest_Pen);
    EXPECT_EQ(c.Send_Device, "/dev/ttyUSB0");
    EXPECT_EQ(c.Serial.Baud, 19200);
    EXPECT_EQ(c.Serial.Data_Bits, 7);
    EXPECT_EQ(c.Serial.Parity, 'E');
    EXPECT_EQ(c.Serial.Stop_Bits, 2);
    EXPECT_EQ(c.Serial.Flow, fcXon_Xoff);
    EXPECT_EQ(c.Send_Timeout_S, 5);
}

TEST(Cli_Cutter_Options, BadValuesSayWhatIsExpected)
{
    const std::pair<TArgs, const char*> cases[] = {
        {{"a.pdf", "--overcut", "-1"}, "bad value for --overcut"},
        {{"a.pdf", "--overcut", "101"}, "bad value for --overcut"},
        {{"a.pdf", "--blade-offset", "x"}, "bad value for --blade-offset"},
        {{"a.pdf", "--blade-angle", "190"}, "bad value for --blade-angle"},
        {{"a.pdf", "--pen", "9=#000000"}, "N=#RRGGBB"},
        {{"a.pdf", "--pen", "1=#00000"}, "N=#RRGGBB"},
        {{"a.pdf", "--pen", "1=#GG0000"}, "N=#RRGGBB"},
        {{"a.pdf", "--nearest-pen=1"}, "takes no value"},
        {{"a.pdf", "--baud", "12"}, "bad value for --baud"},
        {{"a.pdf", "--serial", "8X1"}, "bad value for --serial"},
        {{"a.pdf", "--flow", "hw"}, "bad value for --flow"},
        {{"a.pdf", "--send", "/dev/lp0"}, "--send needs exactly one --format"},
        {{"a.pdf", "--send", "/dev/lp0", "--format", "all"}, "--send needs exactly one --format"},
        {{"a.pdf", "--send"}, "--send needs"},
    };
    for (const auto& [args, part] : cases) {
        TCli_Options o;
        std::string err;
        EXPECT_FALSE(Parse_Cli_Args(args, o, err)) << args[1];
        EXPECT_NE(err.find(part), std::string::npos) << err;
    }
}

TEST(Cli_Cutter_Options, UsageNamesEveryOption)
{
    const std::string usage = Cli_Usage();
    for (const char* name : {"--overcut", "--blade-offset", "--blade-angle", "--pen", "--nearest-pen", "--send",
                             "--baud", "--serial", "--flow", "--send-timeout", "tcp:HOST:PORT"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

class Cli_Cutter_Run : public ::testing::Test {
protected:
    TTemp_Dir dir;
    std::ostringstream out, err;

    // One page with a closed red box on "KissCut".
    std::string Make_Doc()
    {
        const std::string file = dir.File("doc.pdf");
        EXPECT_TRUE(Save_One_Box_Doc(file));
        return file;
    }
    int Run(TArgs args) { return Run_Cli(args, out, err); }
    static std::string Read(const std::string& f)
    {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Cli_Cutter_Run, OvercutIsWrittenAndReported)
{
    const std::string doc = Make_Doc(), plain = dir.File("plain.gpgl"), cut = dir.File("cut.gpgl");
    ASSERT_EQ(Run({doc, "--format", "gpgl", "--out", plain}), Cli_Ok) << err.str();
    EXPECT_EQ(out.str().find("Cutter"), std::string::npos);
    ASSERT_EQ(Run({doc, "--format", "gpgl", "--out", cut, "--overcut", "1"}), Cli_Ok) << err.str();
    EXPECT_NE(out.str().find("  Cutter : Overcut 1.000mm"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  Cut Length : "), std::string::npos) << out.str();
    // One more cut line: the overcut along the first side.
    const std::string a = Read(plain), b = Read(cut);
    EXPECT_EQ(std::count(b.begin(), b.end(), '\n'), std::count(a.begin(), a.end(), '\n') + 1);
}

TEST_F(Cli_Cutter_Run, MissingDeviceFailsWithStatusOne)
{
    const std::string doc = Make_Doc();
    EXPECT_EQ(Run({doc, "--format", "gpgl", "--out", dir.File("x.gpgl"), "--send", dir.File("no/such/tty")}),
              Cli_Failed);
    EXPECT_NE(err.str().find("vantrel-cli: cannot send the job: cannot open"), std::string::npos) << err.str();
}

TEST_F(Cli_Cutter_Run, SentBytesAreTheSavedFile)
{
    TPty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    const int master = pty.Master();
    const std::string tty = pty.Device();
    const std::string doc = Make_Doc(), file = dir.File("job.gpgl");
    auto status = std::async(std::launch::async, [&] {
        return Run({doc, "--format", "gpgl", "--out", file, "--send", tty, "--baud", "115200"});
    });
    std::string got;
    char buf[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 3000) != 1)
            break;
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, static_cast<size_t>(n));
        if (status.wait_for(std::chrono::seconds(0)) == std::future_status::ready && got.size() >= Read(file).size())
            break;
    }
    EXPECT_EQ(status.get(), Cli_Ok) << err.str();
    EXPECT_EQ(got, Read(file));
    EXPECT_NE(out.str().find("(100%)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("- Sent : " + tty), std::string::npos) << out.str();
}

TEST_F(Cli_Cutter_Run, CtrlCStopsTheSendCleanly)
{
    TPty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    const std::string tty = pty.Device();
    // The cutter has said XOFF: the send waits, as for a full buffer.
    ASSERT_TRUE(pty.Raw_Xon_Xoff());
    ASSERT_TRUE(pty.Cutter_Says(0x13));
    const std::string doc = Make_Doc();
    auto status = std::async(std::launch::async, [&] {
        return Run({doc, "--format", "gpgl", "--out", dir.File("job.gpgl"), "--send", tty, "--flow", "xonxoff",
                    "--send-timeout", "20"});
    });
    // Ctrl-C once the send has taken it over, and not before: the default
    // action would end the test program.
    bool armed = false;
    for (int i = 0; i < 500 && !armed; ++i) {
        struct sigaction now {};
        sigaction(SIGINT, nullptr, &now);
        armed = now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
        if (!armed)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(armed);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(::getpid(), SIGINT);
    ASSERT_EQ(status.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(status.get(), Cli_Failed);
    EXPECT_NE(err.str().find("cannot send the job: sending stopped after"), std::string::npos) << err.str();
    // The program's own handling is back afterwards.
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

}  // namespace

#include <nlohmann/json.hpp>

namespace {

TEST_F(Cli_Cutter_Run, ReportHoldsTheCutterSettings)
{
    const std::string doc = Make_Doc();
    ASSERT_EQ(Run({doc, "--format", "gpgl", "--out", dir.File("r.gpgl"), "--overcut", "1.5", "--pen", "3=#FF0000",
                   "--nearest-pen", "--report", "json", "--quiet"}),
              Cli_Ok)
        << err.str();
    const auto report = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << out.str();
    const auto& cutter = report["files"][0]["settings"]["cutter"];
    EXPECT_DOUBLE_EQ(cutter["overcut_mm"].get<double>(), 1.5);
    EXPECT_EQ(cutter["blade_offset_mm"].get<double>(), 0);
    EXPECT_EQ(cutter["pens"][2], "#FF0000");
    EXPECT_EQ(cutter["nearest_pen"], true);
    EXPECT_TRUE(cutter["send"].is_null());
    // The log lines, on standard error with the report on standard output.
    EXPECT_NE(err.str().find("  Cutter : Overcut 1.500mm"), std::string::npos) << err.str();
}

TEST(Cli_Cutter_Options, SendTakesOneFile)
{
    TCli_Options o;
    std::string err;
    EXPECT_FALSE(Parse_Cli_Args({"a.pdf", "b.pdf", "--format", "gpgl", "--out-dir", "o", "--send", "/dev/lp0"}, o, err));
    EXPECT_NE(err.find("--send takes one file"), std::string::npos) << err;
    // The cutter options reach a batch's workers, the device does not matter there.
    ASSERT_TRUE(Parse_Cli_Args({"a.pdf", "b.pdf", "--overcut=1", "--nearest-pen"}, o, err)) << err;
    EXPECT_NE(std::find(o.File_Args.begin(), o.File_Args.end(), "--overcut=1"), o.File_Args.end());
    EXPECT_NE(std::find(o.File_Args.begin(), o.File_Args.end(), "--nearest-pen"), o.File_Args.end());
}

}  // namespace
