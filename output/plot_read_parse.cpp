// SPDX-License-Identifier: AGPL-3.0-or-later
// The token parsers of the four plot languages: one line (or instruction)
// into a kind, its argument text and its numbers.
#include "output/plot_read_util.h"

#include <algorithm>

namespace {

int Count_Of(std::string_view s, char c)
{
    return static_cast<int>(std::count(s.begin(), s.end(), c));
}

bool Starts(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Numbers separated by sep; empty fields are skipped. False, with the field
// in Bad_Number, at a field that is not a number.
bool Split_Numbers(std::string_view args, char sep, TPlot_Op_Tkn& tkn)
{
    std::size_t b = 0;
    while (b <= args.size()) {
        std::size_t e = args.find(sep, b);
        if (e == std::string_view::npos)
            e = args.size();
        std::string_view field = args.substr(b, e - b);
        if (!Plot_Trim(field).empty()) {
            float v = 0;
            if (!Plot_Number(field, v)) {
                tkn.Bad_Number = std::string(Plot_Trim(field));
                return false;
            }
            tkn.Values.push_back(v);
        }
        b = e + 1;
    }
    return true;
}

bool Is_Num_Char(char c)
{
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

// Numbers made of "-", "." and digits, split at the given separators; any
// other character is skipped. At most room values are kept.
bool Pick_Numbers(std::string_view args, std::string_view seps, std::size_t room, TPlot_Op_Tkn& tkn)
{
    std::string num;
    auto take = [&]() {
        if (num.empty() || tkn.Values.size() >= room)
            return true;
        float v = 0;
        if (!Plot_Number(num, v)) {
            tkn.Bad_Number = num;
            return false;
        }
        tkn.Values.push_back(v);
        num.clear();
        return true;
    };
    for (char c : args) {
        if (seps.find(c) != std::string_view::npos) {
            if (!take())
                return false;
            num.clear();
        } else if (Is_Num_Char(c)) {
            num += c;
        }
        if (tkn.Values.size() >= room)
            return true;
    }
    return take();
}

}  // namespace

bool Parse_GPGL(const std::string& line, TGPGL_Op_Tkn& tkn)
{
    tkn = {};
    std::string_view t = Plot_Trim(line);
    tkn.Line_Text = std::string(t);
    if (t.size() <= 1)
        return false;
    if (Starts(t, "BZ"))
        tkn.Kind = 4;
    else if (t[0] == 'B')
        tkn.Kind = 1;
    else if (t[0] == 'D')
        tkn.Kind = 2;
    else if (t[0] == 'M')
        tkn.Kind = 3;
    // "BZ" is followed by its flag and a comma before the numbers.
    std::string_view args = t.substr(std::min<std::size_t>(tkn.Kind == 4 ? 4 : 1, t.size()));
    tkn.Args = std::string(args);
    tkn.Count = Count_Of(args, ',');
    // Other lines (a job report's text) carry no numbers to read.
    if (tkn.Kind == 0)
        return true;
    return Split_Numbers(args, ',', tkn);
}

bool Parse_DMPL(const std::string& line, TDMPL_Op_Tkn& tkn)
{
    tkn = {};
    std::string_view raw = line;
    if (!raw.empty() && raw.back() == ',')
        raw.remove_suffix(1);
    std::string_view t = Plot_Trim(raw);
    tkn.Line_Text = std::string(t);
    if (!(t.size() > 3 || Starts(t, "P")) || raw.find(';') != std::string_view::npos)
        return false;
    switch (t[0]) {
    case 'D': tkn.Kind = 1; break;
    case 'U': tkn.Kind = 2; break;
    case 'P': tkn.Kind = 3; break;
    default: break;
    }
    std::string_view args = t.substr(1);
    tkn.Args = std::string(args);
    if (tkn.Kind == 3 || tkn.Kind == 0)
        return true;
    tkn.Count = Count_Of(args, ',');
    // A pair per comma: "D 30,40 50,60" has room for four values.
    return Pick_Numbers(args, " ,", 2 * static_cast<std::size_t>(tkn.Count), tkn);
}

bool Parse_PLT(const std::string& line, TPLT_Op_Tkn& tkn)
{
    tkn = {};
    std::string_view t = Plot_Trim(line);
    tkn.Line_Text = std::string(t);
    if (t.size() <= 1)
        return false;
    if (Starts(t, "PD"))
        tkn.Kind = 2;
    else if (Starts(t, "PU"))
        tkn.Kind = 1;
    std::string_view args = t.substr(2);
    tkn.Args = std::string(args);
    // Comma-separated runs (merged-run files) or blank-separated points (pen files).
    const bool commas = args.find(',') != std::string_view::npos;
    if (!commas && args.find(' ') == std::string_view::npos)
        return false;
    tkn.Count = Count_Of(args, commas ? ',' : ' ');
    if (tkn.Kind == 0)
        return true;
    return Pick_Numbers(args, " ,;", static_cast<std::size_t>(-1), tkn);
}

bool Parse_TSF(const std::string& line, TTSF_Op_Tkn& tkn)
{
    tkn = {};
    std::string_view t = Plot_Trim(line);
    tkn.Line_Text = std::string(t);
    if (t.size() < 2)
        return false;
    static constexpr std::string_view Tags[] = {"<Resolution: ", "<Size.Orig: ", "<Size: ", "<Regmark: "};
    std::size_t at = std::string_view::npos, len = 0;
    for (int i = 0; i < 4 && at == std::string_view::npos; ++i)
        if ((at = t.find(Tags[i])) != std::string_view::npos) {
            tkn.Kind = static_cast<std::uint8_t>(i + 1);
            len = Tags[i].size();
        }
    if (at == std::string_view::npos && t.find("<BegGroup: ") != std::string_view::npos &&
        t.find("Family") != std::string_view::npos) {
        tkn.Kind = 5;
        return true;
    }
    for (auto [kind, tag] : {std::pair<int, std::string_view>{6, "<DrawPolygon: "}, {7, "<DrawBezier: "}})
        if (at == std::string_view::npos && (at = t.find(tag)) != std::string_view::npos) {
            tkn.Kind = static_cast<std::uint8_t>(kind);
            len = tag.size();
        }
    if (at == std::string_view::npos)
        return false;
    std::string args(t.substr(at + len));
    if (!args.empty() && args.back() == '>')
        args.pop_back();
    if (args.empty() || args.back() != ';')
        args += ';';
    tkn.Args = args;
    tkn.Count = Count_Of(args, ';');
    // Only the drawing tags are read; the job's size and marks are not used.
    if (tkn.Kind < 6)
        return true;
    return Split_Numbers(args, ';', tkn);
}
