// SPDX-License-Identifier: AGPL-3.0-or-later
#include "out_fixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace out_test {

TTemp_Dir::TTemp_Dir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantrel_out_XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()))
        Path_ = buf.data();
}

TTemp_Dir::~TTemp_Dir()
{
    std::error_code ec;
    if (!Path_.empty())
        std::filesystem::remove_all(Path_, ec);
}

std::vector<std::string> TTemp_Dir::Entries() const
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Path_))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Run_Command(const std::string& cmd)
{
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p)
        return "cannot run: " + cmd;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = pclose(p);
    return out + "\nexit " + std::to_string(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1);
}

}  // namespace out_test
