// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/hot_folder.h"

#include "app/common/file_kind.h"
#include "core/file_write.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Same_Folder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

TError Folder_Problem(const char* role, const std::string& dir)
{
    std::error_code ec;
    if (dir.empty())
        return {TError_Kind::Bad_Setting, std::string(role) + " folder is not set", dir};
    if (!fs::is_directory(dir, ec))
        return {TError_Kind::Not_Found, std::string(role) + " folder \"" + dir + "\" does not exist", dir};
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return {TError_Kind::Not_Writable, std::string(role) + " folder \"" + dir + "\" cannot be written", dir};
    return {};
}

std::string Lease_Of(const std::string& claimed) { return claimed + Hot_Lease_Ending; }

bool Ends_With_Ci(const std::string& name, const std::string& ending)
{
    if (name.size() < ending.size())
        return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i])
            return false;
    return true;
}

bool Exists_No_Follow(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The first free name for name in dir: name, name-2, name-3, ...
std::string Free_Name(const fs::path& dir, const std::string& name)
{
    for (int n = 1; n < 10000; ++n)
        if (const std::string p = (dir / Numbered_Name(name, n)).string(); !Exists_No_Follow(p))
            return p;
    return {};
}

// A link moved into the claim folder must still reach its document: a
// relative target is made absolute from the folder the link was in. The
// document itself is never opened for writing.
void Keep_Link_Target(const std::string& claimed, const std::string& from_dir)
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(claimed, ec)))
        return;
    const fs::path target = fs::read_symlink(claimed, ec);
    if (ec || target.is_absolute())
        return;
    const fs::path absolute = fs::absolute(fs::path(from_dir) / target, ec).lexically_normal();
    const std::string temp = claimed + ".link";
    fs::create_symlink(absolute, temp, ec);
    if (!ec && ::rename(temp.c_str(), claimed.c_str()) != 0)
        fs::remove(temp, ec);
}

// Seconds since the claim was last marked alive: its lease, or, before the
// lease is made, the moment of the claim's rename (the link's change time).
std::chrono::seconds Claim_Age(const std::string& claimed)
{
    struct stat st {};
    const std::time_t now = ::time(nullptr);
    if (::stat(Lease_Of(claimed).c_str(), &st) == 0)
        return std::chrono::seconds(now - st.st_mtime);
    if (::lstat(claimed.c_str(), &st) == 0)
        return std::chrono::seconds(now - st.st_ctime);
    return std::chrono::seconds(0);
}

// Same as a rename, across file systems too: a copy beside the target
// renamed into place, then the source removed.
bool Move_No_Replace(const std::string& from, const std::string& to)
{
    if (Rename_No_Replace(from, to))
        return true;
    if (errno != EXDEV)
        return false;
    const std::string part = to + ".part";
    std::error_code ec;
    if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec))
        return false;
    if (!Rename_No_Replace(part, to)) {
        const int saved = errno;
        fs::remove(part, ec);
        errno = saved;
        return false;
    }
    fs::remove(from, ec);
    return true;
}

}  // namespace

bool Rename_No_Replace(const std::string& from, const std::string& to)
{
#ifdef SYS_renameat2
    constexpr unsigned no_replace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), no_replace) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // File systems without the flag (some network ones): a hard link fails
    // when the target exists, which makes the same race safe.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

std::string Numbered_Name(const std::string& name, int n)
{
    if (n < 2)
        return name;
    const fs::path p(name);
    return p.stem().string() + "-" + std::to_string(n) + p.extension().string();
}

bool Is_Hot_Document(const std::string& name)
{
    return !name.empty() && name[0] != '.' && (Ends_With_Ci(name, ".pdf") || Ends_With_Ci(name, ".ai"));
}

bool Has_Pdf_End(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    std::string tail(1024, '\0');
    ssize_t n = -1;
    if (::fstat(fd, &st) == 0) {
        const off_t from = st.st_size > 1024 ? st.st_size - 1024 : 0;
        n = ::pread(fd, tail.data(), tail.size(), from);
    }
    ::close(fd);
    return n > 0 && tail.substr(0, static_cast<std::size_t>(n)).find("%%EOF") != std::string::npos;
}

