// SPDX-License-Identifier: AGPL-3.0-or-later
// HP-GL style PLT: the text is cut into ";"-ended instructions; "PU" starts
// an object, "PD" draws lines to its pairs. Both the blank-separated points
// of pen plotter files and the comma-separated runs of merged-run files
// are read.
#include "output/plot_read_util.h"

#include <algorithm>

namespace {

// Every ";" ends an instruction (kept with it); text after the last ";" of
// a line is dropped. The file line of each instruction goes to src_out.
bool Cut_Instructions(TPDF_PathCore& core, const TStrings& lines, const TPlot_Source* src, TStrings& out,
                      TPlot_Source& src_out)
{
    if (src)
        src_out.File_Name = src->File_Name;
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
    }
    return true;
}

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
    TPLT_Op_Tkn tkn;
    for (std::size_t i = 0; i < instr.size(); ++i) {
        const auto verdict = w.Parse_Line(Parse_PLT, instr[i], i, tkn);
        if (verdict == TPlot_Walk::lvStop)
            break;
        if (verdict == TPlot_Walk::lvSkip)
            continue;
        const std::vector<float>& v = tkn.Values;
        if (tkn.Kind == 1) {
            if (v.size() < 2)
                continue;
            if (!w.Take_Op(i))
                break;
            w.New_Obj();
            core.Obj_Move_To(w.Obj(), w.Cur, w.Cur, {v[0], v[1]});
        } else if (tkn.Kind == 2) {
            const std::size_t pairs =
                std::min<std::size_t>(static_cast<std::size_t>(std::max(0, Plot_Round_Half(tkn.Count + 1))), v.size() / 2);
            if (!w.Line_Pairs(i, v.data(), pairs, 0))
                break;
        }
    }
    w.Finish(unit, mode);
}
