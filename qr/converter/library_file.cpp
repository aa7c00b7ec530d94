// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qr/converter/library_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Sys_Error(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

bool Same_Bytes(int fd, const unsigned char* data, std::size_t size)
{
    std::vector<unsigned char> buf(64 * 1024);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = pread(fd, buf.data(), std::min(buf.size(), size - done), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || std::memcmp(buf.data(), data + done, static_cast<std::size_t>(n)) != 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    // Nothing may follow the carried bytes (the file could have grown since fstat).
    unsigned char extra;
    return pread(fd, &extra, 1, static_cast<off_t>(size)) == 0;
}

bool Write_All(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens path and checks it is a regular file of this user (or of root, when
// root_too) that no one else may write; -1 with the reason in why.
int Open_Regular(const std::string& path, bool root_too, TError& why)
{
    // O_NONBLOCK: a FIFO planted under the name must not hang the open.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = {TError_Kind::Unreadable, Sys_Error("cannot open", path), path};
        return -1;
    }
    struct stat st {};
    std::string reason;
    if (fstat(fd, &st) != 0) {
        why = {TError_Kind::Unreadable, Sys_Error("cannot examine", path), path};
        close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode))
        reason = "not a regular file: " + path;
    else if (st.st_uid != geteuid() && !(root_too && st.st_uid == 0))
        reason = "owned by another user: " + path;
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        reason = "writable by others: " + path;
    if (!reason.empty()) {
        close(fd);
        why = {TError_Kind::Not_Loaded, reason, path};
        return -1;
    }
    return fd;
}

}  // namespace

int Open_Library_Checked(const std::string& path, const unsigned char* data, std::size_t size, TError& why)
{
    const int fd = Open_Regular(path, false, why);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || static_cast<std::size_t>(st.st_size) != size || !Same_Bytes(fd, data, size)) {
        close(fd);
        why = {TError_Kind::Not_Loaded, "differs from the carried library: " + path, path};
        return -1;
    }
    return fd;
}

int Open_Installed_Library(const std::string& path, TError& why)
{
    return Open_Regular(path, true, why);
}

TError Write_Library_File(const std::string& path, const unsigned char* data, std::size_t size)
{
    std::string tmp = path + ".XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);  // created 0600, never an existing file
    if (fd < 0)
        return {TError_Kind::Not_Writable, Sys_Error("cannot create", tmp), path};
    std::string error;
    if (!(fchmod(fd, 0600) == 0 && Write_All(fd, data, size) && fsync(fd) == 0))
        error = Sys_Error("cannot write", tmp);
    if (close(fd) != 0 && error.empty())
        error = Sys_Error("cannot write", tmp);
    if (error.empty() && rename(tmp.c_str(), path.c_str()) != 0)
        error = Sys_Error("cannot replace", path);
    if (error.empty())
        return {};
    unlink(tmp.c_str());
    return {TError_Kind::Not_Writable, error, path};
}

std::string Fd_Load_Name(int fd)
{
    std::string name = "/proc/self/fd/" + std::to_string(fd);
    struct stat by_name {}, by_fd {};
    if (stat(name.c_str(), &by_name) != 0 || fstat(fd, &by_fd) != 0)
        return "";
    if (by_name.st_dev != by_fd.st_dev || by_name.st_ino != by_fd.st_ino)
        return "";
    return name;
}
