// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/cut_sources.h"

std::string Colorant_Key(std::string_view name)
{
    std::string key;
    key.reserve(name.size());
    for (const char c : name) {
        if (c == ' ' || c == '-' || c == '_')
            continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

const std::vector<std::string>& TSpot_Names::Of(TCut_Kind kind) const
{
    switch (kind) {
    case ckFull_Cut: return Full_Cut;
    case ckPerforation: return Perforation;
    case ckCrease: return Crease;
    default: return Half_Cut;
    }
}

std::vector<std::string>& TSpot_Names::Of(TCut_Kind kind)
{
    return const_cast<std::vector<std::string>&>(static_cast<const TSpot_Names&>(*this).Of(kind));
}

std::optional<std::string> Pick_Spot(const std::vector<std::string>& page_colorants,
                                     const std::vector<std::string>& names, std::string_view taken)
{
    const std::string taken_key = Is_Spot_Source(taken) ? Colorant_Key(Spot_Of(taken)) : std::string();
    for (const std::string& name : names) {
        const std::string key = Colorant_Key(name);
        if (key.empty() || key == taken_key)
            continue;
        for (const std::string& colorant : page_colorants)
            if (Colorant_Key(colorant) == key)
                return colorant;
    }
    return std::nullopt;
}
