// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qr/converter/module_folder.h"

#include <dlfcn.h>
#include <link.h>

std::string Own_Module_Folder()
{
    Dl_info info {};
    link_map* map = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&Own_Module_Folder), &info, reinterpret_cast<void**>(&map),
                 RTLD_DL_LINKMAP) ||
        !map || !map->l_name)
        return "";
    // The program itself has no name in the loader's list; a name taken
    // from its command line could be relative to any folder.
    const std::string file = map->l_name;
    if (file.empty() || file.front() != '/')
        return "";
    return file.substr(0, file.find_last_of('/') + 1);
}