TError Check_Hot_Folders(const THot_Folders& f)
{
    const std::pair<const char*, const std::string*> roles[] = {
        {"input", &f.In}, {"output", &f.Out}, {"success", &f.Done}, {"failed", &f.Failed}};
    for (const auto& [role, dir] : roles)
        if (TError why = Folder_Problem(role, *dir)) {
            why.Message = "Hot folder: " + why.Message;
            return why;
        }
    for (std::size_t i = 0; i < std::size(roles); ++i)
        for (std::size_t j = i + 1; j < std::size(roles); ++j)
            if (Same_Folder(*roles[i].second, *roles[j].second))
                return {TError_Kind::Bad_Setting,
                        std::string("Hot folder: the ") + roles[i].first + " and the " + roles[j].first +
                            " folders are the same (\"" + *roles[i].second + "\")",
                        *roles[i].second};
    return {};
}

THot_Folder::THot_Folder(THot_Folders folders, std::chrono::milliseconds settle, std::chrono::seconds claim_timeout)
    : Folders_(std::move(folders)), Settle_(settle), Claim_Timeout_(claim_timeout)
{
}

std::vector<std::string> THot_Folder::Ready(TClock::time_point now)
{
    std::vector<std::string> ready;
    std::map<std::string, TSeen> seen;
    std::error_code ec;
    for (fs::directory_iterator it(Folders_.In, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fec;
        if (!Is_Hot_Document(name) || !it->is_regular_file(fec))
            continue;
        TSeen now_seen{it->file_size(fec), it->last_write_time(fec).time_since_epoch().count(), now};
        if (fec)
            continue;
        auto old = Seen_.find(name);
        if (old != Seen_.end() && old->second.Size == now_seen.Size && old->second.Time == now_seen.Time)
            now_seen.Since = old->second.Since;
        seen[name] = now_seen;
        if (now - now_seen.Since < Settle_)
            continue;
        const std::string path = it->path().string();
        // Incomplete (still being copied, or put back as such): waited for
        // until it changes; once it has waited out, taken to fail with its reason.
        auto back = Put_Back_.find(name);
        const bool unchanged_since_back =
            back != Put_Back_.end() && back->second.Size == now_seen.Size && back->second.Time == now_seen.Time;
        if (back != Put_Back_.end() && !unchanged_since_back)
            Put_Back_.erase(back);
        if ((unchanged_since_back || !Has_Pdf_End(path)) && !Waited_Out(path))
            continue;
        ready.push_back(name);
    }
    Seen_ = std::move(seen);
    std::sort(ready.begin(), ready.end());
    return ready;
}

bool THot_Folder::Waited_Out(const std::string& path) const
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return ::time(nullptr) - st.st_mtime >= Incomplete_Timeout_.count();
}

std::string THot_Folder::Put_Back(const std::string& claimed, TError& error)
{
    const std::string name = fs::path(claimed).filename().string();
    const std::string back = Free_Name(Folders_.In, name);
    if (back.empty() || !Rename_No_Replace(claimed, back)) {
        error = {TError_Kind::Not_Writable,
                 "cannot put \"" + claimed + "\" back into \"" + Folders_.In + "\": " +
                     (back.empty() ? std::string("no free name") : std::generic_category().message(errno)),
                 claimed};
        return {};
    }
    std::error_code ec;
    fs::remove(Lease_Of(claimed), ec);
    struct stat st {};
    if (::stat(back.c_str(), &st) == 0) {
        const std::string back_name = fs::path(back).filename().string();
        Put_Back_[back_name] = {static_cast<std::uintmax_t>(st.st_size),
                                fs::last_write_time(back, ec).time_since_epoch().count(), TClock::now()};
    }
    return back;
}

void THot_Folder::Problem(const std::string& text)
{
    if (On_Problem && Said_.insert(text).second)
        On_Problem(text);
}

