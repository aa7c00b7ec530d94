// SPDX-License-Identifier: AGPL-3.0-or-later
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TTemp_Dir::TTemp_Dir()
{
    std::string tmpl = (fs::temp_directory_path() / "vantrel_test_XXXXXX").string();
    if (::mkdtemp(tmpl.data()))
        Path_ = tmpl;
}

TTemp_Dir::~TTemp_Dir()
{
    if (Path_.empty())
        return;
    std::error_code ec;
    fs::permissions(Path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(Path_, ec);
}

std::vector<std::string> TTemp_Dir::Entries() const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Path_, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
