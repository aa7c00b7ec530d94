// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/hot_folder.h"

#include "app/file_kind.h"
#include "core/file_write.h"

#include <algorithm>
#include <cerrno>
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

std::string Folder_Problem(const char* role, const std::string& dir)
{
    std::error_code ec;
    if (dir.empty())
        return std::string(role) + " folder is not set";
    if (!fs::is_directory(dir, ec))
        return std::string(role) + " folder \"" + dir + "\" does not exist";
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return std::string(role) + " folder \"" + dir + "\" cannot be written";
    return {};
}

// "name.pdf" as "name-2.pdf", "name-3.pdf", ... for n = 2, 3, ...
std::string Numbered(const std::string& name, int n)
{
    if (n < 2)
        return name;
    const fs::path p(name);
    return p.stem().string() + "-" + std::to_string(n) + p.extension().string();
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

bool Is_Hot_Document(const std::string& name)
{
    return !name.empty() && name[0] != '.' && Is_Doc_Kind(File_Kind(name));
}

std::string Check_Hot_Folders(const THot_Folders& f)
{
    const std::pair<const char*, const std::string*> roles[] = {
        {"input", &f.In}, {"output", &f.Out}, {"success", &f.Done}, {"failed", &f.Failed}};
    for (const auto& [role, dir] : roles)
        if (std::string why = Folder_Problem(role, *dir); !why.empty())
            return "Hot folder: " + why;
    for (std::size_t i = 0; i < std::size(roles); ++i)
        for (std::size_t j = i + 1; j < std::size(roles); ++j)
            if (Same_Folder(*roles[i].second, *roles[j].second))
                return std::string("Hot folder: the ") + roles[i].first + " and the " + roles[j].first +
                       " folders are the same (\"" + *roles[i].second + "\")";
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
        if (now - now_seen.Since >= Settle_)
            ready.push_back(name);
        seen[name] = now_seen;
    }
    Seen_ = std::move(seen);
    std::sort(ready.begin(), ready.end());
    return ready;
}

std::optional<std::string> THot_Folder::Claim(const std::string& name)
{
    const fs::path claims = fs::path(Folders_.In) / Hot_Claim_Folder;
    std::error_code ec;
    fs::create_directory(claims, ec);
    const std::string from = (fs::path(Folders_.In) / name).string();
    const std::string to = (claims / name).string();
    // Fresh before it is visible as a claim, so that no other watcher takes
    // it for abandoned on its old time.
    Refresh(from);
    if (!Rename_No_Replace(from, to))
        return std::nullopt;
    Seen_.erase(name);
    return to;
}

void THot_Folder::Refresh(const std::string& claimed) const
{
    ::utimensat(AT_FDCWD, claimed.c_str(), nullptr, 0);
}

std::string THot_Folder::Finish(const std::string& claimed, bool converted, const std::string& log, std::string& error)
{
    const fs::path dir = converted ? Folders_.Done : Folders_.Failed;
    const std::string name = fs::path(claimed).filename().string();
    for (int n = 1; n < 10000; ++n) {
        const std::string target = (dir / Numbered(name, n)).string();
        std::error_code ec;
        if (fs::exists(target, ec) || (!converted && fs::exists(target + ".log", ec)))
            continue;
        // The log first: a failed file is never found without its reason.
        if (!converted) {
            if (TError e = Write_File(target + ".log", log)) {
                error = e.Message;
                return {};
            }
        }
        if (Move_No_Replace(claimed, target))
            return target;
        const int why = errno;
        if (!converted)
            fs::remove(target + ".log", ec);
        if (why != EEXIST) {
            error = "cannot move \"" + claimed + "\" to \"" + target + "\": " + std::generic_category().message(why);
            return {};
        }
    }
    error = "no free name for \"" + name + "\" in \"" + dir.string() + "\"";
    return {};
}

int THot_Folder::Take_Back_Abandoned()
{
    const fs::path claims = fs::path(Folders_.In) / Hot_Claim_Folder;
    const auto now = fs::file_time_type::clock::now();
    int taken = 0;
    std::error_code ec;
    for (fs::directory_iterator it(claims, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec) || now - it->last_write_time(fec) < Claim_Timeout_ || fec)
            continue;
        const std::string back = (fs::path(Folders_.In) / it->path().filename()).string();
        if (Rename_No_Replace(it->path().string(), back))
            ++taken;
    }
    return taken;
}
