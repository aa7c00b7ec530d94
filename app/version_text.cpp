// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/version_text.h"

#include <charconv>
#include <vector>

namespace {

// The dot-separated whole numbers of text; empty when any part is not one.
std::vector<int> Version_Parts(const std::string& text)
{
    std::vector<int> parts;
    std::size_t from = 0;
    for (;;) {
        const auto dot = text.find('.', from);
        const auto end = dot == std::string::npos ? text.size() : dot;
        int v = 0;
        const auto r = std::from_chars(text.data() + from, text.data() + end, v);
        if (end == from || r.ec != std::errc() || r.ptr != text.data() + end || v < 0)
            return {};
        parts.push_back(v);
        if (dot == std::string::npos)
            return parts;
        from = dot + 1;
    }
}

}  // namespace

std::string Version_Text(const std::string& version, int build)
{
    const auto parts = Version_Parts(version);
    if (parts.size() < 3 || build < 0)
        return "Ver 0.0.0 Build 0";
    return "Ver " + std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) +
           " Build " + std::to_string(build);
}

std::string Program_Version_Text()
{
#if defined(VANTREL_VERSION) && defined(VANTREL_BUILD)
    return Version_Text(VANTREL_VERSION, VANTREL_BUILD);
#else
    return Version_Text("", 0);
#endif
}
