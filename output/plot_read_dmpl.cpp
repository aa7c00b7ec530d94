// SPDX-License-Identifier: AGPL-3.0-or-later
// DMPL: "P" sets the pen, "U" starts an object, "D" draws lines; and the
// rewriting of compact DMPL into one command per line.
#include "output/plot_read_util.h"

#include <algorithm>

void Read_DMPL(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
               const TPlot_Source* src)
{
    if (lines.empty())
        return;
    TPlot_Walk w(core, list, src);
    TDMPL_Op_Tkn tkn;
    int pen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto verdict = w.Parse_Line(Parse_DMPL, lines[i], i, tkn);
        if (verdict == TPlot_Walk::lvStop)
            break;
        if (verdict == TPlot_Walk::lvSkip)
            continue;
        const std::vector<float>& v = tkn.Values;
        if (tkn.Kind == 3) {
            pen = Plot_Int(tkn.Args);
        } else if (tkn.Kind == 2) {
            if (v.size() < 2)
                continue;
            if (!w.Take_Op(i))
                break;
            // An object carries the pen that was current when it was finished.
            if (w.Obj())
                w.Obj()->Pen = pen;
            w.New_Obj(pen);
            core.Obj_Move_To(w.Obj(), w.Cur, w.Cur, {v[0], v[1]});
        } else if (tkn.Kind == 1) {
            const std::size_t pairs = std::min<std::size_t>(static_cast<std::size_t>(tkn.Count), v.size() / 2);
            if (!w.Line_Pairs(i, v.data(), pairs, 0))
                break;
        }
    }
    if (w.Obj())
        w.Obj()->Pen = pen;
    w.Finish(unit, mode);
}

namespace {

// The compact text, with the file line where each of its characters began.
struct TCompact {
    std::string S;
    std::vector<std::size_t> Line_Start;  // offset in S where each file line begins
    std::vector<int> Line_No;             // that line's number in the file

    int Line_At(std::size_t offset) const
    {
        auto it = std::upper_bound(Line_Start.begin(), Line_Start.end(), offset);
        std::size_t k = it == Line_Start.begin() ? 0 : static_cast<std::size_t>(it - Line_Start.begin()) - 1;
        return k < Line_No.size() ? Line_No[k] : 1;
    }
};

// The next "U," or "D," at or after from; npos when none.
std::size_t Next_Cmd(const std::string& s, std::size_t from)
{
    for (std::size_t i = from; i + 1 < s.size(); ++i)
        if ((s[i] == 'U' || s[i] == 'D') && s[i + 1] == ',')
            return i;
    return std::string::npos;
}

// The lines joined with CR LF, with every ",e@" left out.
TCompact Join_Compact(const TStrings& lines, const std::vector<int>* line_no)
{
    std::string whole;
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            whole += "\r\n";
        starts.push_back(whole.size());
        whole += lines[i];
    }
    TCompact c;
    std::size_t next_line = 0;
    for (std::size_t i = 0; i < whole.size();) {
        while (next_line < starts.size() && starts[next_line] <= i) {
            c.Line_Start.push_back(c.S.size());
            c.Line_No.push_back(line_no && next_line < line_no->size() ? (*line_no)[next_line]
                                                                         : static_cast<int>(next_line) + 1);
            ++next_line;
        }
        if (whole.compare(i, 3, ",e@") == 0) {
            i += 3;
            continue;
        }
        c.S += whole[i++];
    }
    return c;
}

bool Has_Any(const TStrings& lines, std::string_view what)
{
    for (const std::string& l : lines)
        if (l.find(what) != std::string::npos)
            return true;
    return false;
}

}  // namespace

void Normalize_DMPL(TStrings& lines, std::vector<int>* line_no)
{
    if (!Has_Any(lines, "ER") || !(Has_Any(lines, "U,") || Has_Any(lines, "D,")))
        return;
    TCompact c = Join_Compact(lines, line_no);
    const std::string& s = c.S;
    TStrings out;
    std::vector<int> out_no;
    std::size_t pos = Next_Cmd(s, 0);
    while (pos != std::string::npos && pos < s.size() && out.size() < Plot_Max_Lines) {
        const char cmd = s[pos];
        const std::size_t body = pos + 2;
        const std::size_t next = Next_Cmd(s, body);
        std::string piece = std::string(1, cmd) + " " + s.substr(body, (next == std::string::npos ? s.size() : next) - body);
        pos = next;
        if (piece.find(";:") != std::string::npos || piece.size() <= 3)
            continue;
        // Pairs: every second comma becomes a blank. Line breaks inside a
        // command are blanks too.
        int commas = 0;
        for (char& ch : piece) {
            if (ch == ',' && ++commas % 2 == 0)
                ch = ' ';
            else if (ch == '\r' || ch == '\n')
                ch = ' ';
        }
        out.push_back(std::move(piece));
        out_no.push_back(c.Line_At(body - 2));
    }
    lines = std::move(out);
    if (line_no)
        *line_no = std::move(out_no);
}
