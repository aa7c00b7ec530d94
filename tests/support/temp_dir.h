// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test is done.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class TTemp_Dir {
public:
    TTemp_Dir();
    // Gives the owner back every right first: a test may have made the
    // folder read-only.
    ~TTemp_Dir();
    TTemp_Dir(const TTemp_Dir&) = delete;
    TTemp_Dir& operator=(const TTemp_Dir&) = delete;

    const std::string& Path() const { return Path_; }
    std::string File(const std::string& name) const { return Path_ + "/" + name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> Entries() const;

private:
    std::string Path_;
};
