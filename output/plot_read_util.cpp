// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/plot_read_util.h"

#include "core/build_objs.h"

#include <charconv>
#include <cmath>

std::string_view Plot_Trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

std::string Plot_Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

bool Plot_Number(std::string_view field, float& v)
{
    std::string_view s = Plot_Trim(field);
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    // from_chars reads "." as the decimal separator whatever the locale.
    double d = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return false;
    if (!std::isfinite(d) || std::fabs(d) > Plot_Max_Value)
        return false;
    v = static_cast<float>(d);
    return true;
}

int Plot_Int(std::string_view text)
{
    std::string_view s = Plot_Trim(text);
    int base = 10;
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    else if (!s.empty() && s[0] == '$') {
        s.remove_prefix(1);
        base = 16;
    }
    bool neg = !s.empty() && s[0] == '-' && base == 10;
    if (neg)
        s.remove_prefix(1);
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v > 0x7FFFFFFFu)
        return 0;
    return neg ? -static_cast<int>(v) : static_cast<int>(v);
}

int Plot_Round_Half(int twice)
{
    return static_cast<int>(std::nearbyint(twice / 2.0));
}

std::string Plot_Quote(std::string_view field)
{
    std::string q;
    for (char c : field.substr(0, 40))
        q += static_cast<unsigned char>(c) < ' ' ? '?' : c;
    if (field.size() > 40)
        q += "...";
    return q;
}

// ---------------------------------------------------------------------------

TPlot_Walk::TPlot_Walk(TPDF_PathCore& core, TObj_List& list, const TPlot_Source* src)
    : Core(core), List_(list), Src_(src)
{
    Lap_.Lap_Start();
    Core.Objs_Clear(List_);
}

void TPlot_Walk::Flush()
{
    if (Obj_)
        Core.Obj_Split(List_, *Obj_);
    Obj_.reset();
}

void TPlot_Walk::New_Obj(int pen)
{
    Flush();
    Obj_ = Core.Obj_New();
    Obj_->Pen = pen;
}

std::string TPlot_Walk::Where(std::size_t index) const
{
    std::string line = "line " + std::to_string(Src_ ? Src_->Line_Of(index) : static_cast<int>(index) + 1);
    if (Src_ && !Src_->File_Name.empty())
        return "Plot file " + Src_->File_Name + ", " + line;
    return "Plot " + line;
}

bool TPlot_Walk::Take_Op(std::size_t index)
{
    if (Ops_ < Plot_Max_Ops) {
        ++Ops_;
        return true;
    }
    Core.Debug_Msg(mcMsg, "  " + Where(index) + ": more than " + std::to_string(Plot_Max_Ops) +
                              " drawing commands, reading stopped");
    return false;
}

bool TPlot_Walk::Line_Pairs(std::size_t index, const float* xy, std::size_t pairs, float res)
{
    for (std::size_t k = 0; k < pairs; ++k) {
        if (!Take_Op(index))
            return false;
        Core.Obj_Line_To(Obj(), Cur, Cur, res, {xy[2 * k], xy[2 * k + 1]});
    }
    return true;
}

void TPlot_Walk::Bad_Number(std::size_t index, const std::string& field)
{
    Core.Debug_Msg(mcMsg, "  " + Where(index) + ": \"" + Plot_Quote(field) + "\" is not a number, reading stopped");
}

void TPlot_Walk::Finish(TPlot_Unit unit, int mode)
{
    Flush();
    Plot_To_Page(Core, List_, unit, mode);
    Limit_Flattening();
    TReport report;
    Build_Objs(Core, List_, report, 0.2f);
    Core.Debug_Msg(mcMsg, "  Total Time : " + Ms_Text(Lap_.Lap_Ms()) + " ms");
}

// Measuring flattens every line and curve into points spaced by the
// resolution, so a few huge coordinates could ask for more memory than
// there is. Objects past the budget are left out.
void TPlot_Walk::Limit_Flattening()
{
    double total = 0;
    for (std::size_t i = 0; i < List_.size(); ++i) {
        total += Plot_Flat_Cost(*List_[i], 0.2f);
        if (total <= Plot_Max_Flat_Pts)
            continue;
        const std::size_t kept = i;
        const std::size_t all = List_.size();
        List_.resize(kept);
        std::string who = Src_ && !Src_->File_Name.empty() ? "Plot file " + Src_->File_Name : "Plot";
        Core.Debug_Msg(mcMsg, "  " + who + ": too large to show whole, " + std::to_string(kept) + " of " +
                                  std::to_string(all) + " objects kept");
        return;
    }
}
