// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_option_values.h"

#include <charconv>
#include <cmath>

bool Read_Decimal(const std::string& text, double lo, double hi, float& out)
{
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return false;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo || v > hi)
        return false;
    out = static_cast<float>(v);
    return true;
}

bool Read_Whole(const std::string& text, int lo, int hi, int& out)
{
    if (text.empty() || (lo >= 0 && text[0] == '-'))
        return false;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool Read_Mm(const std::string& text, float& out) { return Read_Decimal(text, 0, 100000, out); }

bool Read_Above_Zero(const std::string& text, float& out)
{
    float v = 0;
    if (!Read_Mm(text, v) || v <= 0)
        return false;
    out = v;
    return true;
}

bool Take_Name(std::optional<std::string>& field, const std::string& text)
{
    field = text;
    return !text.empty();
}
