// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/common/num_text.h"

#include "core/text_format.h"
#include "core/units.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Every occurrence of from replaced by to.
std::string Replace_All(std::string s, const std::string& from, const std::string& to)
{
    if (from.empty() || from == to)
        return s;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// [sign] digits [. digits] [exponent], with at least one digit before the
// exponent: what a user can mean as a number, and nothing that
// std::from_chars would read further (no "inf", "nan" or hex).
bool Is_Float_Syntax(const std::string& s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    int digits = 0;
    while (i < s.size() && Is_Digit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && Is_Digit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        int exp_digits = 0;
        while (i < s.size() && Is_Digit(s[i]))
            ++i, ++exp_digits;
        if (exp_digits == 0)
            return false;
    }
    return i == s.size();
}

}  // namespace

std::string Trim_Text(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && Is_Blank(text[b]))
        ++b;
    while (e > b && Is_Blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::string Num_Text(int n, double x, const std::string& sep)
{
    if (n <= 0)
        return std::to_string(Round_Even(x));
    return Replace_All(Trim_Text(Fmt("%10.*f", n, x)), ".", sep);
}

bool Is_Num_Text(const std::string& text, const std::string& sep)
{
    for (std::size_t i = 0; i < text.size();) {
        if (!sep.empty() && text.compare(i, sep.size(), sep) == 0) {
            i += sep.size();
            continue;
        }
        const char c = text[i];
        if (!Is_Digit(c) && c != '+' && c != '-' && c != '.')
            return false;
        ++i;
    }
    return true;
}

bool Str_To_Float(const std::string& text, float& value, std::string* error)
{
    std::string s = Trim_Text(text);
    if (!Is_Float_Syntax(s)) {
        if (error)
            *error = "'" + text + "' is not a valid floating point value";
        return false;
    }
    // from_chars takes no leading "+".
    if (s[0] == '+')
        s.erase(0, 1);
    double d = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    // A value beyond the float range would become infinity (or worse) and
    // reach the settings: refused like any other bad number.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !(std::fabs(d) <= std::numeric_limits<float>::max())) {
        if (error)
            *error = "'" + text + "' is not a valid floating point value";
        return false;
    }
    value = static_cast<float>(d);
    return true;
}

bool Text_Num(const std::string& text, const std::string& sep, float& value, std::string* error)
{
    std::string s = Trim_Text(text);
    if (s.empty() || !Is_Num_Text(s, sep)) {
        value = 0;
        return true;
    }
    if (s == "-")
        s = "0";
    return Str_To_Float(Replace_All(s, sep, "."), value, error);
}

bool Text_Num_Def(const std::string& text, float d, const std::string& sep, float& value, std::string* error)
{
    std::string s = Trim_Text(text);
    if (s.empty() || !Is_Num_Text(s, sep)) {
        value = d;
        return true;
    }
    if (s == "-")
        s = "0";
    if (s.size() > 1 && s[0] == '+')
        s.erase(0, 1);
    return Str_To_Float(Replace_All(s, sep, "."), value, error);
}
