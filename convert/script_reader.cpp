// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/script_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::string_view Ctx_Prefix = "ctx.";
constexpr std::string_view No_Clip_Marker = "<!-- NoClipping -->";

struct TKeyword {
    std::string_view Text;
    std::uint8_t Kind;
};

// Searched in this order: the style keywords come before the bare paint
// keywords they contain, and "fill" last catches any other fill command.
constexpr TKeyword Keywords[] = {
    {"beginPath", tkBegin_Path},
    {"moveTo(", tkMove_To},
    {"lineTo(", tkLine_To},
    {"bezierCurveTo(", tkCurve_To},
    {"strokeStyle = \"#", tkStroke_Style},
    {"stroke", tkStroke},
    {"fillStyle = \"#", tkFill_Style},
    {"fill", tkFill},
    {"closePath", tkClose_Path},
};

bool Starts_With_Ctx(std::string_view line)
{
    return line.substr(0, Ctx_Prefix.size()) == Ctx_Prefix;
}

// Deletes every occurrence of the two characters a b, scanning left to
// right without looking at what a deletion joins. Jumps from one a to the
// next, since most lines hold one pair at their end.
void Delete_Pairs(std::string& s, char a, char b)
{
    std::size_t r = s.find(a);
    if (r == std::string::npos)
        return;
    std::size_t w = r;
    const std::size_t n = s.size();
    while (r < n) {
        if (s[r] == a && r + 1 < n && s[r + 1] == b) {
            r += 2;
            continue;
        }
        std::size_t next = s.find(a, r + 1);
        if (next == std::string::npos)
            next = n;
        if (w != r)  // shifting left: copy forward is safe on overlap
            std::copy(s.begin() + r, s.begin() + next, s.begin() + w);
        w += next - r;
        r = next;
    }
    s.resize(w);
}

void Replace_Char(std::string& s, char from, char to)
{
    std::replace(s.begin(), s.end(), from, to);
}

// A plain decimal number with "." as separator and an optional exponent.
// Words such as "nan" or "inf" and hexadecimal floats are refused, and so
// are values no page could hold.
bool Parse_Coord(std::string_view text, float& v, bool& beyond)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exp_digits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++exp_digits;
        }
        if (exp_digits == 0)
            return false;
    }
    if (i != text.size())
        return false;

    // from_chars takes no leading "+"; the syntax is already checked.
    std::string_view body = text[0] == '+' ? text.substr(1) : text;
    double d = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), d);
    if (ec == std::errc::result_out_of_range) {
        // Too large even for a double (an underflow is merely malformed).
        beyond = std::isinf(std::strtod(std::string(body).c_str(), nullptr));
        return false;
    }
    if (ec != std::errc() || end != body.data() + body.size())
        return false;
    if (!std::isfinite(d) || std::fabs(d) > Script_Coord_Limit) {
        beyond = true;
        return false;
    }
    v = static_cast<float>(d);
    return true;
}

// Splits rest at blanks (runs count as one) into exactly want numbers.
bool Parse_Values(std::string_view rest, int want, THTML5_Op_Tkn& token)
{
    int count = 0;
    std::size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = rest.find(' ', i);
        if (end == std::string_view::npos)
            end = rest.size();
        if (count == want)
            return false;
        if (!Parse_Coord(rest.substr(i, end - i), token.Tkn_V[count], token.Tkn_Beyond))
            return false;
        ++count;
        i = end;
    }
    if (count != want)
        return false;
    token.Tkn_Count = count;
    return true;
}

int Hex_Digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Six hexadecimal digits at the start of text as red, green, blue.
bool Parse_Color(std::string_view text, THTML5_Op_Tkn& token)
{
    if (text.size() < 6)
        return false;
    for (int c = 0; c < 3; ++c) {
        int hi = Hex_Digit(text[2 * c]);
        int lo = Hex_Digit(text[2 * c + 1]);
        if (hi < 0 || lo < 0)
            return false;
        token.Tkn_V[c] = static_cast<float>(hi * 16 + lo);
    }
    token.Tkn_Count = 3;
    return true;
}

// The copy the keywords are searched in: statement ends and the closing
// quote of a style are dropped, commas become blanks so that the values
// split at blanks. One buffer per thread, reused, since a page has tens of
// thousands of lines.
const std::string& Working_Copy(std::string_view line)
{
    thread_local std::string w;
    w.assign(line);
    Delete_Pairs(w, ')', ';');
    Delete_Pairs(w, '"', ';');
    Replace_Char(w, ',', ' ');
    return w;
}

// Hands the finished path to list, one object per subpath. A path that
// is one subpath from its first operation on is what splitting would copy
// it into, so it goes to the list as it is: most paths of a page are single
// outlines, and copying each once more would double the building time.
void Finish_Path(TPDF_PathCore& core, TObj_List& list, std::unique_ptr<TPath_Obj>& p)
{
    const auto& ops = p->Ops;
    const bool single = !ops.empty() && ops.front().Kind == okMove &&
                        std::none_of(ops.begin() + 1, ops.end(), [](const TPath_Op& op) { return op.Kind == okMove; });
    if (single && p->Merge_Count == 0) {
        // The operations grew one by one; a large page keeps 100 000s of
        // objects, so the room past the last operation is given back.
        p->Ops.shrink_to_fit();
        list.push_back(std::move(p));
    } else {
        const std::size_t before = list.size();
        core.Obj_Split(list, *p);
        for (std::size_t k = before; k < list.size(); ++k)
            list[k]->Ops.shrink_to_fit();
    }
    p.reset();
}

}  // namespace

