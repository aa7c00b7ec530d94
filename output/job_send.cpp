// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/job_send.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/tcp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

// Small pieces keep progress and a stop request close to the cable.
constexpr std::size_t kPiece = 1024;
constexpr int kPoll_Ms = 100;

class TFd {
public:
    explicit TFd(int fd = -1) : Fd_(fd) {}
    ~TFd()
    {
        if (Fd_ >= 0)
            ::close(Fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return Fd_; }
    void Reset(int fd)
    {
        if (Fd_ >= 0)
            ::close(Fd_);
        Fd_ = fd;
    }

private:
    int Fd_;
};

std::string Sys_Error(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool Baud_Code(int baud, speed_t& out)
{
    static const std::pair<int, speed_t> codes[] = {
        {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
        {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
        {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
        {921600, B921600}, {1000000, B1000000}, {2000000, B2000000}, {4000000, B4000000}};
    for (const auto& [b, c] : codes)
        if (b == baud) {
            out = c;
            return true;
        }
    return false;
}

// Raw bytes at the asked speed and frame; with XON/XOFF the terminal
// driver holds output while the cutter has sent XOFF.
std::string Setup_Serial(int fd, const TSerial_Setup& s)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return Sys_Error("cannot read the serial settings");
    cfmakeraw(&t);
    speed_t speed{};
    if (!Baud_Code(s.Baud, speed))
        return "the serial port does not take " + std::to_string(s.Baud) + " baud";
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[std::clamp(s.Data_Bits, 5, 8) - 5] | CLOCAL | CREAD;
    if (s.Parity == 'E' || s.Parity == 'O')
        t.c_cflag |= PARENB | (s.Parity == 'O' ? PARODD : 0);
    if (s.Stop_Bits == 2)
        t.c_cflag |= CSTOPB;
    if (s.Flow == fcRts_Cts)
        t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (s.Flow == fcXon_Xoff)
        t.c_iflag |= IXON;
    if (tcsetattr(fd, TCSANOW, &t) != 0)
        return Sys_Error("cannot set up the serial port");
    return "";
}

// "tcp:HOST:PORT", connected within the timeout.
std::string Open_Tcp(const std::string& spec, int timeout_s, TFd& fd)
{
    const std::string rest = spec.substr(4);
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size())
        return "\"" + spec + "\" is not tcp:HOST:PORT";
    std::string host = rest.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string port = rest.substr(colon + 1);
    if (std::string why = Send_Device_Problem(spec); !why.empty())
        return why;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0)
        return "cannot find " + spec + ": " + gai_strerror(rc);
    std::string error = "cannot connect to " + spec;
    for (addrinfo* a = found; a; a = a->ai_next) {
        fd.Reset(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (fd.Get() < 0)
            continue;
        if (::connect(fd.Get(), a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
            error = Sys_Error("cannot connect to " + spec);
            continue;
        }
        pollfd p{fd.Get(), POLLOUT, 0};
        int soerr = 0;
        socklen_t len = sizeof soerr;
        if (::poll(&p, 1, timeout_s * 1000) == 1 &&
            getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &soerr, &len) == 0 && soerr == 0) {
            freeaddrinfo(found);
            return "";
        }
        errno = soerr ? soerr : ETIMEDOUT;
        error = Sys_Error("cannot connect to " + spec);
    }
    freeaddrinfo(found);
    fd.Reset(-1);
    return error;
}

std::string Open_Device(const TCutter_Options& opt, TFd& fd)
{
    const std::string& dev = opt.Send_Device;
    if (dev.empty())
        return "no device to send to";
    if (dev.rfind("tcp:", 0) == 0)
        return Open_Tcp(dev, opt.Send_Timeout_S, fd);
    fd.Reset(::open(dev.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        return Sys_Error("cannot open \"" + dev + "\"");
    // Checked on what was opened, before a byte is written: a regular file
    // named by mistake must never be overwritten with a job.
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISCHR(st.st_mode)) {
        fd.Reset(-1);
        return "\"" + dev + "\" is not a device (a serial port, a printer device or tcp:HOST:PORT)";
    }
    if (::isatty(fd.Get()))
        return Setup_Serial(fd.Get(), opt.Serial);
    return "";
}

// What the peer's TCP acknowledged of the job: a snapshot that stays
// valid after a reset, unlike the send queue.
std::size_t Bytes_Acked(int fd, std::size_t total)
{
    tcp_info info{};
    socklen_t len = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &len) != 0 ||
        len < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked)
        return 0;
    // The count takes in the end-of-stream mark once that is acknowledged.
    return static_cast<std::size_t>(std::min<std::uint64_t>(info.tcpi_bytes_acked, total));
}

std::string Taken_Text(int fd, std::size_t total)
{
    return " (the device took " + std::to_string(Bytes_Acked(fd, total)) + " of " + std::to_string(total) +
           " bytes)";
}

// The job is handed over only once the cutter has taken every byte and
// closed its end: the sending side is shut down, then the peer's close (or
// its reset) is awaited within the timeout. A device that reads part of the
// job and drops the line is a failed send, whatever the kernel had queued.
std::string Finish_Tcp(int fd, std::size_t total, const TCutter_Options& opt, const std::atomic<bool>* stop)
{
    using clock = std::chrono::steady_clock;
    const std::string& dev = opt.Send_Device;
    if (::shutdown(fd, SHUT_WR) != 0) {
        const std::string why = Sys_Error("cannot end the job on \"" + dev + "\"");
        return why + Taken_Text(fd, total);
    }
    const auto deadline = clock::now() + std::chrono::seconds(opt.Send_Timeout_S);
    bool closed = false;
    for (;;) {
        if (closed && Bytes_Acked(fd, total) >= total)
            return "";
        if (stop && stop->load())
            return "sending stopped before \"" + dev + "\" confirmed the job" + Taken_Text(fd, total);
        pollfd p{fd, POLLIN, 0};
        if (!closed && ::poll(&p, 1, kPoll_Ms) > 0) {
            char buf[4096];
            // What the cutter says back is not ours to read; only its end counts.
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n == 0)
                closed = true;
            else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                const std::string why = "\"" + dev + "\" dropped the connection: " + std::strerror(errno);
                return why + Taken_Text(fd, total);
            }
        } else if (closed) {
            ::poll(nullptr, 0, kPoll_Ms);
        }
        if (clock::now() >= deadline)
            return "\"" + dev + "\" did not " + (closed ? "acknowledge the whole job" : "close the connection") +
                   " within " + std::to_string(opt.Send_Timeout_S) + " s" + Taken_Text(fd, total);
    }
}

