// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qr/converter/common_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Home_Folder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home).substr(0, std::string(home).find_last_not_of('/') + 1);
    // No usable HOME (a service or a stripped environment): the account's
    // home from the password database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return "/tmp";
}

bool Is_Folder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string Common_Folder()
{
    std::string base;
    // Relative values are to be ignored: they would depend on the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else
        base = Home_Folder() + "/.local/share";
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/Fendrel/Common/";
}

TError Create_Folder(const std::string& folder)
{
    if (folder.empty())
        return {TError_Kind::Bad_Setting, "no folder name", {}};
    // mkdir -p: each prefix ending at a "/" in turn, then the whole path.
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos < folder.size() && folder[pos] != '/')
            continue;
        std::string part = folder.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return {TError_Kind::Not_Writable, "cannot create folder " + part + ": " + std::strerror(errno), folder};
    }
    if (!Is_Folder(folder))
        return {TError_Kind::Not_Writable, "not a folder: " + folder, folder};
    return {};
}