void Keep_Script_Lines(TStrings& lines)
{
    std::erase_if(lines, [](const std::string& line) { return !Starts_With_Ctx(line); });
}

bool Parse_Script_Line(std::string_view line, THTML5_Op_Tkn& token)
{
    // Field by field, so a token reused over a script keeps its buffer.
    token.Tkn_Line.assign(line);
    token.Tkn_Kind = tkNone;
    token.Tkn_Clip = cpClipping;
    token.Tkn_Count = 0;
    token.Tkn_Beyond = false;
    token.Tkn_V.fill(0);
    if (!Starts_With_Ctx(line))
        return false;

    const std::string& w = Working_Copy(line);
    for (const TKeyword& kw : Keywords) {
        std::size_t pos = w.find(kw.Text);
        // A keyword counts only after the first character; the "ctx."
        // prefix already guarantees that, the test keeps the rule explicit.
        if (pos == std::string::npos || pos < 1)
            continue;
        token.Tkn_Kind = kw.Kind;
        std::string_view rest = std::string_view(w).substr(pos + kw.Text.size());
        switch (kw.Kind) {
        case tkMove_To:
        case tkLine_To:
            return Parse_Values(rest, 2, token);
        case tkCurve_To:
            return Parse_Values(rest, 6, token);
        case tkStroke_Style:
        case tkFill_Style:
            return Parse_Color(rest, token);
        case tkStroke:
        case tkFill:
            if (line.find(No_Clip_Marker) != std::string_view::npos)
                token.Tkn_Clip = cpPainted;
            return true;
        default:
            return true;
        }
    }
    return false;
}

namespace {

// drop: the lines themselves, each freed once read (the token keeps its own
// copy), so that a large page's script shrinks while its objects grow.
void Build_From_Lines(TPDF_PathCore& core, TObj_List& list, const TStrings& lines, TStrings* drop)
{
    TfPt c{0, 0};
    std::unique_ptr<TPath_Obj> p;
    THTML5_Op_Tkn t;
    auto v = [&t](int i) { return TfPt{t.Tkn_V[i], t.Tkn_V[i + 1]}; };
    auto rgb = [&t](int i) { return static_cast<int>(std::nearbyint(t.Tkn_V[i])); };

    const std::size_t first = list.size();
    std::size_t ops = 0, dropped = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const bool parsed = Parse_Script_Line(lines[k], t);
        if (drop)
            std::string().swap((*drop)[k]);
        if (!parsed) {
            // A path with a point beyond the limit goes whole: leaving the
            // point out would join its neighbours by a cut never drawn.
            if (t.Tkn_Beyond && p) {
                p.reset();
                ++dropped;
            }
            continue;
        }
        const bool is_op = t.Tkn_Kind == tkMove_To || t.Tkn_Kind == tkLine_To || t.Tkn_Kind == tkCurve_To ||
                           t.Tkn_Kind == tkClose_Path;
        if (is_op && ++ops > Script_Max_Ops) {
            p.reset();
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(first), list.end());
            core.Debug_Msg("  Layer refused: more than " + std::to_string(Script_Max_Ops) + " drawing operations");
            return;
        }
        // Commands before the first begin-path act on no path: every
        // building operation ignores a null object.
        TPath_Obj* obj = p.get();
        switch (t.Tkn_Kind) {
        case tkBegin_Path:
            if (p)
                Finish_Path(core, list, p);
            p = core.Obj_New();
            break;
        case tkMove_To:
            core.Obj_Move_To(obj, c, c, v(0));
            break;
        case tkLine_To:
            core.Obj_Line_To(obj, c, c, 0, v(0));
            break;
        case tkCurve_To:
            core.Obj_Curve_To(obj, c, c, v(0), v(2), v(4));
            break;
        case tkStroke:
        case tkFill:
            core.Obj_Paint(obj, t.Tkn_Clip);
            break;
        case tkStroke_Style:
            core.Obj_Stroke(obj, rgb(0), rgb(1), rgb(2));
            break;
        case tkFill_Style:
            core.Obj_Fill(obj, rgb(0), rgb(1), rgb(2));
            break;
        case tkClose_Path:
            core.Obj_Close(obj, c, c);
            break;
        default:
            break;
        }
    }
    if (p)
        Finish_Path(core, list, p);
    if (dropped > 0) {
        const std::string why = std::to_string(dropped) + (dropped == 1 ? " path" : " paths") +
                                " dropped, a coordinate beyond " + std::to_string(int(Script_Coord_Limit)) + " pt";
        core.Note_Page_Fault(why);
    }
}

}  // namespace

void Build_From_Script(TPDF_PathCore& core, TObj_List& list, const TStrings& lines)
{
    Build_From_Lines(core, list, lines, nullptr);
}

void Build_From_Script(TPDF_PathCore& core, TObj_List& list, TStrings&& lines)
{
    Build_From_Lines(core, list, lines, &lines);
}