std::string Write_All(int fd, const std::vector<unsigned char>& bytes, const TCutter_Options& opt,
                      const TSend_Progress& progress, const std::atomic<bool>* stop)
{
    using clock = std::chrono::steady_clock;
    const auto timeout = std::chrono::seconds(opt.Send_Timeout_S);
    struct stat st {};
    const bool socket = ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
    std::size_t sent = 0;
    auto last_taken = clock::now();
    while (sent < bytes.size()) {
        if (stop && stop->load())
            return "sending stopped after " + std::to_string(sent) + " of " + std::to_string(bytes.size()) +
                   " bytes";
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, kPoll_Ms);
        if (ready < 0 && errno != EINTR)
            return Sys_Error("cannot write to \"" + opt.Send_Device + "\"");
        ssize_t n = 0;
        if (ready > 0 && (p.revents & (POLLOUT | POLLERR | POLLHUP))) {
            const std::size_t len = std::min(kPiece, bytes.size() - sent);
            // A socket whose peer has gone gives an error, not SIGPIPE.
            n = socket ? ::send(fd, bytes.data() + sent, len, MSG_NOSIGNAL) : ::write(fd, bytes.data() + sent, len);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                const std::string why = Sys_Error("cannot write to \"" + opt.Send_Device + "\"");
                return why + (socket ? Taken_Text(fd, bytes.size()) : std::string());
            }
        }
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            last_taken = clock::now();
            if (progress)
                progress(sent, bytes.size());
            continue;
        }
        if (clock::now() - last_taken >= timeout)
            return "\"" + opt.Send_Device + "\" took no data for " + std::to_string(opt.Send_Timeout_S) +
                   " s (" + std::to_string(sent) + " of " + std::to_string(bytes.size()) +
                   " bytes sent): is the cutter on line, or holding the flow off?";
    }
    return "";
}

std::string Send_Bytes(const std::vector<unsigned char>& bytes, const TCutter_Options& opt,
                       const TSend_Progress& progress, const std::atomic<bool>* stop)
{
    TFd fd;
    if (std::string error = Open_Device(opt, fd); !error.empty())
        return error;
    if (std::string error = Write_All(fd.Get(), bytes, opt, progress, stop); !error.empty())
        return error;
    struct stat st {};
    if (::fstat(fd.Get(), &st) == 0 && S_ISSOCK(st.st_mode))
        return Finish_Tcp(fd.Get(), bytes.size(), opt, stop);
    return "";
}

// The steps above say why in words; the caller gets the kind with them.
TError Send_Error(std::string why, const TCutter_Options& opt)
{
    if (why.empty())
        return {};
    return {TError_Kind::Send_Failed, std::move(why), opt.Send_Device};
}

}  // namespace

TError Send_Job(const std::vector<unsigned char>& bytes, const TCutter_Options& opt, const TSend_Progress& progress,
                const std::atomic<bool>* stop)
{
    return Send_Error(Send_Bytes(bytes, opt, progress, stop), opt);
}

std::string Send_Device_Problem(const std::string& dev)
{
    if (dev.empty())
        return "no device to send to";
    if (dev.rfind("tcp:", 0) == 0) {
        const std::string rest = dev.substr(4);
        const auto colon = rest.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size())
            return "\"" + dev + "\" is not tcp:HOST:PORT";
        const std::string port = rest.substr(colon + 1);
        int number = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
            return "\"" + dev + "\": the port must be a number from 1 to 65535";
        return "";
    }
    struct stat st {};
    // A device that is not plugged in yet is a failed send, not a bad name.
    if (::stat(dev.c_str(), &st) == 0 && !S_ISCHR(st.st_mode))
        return "\"" + dev + "\" is not a device (a serial port, a printer device or tcp:HOST:PORT)";
    return "";
}

std::string Send_Setup_Text(const TCutter_Options& opt)
{
    const std::string& dev = opt.Send_Device;
    // Printer devices (/dev/usb/lp0, /dev/lp0) and sockets have no serial set-up.
    if (dev.rfind("tcp:", 0) == 0 || dev.find("/lp") != std::string::npos)
        return dev;
    static const char* const flows[] = {"no flow control", "RTS/CTS", "XON/XOFF"};
    const TSerial_Setup& s = opt.Serial;
    return dev + " (" + std::to_string(s.Baud) + " " + std::to_string(s.Data_Bits) + s.Parity +
           std::to_string(s.Stop_Bits) + ", " + flows[std::min<int>(s.Flow, 2)] + ")";
}

TError Send_File(const std::string& file, const TCutter_Options& opt, const TSend_Progress& progress,
                 const std::atomic<bool>* stop)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {TError_Kind::Unreadable, "cannot read \"" + file + "\"", file};
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Send_Job(bytes, opt, progress, stop);
}
