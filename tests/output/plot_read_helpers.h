// SPDX-License-Identifier: AGPL-3.0-or-later
// A core that keeps its messages, and short texts of read objects, for the
// plot file reader tests.
#pragma once

#include "core/path_core.h"
#include "output/plot_read.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// Unit code outside the table: Unit_To_Pt leaves numbers as they are, so a
// test sees the file's numbers in the objects.
inline constexpr TPlot_Unit Unit_Raw = 8;

struct TPlot_Core {
    TPDF_PathCore Core;
    std::vector<std::string> Msgs;

    TPlot_Core()
    {
        Core.OnDebug = [this](TMsg_Code, const std::string& m) { Msgs.push_back(m); };
    }
    bool Said(const std::string& part) const
    {
        for (const auto& m : Msgs)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
};

inline std::string Pt_Text(TfPt p)
{
    char b[64];
    std::snprintf(b, sizeof b, "%g,%g", p.X, p.Y);
    return b;
}

// "M x,y L x,y C x,y x,y x,y" for the points each operation goes to (a
// curve's start is left out), pen as "P<n> " in front when not 0.
inline std::string Obj_Text(const TPath_Obj& obj)
{
    std::string s = obj.Pen ? "P" + std::to_string(obj.Pen) + " " : "";
    for (const TPath_Op& op : obj.Ops) {
        if (!s.empty() && s.back() != ' ')
            s += ' ';
        if (op.Kind == okMove)
            s += "M" + Pt_Text(op.Pt[1]);
        else if (op.Kind == okLine)
            s += "L" + Pt_Text(op.Pt[1]);
        else if (op.Kind == okCurve)
            s += "C" + Pt_Text(op.Pt[1]) + " " + Pt_Text(op.Pt[2]) + " " + Pt_Text(op.Pt[3]);
    }
    return s;
}

inline std::vector<std::string> List_Text(const TObj_List& list)
{
    std::vector<std::string> v;
    for (const auto& o : list)
        v.push_back(Obj_Text(*o));
    return v;
}

inline TStrings Lines_Of(const std::string& text)
{
    TStrings lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}