std::optional<std::string> THot_Folder::Claim(const std::string& name,
                                              const std::function<bool(const std::string&)>& name_taken)
{
    const fs::path claims = fs::path(Folders_.In) / Hot_Claim_Folder;
    std::error_code ec;
    fs::create_directory(claims, ec);
    const std::string from = (fs::path(Folders_.In) / name).string();
    std::string to = (claims / name).string();
    // A claim of that name in hand (the file dropped again while converted,
    // or left by a watcher that died): the new file waits for it.
    if (Exists_No_Follow(to)) {
        Problem("Hot folder: \"" + name + "\" waits: a file of that name is being converted");
        return std::nullopt;
    }
    auto busy = [&](const std::string& path) {
        return Exists_No_Follow(path) || (name_taken && name_taken(fs::path(path).filename().string()));
    };
    for (int n = 2; busy(to) && n < 10000; ++n)
        to = (claims / Numbered_Name(name, n)).string();
    if (!Rename_No_Replace(from, to)) {
        // Gone: another watcher was faster. Anything else is said.
        if (errno != ENOENT)
            Problem("Hot folder: cannot claim \"" + from + "\": " + std::generic_category().message(errno));
        return std::nullopt;
    }
    Keep_Link_Target(to, Folders_.In);
    Refresh(to);
    Seen_.erase(name);
    Put_Back_.erase(name);
    return to;
}

void THot_Folder::Refresh(const std::string& claimed) const
{
    const std::string lease = Lease_Of(claimed);
    const int fd = ::open(lease.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0)
        ::close(fd);
    ::utimensat(AT_FDCWD, lease.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

std::string THot_Folder::Finish(const std::string& claimed, bool converted, const std::string& log, TError& error)
{
    const fs::path dir = converted ? Folders_.Done : Folders_.Failed;
    const std::string name = fs::path(claimed).filename().string();
    for (int n = 1; n < 10000; ++n) {
        const std::string target = (dir / Numbered_Name(name, n)).string();
        std::error_code ec;
        if (fs::exists(target, ec) || (!converted && fs::exists(target + ".log", ec)))
            continue;
        // The log first: a failed file is never found without its reason.
        if (!converted) {
            if ((error = Write_File(target + ".log", log)))
                return {};
        }
        if (Move_No_Replace(claimed, target)) {
            fs::remove(Lease_Of(claimed), ec);
            return target;
        }
        const int why = errno;
        if (!converted)
            fs::remove(target + ".log", ec);
        if (why != EEXIST) {
            error = {TError_Kind::Not_Writable,
                     "cannot move \"" + claimed + "\" to \"" + target + "\": " + std::generic_category().message(why),
                     claimed};
            return {};
        }
    }
    error = {TError_Kind::Not_Writable, "no free name for \"" + name + "\" in \"" + dir.string() + "\"", claimed};
    return {};
}

int THot_Folder::Take_Back_Abandoned()
{
    const fs::path claims = fs::path(Folders_.In) / Hot_Claim_Folder;
    int taken = 0;
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(claims, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    for (const std::string& name : names) {
        const std::string claimed = (claims / name).string();
        if (Ends_With_Ci(name, Hot_Lease_Ending)) {
            // A lease whose claim has gone (its watcher died between the two).
            const std::string of = claimed.substr(0, claimed.size() - std::string(Hot_Lease_Ending).size());
            if (!Exists_No_Follow(of) && Claim_Age(claimed) >= Claim_Timeout_)
                fs::remove(claimed, ec);
            continue;
        }
        if (Claim_Age(claimed) < Claim_Timeout_)
            continue;
        // The same name may have been dropped again since: a free one then.
        const std::string back = Free_Name(Folders_.In, name);
        if (!back.empty() && Rename_No_Replace(claimed, back)) {
            std::error_code rec;
            fs::remove(Lease_Of(claimed), rec);
            ++taken;
        } else {
            Problem("Hot folder: cannot take back the abandoned claim \"" + claimed + "\": " +
                    (back.empty() ? std::string("no free name") : std::generic_category().message(errno)));
        }
    }
    return taken;
}
