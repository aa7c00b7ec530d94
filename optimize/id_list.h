// SPDX-License-Identifier: AGPL-3.0-or-later
// A list of object indices, as filled by Find_Inside.
#pragma once

#include "core/path_obj.h"

#include <vector>

class TID_List {
public:
    void Ids_Clear() { Ids_.clear(); }
    int Ids_Count() const { return static_cast<int>(Ids_.size()); }
    void Ids_Add(int id) { Ids_.push_back(TObj_ID{id}); }
    // The ID of element i, or 0 when i is out of range.
    int Ids_Get(int i) const;

private:
    std::vector<TObj_ID> Ids_;
};
