// SPDX-License-Identifier: AGPL-3.0-or-later
// Sending a job: a pseudo-terminal as the serial port, a listener on the
// loopback address as the network cutter, and devices that cannot be used.
// Every wait is bounded; the network is 127.0.0.1 only.
#include "output/job_send.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <random>

namespace {

std::vector<unsigned char> Job_Bytes(std::size_t n)
{
    std::mt19937 rng(19);
    std::vector<unsigned char> b(n);
    for (auto& c : b)
        c = static_cast<unsigned char>(rng());
    return b;
}

// Reads from fd until want bytes came or nothing came for idle_ms.
std::vector<unsigned char> Read_Until(int fd, std::size_t want, int idle_ms)
{
    std::vector<unsigned char> got;
    unsigned char buf[4096];
    while (got.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, idle_ms) != 1)
            break;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

// The job goes to a pseudo-terminal as to the cutter's serial port.
class PtySend : public ::testing::Test {
protected:
    TPty_Pair Pty;
    int Master = -1;
    TCutter_Options Opt;

    void SetUp() override
    {
        ASSERT_TRUE(Pty.Ok());
        Master = Pty.Master();
        Opt.Send_Device = Pty.Device();
        Opt.Send_Timeout_S = 2;
    }
    // XON/XOFF in force on the slave before the cutter's first XOFF.
    void Xon_Xoff_Now()
    {
        Opt.Serial.Flow = fcXon_Xoff;
        ASSERT_TRUE(Pty.Raw_Xon_Xoff());
    }
    void Cutter_Says(unsigned char c) { ASSERT_TRUE(Pty.Cutter_Says(c)); }
};

TEST_F(PtySend, BytesArriveUnchanged)
{
    // Bytes a terminal would translate (LF, CR, XOFF) pass through as they are.
    auto job = Job_Bytes(100000);
    auto sent = std::async(std::launch::async, [&] { return Send_Job(job, Opt); });
    auto got = Read_Until(Master, job.size(), 3000);
    EXPECT_EQ(sent.get().Message, "");
    EXPECT_EQ(got, job);
}

TEST_F(PtySend, XoffPausesUntilXon)
{
    Xon_Xoff_Now();
    Cutter_Says(0x13);
    const auto job = Job_Bytes(20000);
    auto sent = std::async(std::launch::async, [&] { return Send_Job(job, Opt); });
    EXPECT_TRUE(Read_Until(Master, job.size(), 500).empty());
    Cutter_Says(0x11);
    auto got = Read_Until(Master, job.size(), 3000);
    EXPECT_EQ(sent.get().Message, "");
    EXPECT_EQ(got, job);
}

TEST_F(PtySend, XoffHeldTimesOut)
{
    Xon_Xoff_Now();
    Cutter_Says(0x13);
    Opt.Send_Timeout_S = 1;
    const std::string error = Send_Job(Job_Bytes(5000), Opt).Message;
    EXPECT_NE(error.find("took no data for 1 s"), std::string::npos) << error;
}

TEST_F(PtySend, StopRequestEndsTheSend)
{
    std::atomic<bool> stop{true};
    const std::string error = Send_Job(Job_Bytes(5000), Opt, nullptr, &stop).Message;
    EXPECT_NE(error.find("sending stopped after 0 of 5000 bytes"), std::string::npos) << error;
}

TEST_F(PtySend, ProgressCountsUpToTheTotal)
{
    const auto job = Job_Bytes(10000);
    std::size_t last = 0, calls = 0;
    auto sent = std::async(std::launch::async, [&] {
        return Send_Job(job, Opt, [&](std::size_t s, std::size_t total) {
            EXPECT_EQ(total, job.size());
            EXPECT_GT(s, last);
            last = s;
            ++calls;
        });
    });
    Read_Until(Master, job.size(), 3000);
    EXPECT_EQ(sent.get().Message, "");
    EXPECT_EQ(last, job.size());
    EXPECT_GE(calls, 2u);
}

// A listener on 127.0.0.1 and a free port.
class TcpSend : public ::testing::Test {
protected:
    int Listener = -1;
    TCutter_Options Opt;

