// SPDX-License-Identifier: AGPL-3.0-or-later
// HP-GL style PLT: the text is cut into ";"-ended pieces and read as the
// common HP-GL subset: IN, PA, PR, PU and PD with any number of points, IP
// and SC scaling; SP, LT, PG and other instructions do not move the pen.
// A pen-up move starts an object, pen-down moves draw lines. Both the
// blank-separated points of pen plotter files and the comma-separated runs
// of merged-run files are read.
#include "output/plot_read_util.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Every ";" ends an instruction (kept with it); text after the last ";" of
// a line is dropped, except at the end of the file: many programs leave
// the last instruction's ";" out, and that instruction is meant all the
// same. The file line of each instruction goes to src_out.
bool Cut_Instructions(TPDF_PathCore& core, const TStrings& lines, const TPlot_Source* src, TStrings& out,
                      TPlot_Source& src_out)
{
    if (src)
        src_out.File_Name = src->File_Name;
    constexpr const char* Blank = " \t\r\n\x03";
    std::size_t last_line = lines.size();
    for (std::size_t i = lines.size(); i-- > 0;)
        if (lines[i].find_first_not_of(Blank) != std::string::npos) {
            last_line = i;
            break;
        }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        std::size_t b = 0;
        for (std::size_t e = l.find(';'); e != std::string::npos; e = l.find(';', b)) {
            if (out.size() >= Plot_Max_Lines) {
                std::string who = src && !src->File_Name.empty() ? "Plot file " + src->File_Name : "Plot";
                core.Debug_Msg(mcMsg, "  " + who + ", line " + std::to_string(src ? src->Line_Of(i) : int(i) + 1) +
                                          ": more than " + std::to_string(Plot_Max_Lines) +
                                          " instructions, reading stopped");
                return false;
            }
            out.push_back(l.substr(b, e + 1 - b));
            src_out.Line_No.push_back(src ? src->Line_Of(i) : static_cast<int>(i) + 1);
            b = e + 1;
        }
        if (i == last_line && l.find_first_not_of(Blank, b) != std::string::npos) {
            out.push_back(l.substr(b) + ";");
            src_out.Line_No.push_back(src ? src->Line_Of(i) : static_cast<int>(i) + 1);
        }
    }
    return true;
}

// One instruction of a ";"-ended piece: its two-letter mnemonic (upper
// case) and the text of its parameters. HP-GL lets instructions follow each
// other without ";" ("PU0,0PD10,0"), so a piece may hold several.
struct THPGL_Cmd {
    std::string Name;
    std::string_view Args;
};

std::vector<THPGL_Cmd> Split_Mnemonics(std::string_view t)
{
    std::vector<THPGL_Cmd> cmds;
    auto Letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::size_t i = 0;
    while (i < t.size()) {
        if (!(i + 1 < t.size() && Letter(t[i]) && Letter(t[i + 1]))) {
            ++i;  // blanks, line ends and stray characters between instructions
            continue;
        }
        THPGL_Cmd c{Plot_Upper(t.substr(i, 2)), {}};
        std::size_t e = i + 2;
        // A label's text runs to the end of the piece; nothing in it is an
        // instruction.
        if (c.Name == "LB") {
            cmds.push_back(c);
            break;
        }
        while (e < t.size() && !Letter(t[e]) && t[e] != ';')
            ++e;
        c.Args = t.substr(i + 2, e - i - 2);
        cmds.push_back(c);
        i = e;
    }
    return cmds;
}

// The numbers of a parameter text, split at commas and blanks. False, with
// the field in bad, at one that is not a number.
bool Hpgl_Numbers(std::string_view args, std::vector<float>& v, std::string& bad)
{
    v.clear();
    std::size_t b = 0;
    while (b <= args.size()) {
        std::size_t e = args.find_first_of(", \t", b);
        if (e == std::string_view::npos)
            e = args.size();
        std::string_view field = Plot_Trim(args.substr(b, e - b));
        float x = 0;
        if (!field.empty()) {
            if (!Plot_Number(field, x)) {
                bad = std::string(field);
                return false;
            }
            v.push_back(x);
        }
        b = e + 1;
    }
    return true;
}

// The pen's state through a file: absolute or relative points, up or
// down, and the user scale of IP/SC. Positions are in plotter units.
class THPGL_Pen {
public:
    explicit THPGL_Pen(TPlot_Walk& w) : W_(w) {}

