// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/list_order.h"

#include <cstddef>

bool Apply_Order(TObj_List& list, const std::vector<int>& ids)
{
    const std::size_t n = list.size();
    if (ids.size() != n)
        return false;
    std::vector<char> seen(n, 0);
    for (int id : ids) {
        if (id < 0 || static_cast<std::size_t>(id) >= n || seen[static_cast<std::size_t>(id)])
            return false;
        seen[static_cast<std::size_t>(id)] = 1;
    }
    // The new order is complete before any entry of list is written.
    TObj_List tmp;
    tmp.reserve(n);
    for (int id : ids)
        tmp.push_back(std::move(list[static_cast<std::size_t>(id)]));
    list = std::move(tmp);
    return true;
}