    void SetUp() override
    {
        Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(Listener, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(Listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::listen(Listener, 1), 0);
        socklen_t len = sizeof a;
        ASSERT_EQ(::getsockname(Listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
        Opt.Send_Device = "tcp:127.0.0.1:" + std::to_string(ntohs(a.sin_port));
        Opt.Send_Timeout_S = 2;
    }
    void TearDown() override
    {
        if (Listener >= 0)
            ::close(Listener);
    }
    int Accept()
    {
        pollfd p{Listener, POLLIN, 0};
        return ::poll(&p, 1, 3000) == 1 ? ::accept(Listener, nullptr, nullptr) : -1;
    }
};

TEST_F(TcpSend, BytesArriveUnchanged)
{
    const auto job = Job_Bytes(300000);
    auto sent = std::async(std::launch::async, [&] { return Send_Job(job, Opt); });
    const int c = Accept();
    ASSERT_GE(c, 0);
    auto got = Read_Until(c, job.size() + 1, 3000);  // to the end of the stream
    ::close(c);
    EXPECT_EQ(sent.get().Message, "");
    EXPECT_EQ(got, job);
}

TEST_F(TcpSend, ListenerThatStopsReadingTimesOut)
{
    Opt.Send_Timeout_S = 1;
    // More than the loopback buffers of both ends hold.
    const auto job = Job_Bytes(64u << 20);
    auto sent = std::async(std::launch::async, [&] { return Send_Job(job, Opt); });
    const int c = Accept();
    ASSERT_GE(c, 0);
    const std::string error = sent.get().Message;
    ::close(c);
    EXPECT_NE(error.find("took no data for 1 s"), std::string::npos) << error;
}

// How a network cutter ends the connection after reading part or all of
// the job. A send counts only when every byte was taken and the peer closed
// its end cleanly.
enum class TPeer_End { Close_After_All, Reset, Close_Early, Stay_Open };

struct TPeer_Case {
    const char* Label;
    TPeer_End End;
    const char* Said;  // in the error; "" for a send that succeeds
};

class TcpPeerEnd : public TcpSend, public ::testing::WithParamInterface<TPeer_Case> {};

TEST_P(TcpPeerEnd, IsSuccessOnlyWhenTheJobArrivedAndTheLineClosedCleanly)
{
    Opt.Send_Timeout_S = 1;
    const auto job = Job_Bytes(28771);
    std::atomic<bool> sender_done{false};
    auto peer = std::async(std::launch::async, [&] {
        const int c = Accept();
        if (c < 0)
            return std::size_t{0};
        const TPeer_End end = GetParam().End;
        const bool all = end == TPeer_End::Close_After_All || end == TPeer_End::Stay_Open;
        // Reads to the end of the stream, or 1000 bytes.
        const std::size_t got = Read_Until(c, all ? job.size() + 1 : 1000, 3000).size();
        if (end == TPeer_End::Reset) {
            linger now{1, 0};
            ::setsockopt(c, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        }
        for (int i = 0; end == TPeer_End::Stay_Open && !sender_done && i < 1000; ++i)
            ::poll(nullptr, 0, 10);
        ::close(c);
        return got;
    });
    const std::string error = Send_Job(job, Opt).Message;
    sender_done = true;
    const std::size_t got = peer.get();
    if (*GetParam().Said == 0) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(got, job.size());
        return;
    }
    EXPECT_NE(error.find(GetParam().Said), std::string::npos) << error;
    // How much the device took is always said.
    EXPECT_NE(error.find(" of 28771 bytes)"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    SendJob, TcpPeerEnd,
    ::testing::Values(TPeer_Case{"ReadsAllAndCloses", TPeer_End::Close_After_All, ""},
                      TPeer_Case{"ReadsPartAndResets", TPeer_End::Reset, "(the device took "},
                      TPeer_Case{"ReadsPartAndCloses", TPeer_End::Close_Early, "(the device took "},
                      TPeer_Case{"ReadsAllButNeverCloses", TPeer_End::Stay_Open,
                                 "did not close the connection within 1 s"}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(SendJob, ARegularFileIsNoDeviceAndIsLeftAsItWas)
{
    TTemp_Dir dir;
    const std::string file = dir.File("precious.txt");
    {
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("keep me", f);
        std::fclose(f);
    }
    TCutter_Options opt;
    opt.Send_Device = file;
    EXPECT_NE(Send_Job(Job_Bytes(100), opt).Message.find("is not a device"), std::string::npos);
    EXPECT_NE(Send_Device_Problem(file).find("is not a device"), std::string::npos);
    char buf[16] = {};
    FILE* f = std::fopen(file.c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 7u);
    std::fclose(f);
    EXPECT_STREQ(buf, "keep me");
    // A device not plugged in yet is no wrong name: its send fails later.
    EXPECT_EQ(Send_Device_Problem(dir.File("ttyUSB9")), "");
    EXPECT_EQ(Send_Device_Problem("/dev/null"), "");
}

struct TBad_Device {
    const char* Device;
    const char* Error;
};

TEST(SendJob, DevicesThatCannotBeUsedSayWhy)
{
    TTemp_Dir dir;
    const TBad_Device cases[] = {
        {"/nonexistent/ttyUSB9", "cannot open \"/nonexistent/ttyUSB9\": No such file or directory"},
        {"tcp:127.0.0.1", "is not tcp:HOST:PORT"},
        {"tcp:127.0.0.1:99999", "the port must be a number from 1 to 65535"},
        {"", "no device to send to"},
    };
    for (const TBad_Device& c : cases) {
        TCutter_Options opt;
        opt.Send_Device = c.Device;
        const std::string error = Send_Job({1, 2, 3}, opt).Message;
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Device << ": " << error;
    }
    // A folder cannot be written to, whoever runs the test.
    TCutter_Options opt;
    opt.Send_Device = dir.Path();
    const TError error = Send_Job({1}, opt);
    EXPECT_EQ(error.Kind, TError_Kind::Send_Failed);
    EXPECT_EQ(error.Where, opt.Send_Device);
    EXPECT_NE(error.Message.find("cannot open"), std::string::npos);
}

}  // namespace

namespace {

TEST(SendJob, SetupTextNamesTheSerialFrameOfPortsOnly)
{
    TCutter_Options o;
    o.Serial = {19200, 7, 'E', 2, fcXon_Xoff};
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0 (19200 7E2, XON/XOFF)"},
        {"/dev/usb/lp0", "/dev/usb/lp0"},
        {"tcp:127.0.0.1:9100", "tcp:127.0.0.1:9100"},
    };
    for (const auto& [dev, text] : cases) {
        o.Send_Device = dev;
        EXPECT_EQ(Send_Setup_Text(o), text);
    }
}

}  // namespace
