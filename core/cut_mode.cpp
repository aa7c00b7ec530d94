// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/cut_mode.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> Kind_Names{"cut", "perforate", "crease", "draw"};

}  // namespace

const char* Mode_Kind_Name(TMode_Kind kind)
{
    return kind < Kind_Names.size() ? Kind_Names[kind] : "cut";
}

bool Mode_Kind_Named(const std::string& name, TMode_Kind& kind)
{
    for (std::size_t i = 0; i < Kind_Names.size(); ++i)
        if (name == Kind_Names[i]) {
            kind = static_cast<TMode_Kind>(i);
            return true;
        }
    return false;
}

int Tool_Of(TMode_Kind kind, const TCut_Modes& modes)
{
    switch (kind) {
    case mkCrease: return modes.Crease_Tool;
    case mkDraw: return modes.Draw_Pen;
    case mkCut:
    case mkPerforate: break;
    }
    return 0;
}
