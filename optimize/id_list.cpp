// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/id_list.h"

// Looks up an ID by position; 0 may also be a stored ID.
int TID_List::Ids_Get(int i) const
{
    if (i < 0 || i >= Ids_Count()) return 0;
    return Ids_[static_cast<size_t>(i)].ID;
}
