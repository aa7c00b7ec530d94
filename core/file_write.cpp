// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/file_write.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <span>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {

// The temporaries being written, for a signal handler to remove: fixed
// slots of plain characters, so that reading them needs no lock.
constexpr int kLive_Slots = 64;
constexpr std::size_t kLive_Path = 4096;
struct TLive_Slot {
    std::atomic<int> State{0};  // 0 free, 1 being set, 2 holds a path
    char Path[kLive_Path];
};
TLive_Slot Live_Slots[kLive_Slots];
// Folders of temporaries (a batch's reports), emptied and removed by a stop.
constexpr int kLive_Folders = 4;
TLive_Slot Live_Folders[kLive_Folders];

int Slot_Take(std::span<TLive_Slot> slots, const std::string& path)
{
    if (path.size() >= kLive_Path)
        return -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        int expected = 0;
        if (slots[i].State.compare_exchange_strong(expected, 1)) {
            std::memcpy(slots[i].Path, path.c_str(), path.size() + 1);
            slots[i].State.store(2);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Slot_Free(std::span<TLive_Slot> slots, int& slot)
{
    if (slot >= 0)
        slots[static_cast<std::size_t>(slot)].State.store(0);
    slot = -1;
}

int Live_Take(const std::string& path) { return Slot_Take(Live_Slots, path); }
void Live_Free(int& slot) { Slot_Free(Live_Slots, slot); }

// Empties a folder of plain files and removes it, with system calls only
// (no opendir: it allocates), so that a signal handler may call it.
void Remove_Folder_Raw(const char* path) noexcept
{
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        alignas(8) char buf[4096];
        for (;;) {
            const long n = ::syscall(SYS_getdents64, dir, buf, sizeof buf);
            if (n <= 0)
                break;
            for (long at = 0; at < n;) {
                // linux_dirent64: inode, offset, record length, type, name.
                unsigned short len;
                std::memcpy(&len, buf + at + 16, sizeof len);
                const char* name = buf + at + 19;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                    ::unlinkat(dir, name, 0);
                at += len;
            }
        }
        ::close(dir);
    }
    ::rmdir(path);
}

std::string Errno_Text(int err)
{
    return std::strerror(err);
}

TError Write_Error(const std::string& path, const std::string& what, int err,
                   TError_Kind kind = TError_Kind::Not_Writable)
{
    return {kind, "Cannot write \"" + path + "\": " + what + " (" + Errno_Text(err) + ")", path};
}

// A name beside the target that no other save of this or another process
// picks: the process id and a counter make it unique, O_EXCL makes sure.
std::string Temp_Name(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    std::string dir, base = path;
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        dir = path.substr(0, slash + 1);
        base = path.substr(slash + 1);
    }
    return dir + "." + base + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

bool Write_All(int fd, std::string_view bytes, int& err)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Stage_File with the file's content written by write(fd, err), which
// sets err and returns false when a write fails.
TError Stage_With(const std::string& path, const std::function<bool(int, int&)>& write, TStaged_File& staged)
{
    staged = {};
    if (path.empty() || path.back() == '/') {
        return Write_Error(path, "not a file name", EINVAL);
    }
    struct stat target{};
    bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        return Write_Error(path, "a folder of that name exists", EISDIR);
    }

    // A file the user may not write is kept, even where the folder would
    // let it be replaced: write protection means "do not change this".
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        return Write_Error(path, "the file is write-protected", errno, TError_Kind::Write_Protected);
    }
    std::string temp;
    int fd = -1, live = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = Temp_Name(path);
        // Known before it exists: a stop in between removes nothing of ours.
        Live_Free(live);
        live = Live_Take(temp);
        // 0666 lets the process umask decide, as for any newly created file.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int err = errno;
        Live_Free(live);
        return Write_Error(path, "cannot create a temporary file in its folder", err);
    }

    int err = 0;
    bool ok = write(fd, err);
    if (ok && exists)
        ::fchmod(fd, target.st_mode & 07777);  // a replaced file keeps its permissions
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Live_Free(live);
        return Write_Error(path, "writing failed", err);
    }
    staged = {path, temp, live};
    return {};
}

}  // namespace

TError Stage_File(const std::string& path, std::string_view bytes, TStaged_File& staged)
{
    return Stage_With(path, [&](int fd, int& err) { return Write_All(fd, bytes, err); }, staged);
}

TError Stage_Lines(const std::string& path, const std::vector<std::string>& lines, TStaged_File& staged)
{
    // Through a buffer of a few pages: the text is never held whole.
    constexpr size_t buffer_size = 256 * 1024;
    return Stage_With(
        path,
        [&](int fd, int& err) {
            std::string buf;
            buf.reserve(buffer_size);
            for (const auto& l : lines) {
                if (buf.size() + l.size() + 2 > buffer_size) {
                    if (!Write_All(fd, buf, err))
                        return false;
                    buf.clear();
                }
                buf += l;
                buf += "\r\n";
            }
            return Write_All(fd, buf, err);
        },
        staged);
}

TError Commit_File(TStaged_File& staged)
{
    if (staged.Temp.empty())
        return {};
    const std::string temp = std::exchange(staged.Temp, {});
    if (::rename(temp.c_str(), staged.Path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Live_Free(staged.Live);
        return Write_Error(staged.Path, "writing failed", err);
    }
    Live_Free(staged.Live);
    return {};
}

void Discard_File(TStaged_File& staged)
{
    // Only a file still staged owns its live entry: one moved from has
    // handed both on.
    if (staged.Temp.empty())
        return;
    ::unlink(std::exchange(staged.Temp, {}).c_str());
    Live_Free(staged.Live);
}

void Remove_Live_Temps() noexcept
{
    for (TLive_Slot& slot : Live_Slots)
        if (slot.State.load() == 2)
            ::unlink(slot.Path);
    for (TLive_Slot& slot : Live_Folders)
        if (slot.State.load() == 2)
            Remove_Folder_Raw(slot.Path);
}

int Live_Folder_Add(const std::string& path) { return Slot_Take(Live_Folders, path); }

void Live_Folder_Drop(int& slot) { Slot_Free(Live_Folders, slot); }

bool Is_Temp_Name(const std::string& name)
{
    // "." + target + ".tmp" + digits + "_" + digits
    const auto tmp = name.rfind(".tmp");
    if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp == 0)
        return false;
    const std::string tail = name.substr(tmp + 4);
    const auto under = tail.find('_');
    auto digits = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    return under != std::string::npos && digits(tail.substr(0, under)) && digits(tail.substr(under + 1));
}

int Remove_Stale_Temps(const std::string& dir, long min_age_s)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return 0;
    int removed = 0;
    const std::time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        struct stat st {};
        const std::string path = dir + "/" + name;
        if (Is_Temp_Name(name) && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime >= min_age_s && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(d);
    return removed;
}

TError Write_File(const std::string& path, std::string_view bytes)
{
    TStaged_File staged;
    if (TError error = Stage_File(path, bytes, staged))
        return error;
    return Commit_File(staged);
}

std::string Join_Lines_CRLF(const std::vector<std::string>& lines)
{
    size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

TError Write_Lines(const std::string& path, const std::vector<std::string>& lines)
{
    TStaged_File staged;
    if (TError error = Stage_Lines(path, lines, staged))
        return error;
    return Commit_File(staged);
}
