// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/common/multilang.h"

#include "app/common/num_text.h"

#include <array>
#include <charconv>

namespace {

// Index = table number - 1.
constexpr std::array<const char*, 21> Lang_Controls{
    "CB_Load_Inc_FillObj",  "CB_Opti_SameObj",   "CB_Opti_SmallObj", "Lbl_Opti_SmallObj",
    "CB_Opti_AdjStartPt",   "CB_Opti_Line",      "CB_Opti_Curve",    "CB_Opti_Near",
    "CB_Render_Show_Layer_Color", "CB_Warn_Opened", "CB_Warn_Angle", "Lbl_Angle_Warnning",
    "CB_Warn_Line",         "CB_Warn_Curve",     "CB_Warn_Near",     "Lbl_HalfCut_Name",
    "Lbl_FlexCut_Name",     "Lbl_Curve_Delta",   "GB_Deprecated",    "Btn_Obj_Dump",
    "CB_Load_PDF_Source",
};

std::vector<std::string> Split_Pieces(const std::string& line)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const auto at = line.find("::", from);
        pieces.push_back(Trim_Text(line.substr(from, at == std::string::npos ? std::string::npos : at - from)));
        if (at == std::string::npos)
            return pieces;
        from = at + 2;
    }
}

bool Read_Int(const std::string& s, int& value)
{
    if (s.empty())
        return false;
    const char* b = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(b, s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::vector<TLang_Line> Parse_MultiLang(const std::string& text)
{
    std::vector<TLang_Line> out;
    // A byte order mark, as editors like to add, is not part of line 1.
    std::size_t from = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (from < text.size()) {
        auto end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const auto pieces = Split_Pieces(text.substr(from, end - from));
        from = end + 1;
        TLang_Line line;
        if (pieces.size() != 3 || !Read_Int(pieces[0], line.No))
            continue;
        line.Korean = pieces[1];
        line.English = pieces[2];
        out.push_back(std::move(line));
    }
    return out;
}

std::string Lang_Control_Name(int no)
{
    if (no < 1 || no > static_cast<int>(Lang_Controls.size()))
        return {};
    return Lang_Controls[static_cast<std::size_t>(no - 1)];
}

std::string Lang_Text(const std::vector<TLang_Line>& table, const std::string& english, bool in_english)
{
    if (in_english)
        return english;
    for (const TLang_Line& line : table)
        if (line.No > static_cast<int>(Lang_Controls.size()) && line.English == english)
            return line.Korean;
    return english;
}