    // False when reading stops (command limit).
    bool Do(const std::string& name, const std::vector<float>& v, std::size_t index)
    {
        if (name == "IN") {
            S_ = {};
            return true;
        }
        if (name == "PA" || name == "PR") {
            S_.Relative = name == "PR";
            return Go(v, index);
        }
        if (name == "PU" || name == "PD") {
            S_.Down = name == "PD";
            return Go(v, index);
        }
        if (name == "IP")
            Set_P1_P2(v);
        else if (name == "SC")
            Set_Scale(v);
        // SP, LT, PG and all others do not move the pen.
        return true;
    }

private:
    // What IN resets.
    struct TState {
        bool Relative = false, Down = false, Scaled = false;
        TfPt Pos{0, 0};
        // Scaling points (plotter units) and the user range they stand for.
        TfPt P1{0, 0}, P2{10000, 10000};
        float X_Min = 0, X_Max = 1, Y_Min = 0, Y_Max = 1;
    };
    TPlot_Walk& W_;
    TState S_;

    float Fx() const { return (S_.P2.X - S_.P1.X) / (S_.X_Max - S_.X_Min); }
    float Fy() const { return (S_.P2.Y - S_.P1.Y) / (S_.Y_Max - S_.Y_Min); }

    TfPt Target(float x, float y) const
    {
        if (S_.Relative)
            return S_.Scaled ? TfPt{S_.Pos.X + x * Fx(), S_.Pos.Y + y * Fy()} : TfPt{S_.Pos.X + x, S_.Pos.Y + y};
        if (S_.Scaled)
            return {S_.P1.X + (x - S_.X_Min) * Fx(), S_.P1.Y + (y - S_.Y_Min) * Fy()};
        return {x, y};
    }

    bool Start_Obj(std::size_t index, TfPt at)
    {
        if (!W_.Take_Op(index))
            return false;
        W_.New_Obj();
        W_.Core.Obj_Move_To(W_.Obj(), W_.Cur, W_.Cur, at);
        return true;
    }

    // A pen that is up goes to the last pair and starts an object there;
    // one that is down draws a line to each pair (from where it stands when
    // no object is open yet).
    bool Go(const std::vector<float>& v, std::size_t index)
    {
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
            const TfPt p = Target(v[k], v[k + 1]);
            if (!S_.Down) {
                S_.Pos = p;
                continue;
            }
            if (!W_.Obj() && !Start_Obj(index, S_.Pos))
                return false;
            const float xy[2] = {p.X, p.Y};
            if (!W_.Line_Pairs(index, xy, 1, 0))
                return false;
            S_.Pos = p;
        }
        if (!S_.Down && v.size() >= 2)
            return Start_Obj(index, S_.Pos);
        return true;
    }

    void Set_P1_P2(const std::vector<float>& v)
    {
        if (v.size() >= 4) {
            S_.P1 = {v[0], v[1]};
            S_.P2 = {v[2], v[3]};
        } else if (v.size() >= 2) {
            S_.P2 = {S_.P2.X - S_.P1.X + v[0], S_.P2.Y - S_.P1.Y + v[1]};
            S_.P1 = {v[0], v[1]};
        } else {
            S_.P1 = {0, 0};
            S_.P2 = {10000, 10000};
        }
    }

    // SC xmin,xmax,ymin,ymax maps the user range onto P1..P2; without
    // parameters (or with an empty range) scaling is off.
    void Set_Scale(const std::vector<float>& v)
    {
        S_.Scaled = v.size() >= 4 && v[1] != v[0] && v[3] != v[2];
        if (S_.Scaled) {
            S_.X_Min = v[0];
            S_.X_Max = v[1];
            S_.Y_Min = v[2];
            S_.Y_Max = v[3];
        }
    }
};

}  // namespace

void Read_PLT(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
              const TPlot_Source* src)
{
    if (lines.empty())
        return;
    TPlot_Walk w(core, list, src);
    TStrings instr;
    TPlot_Source instr_src;
    // Past the limit the instructions cut so far are still read.
    Cut_Instructions(core, lines, src, instr, instr_src);
    // Messages from here on name the file line of the instruction.
    w.Use_Source(&instr_src);
    THPGL_Pen pen(w);
    std::vector<float> v;
    std::string bad;
    for (std::size_t i = 0; i < instr.size(); ++i) {
        bool go_on = true;
        for (const THPGL_Cmd& c : Split_Mnemonics(instr[i])) {
            if (c.Name == "LB")
                continue;
            if (!Hpgl_Numbers(c.Args, v, bad)) {
                w.Bad_Number(i, bad);
                go_on = false;
                break;
            }
            if (!(go_on = pen.Do(c.Name, v, i)))
                break;
        }
        if (!go_on)
            break;
    }
    w.Finish(unit, mode);
}
