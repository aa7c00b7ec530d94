// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/writer_common.h"

#include "core/text_format.h"
#include "core/units.h"

#include <charconv>

std::string Int_Text(double v)
{
    return std::to_string(Round_Even(v));
}

void Append_Int_Text(std::string& out, double v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, Round_Even(v));
    out.append(buf, r.ptr);
}

std::string UD_Point_Text(TfPt p, TfPt o, TPlot_Unit unit, bool as_float)
{
    auto number = [as_float](std::string& out, double v) {
        if (as_float)
            Append_Fixed(out, v, 1, 4);
        else
            Append_Int_Text(out, v);
    };
    const float y = p.Y - o.Y, x = p.X - o.X;
    std::string text;
    number(text, Pt_To_Unit(unit, y));
    text += ',';
    number(text, Pt_To_Unit(unit, x));
    text += ' ';
    return text;
}

TdPt4 Op_Curve_Pts(const TPath_Op& op)
{
    TdPt4 P;
    for (int i = 0; i < 4; ++i)
        P[i] = {op.Pt[i].X, op.Pt[i].Y};
    return P;
}

TfPt Op_Curve_Point(const TdPt4& P, double t)
{
    TdPt p = Bezier_Point(P, t);
    return {static_cast<float>(p.X), static_cast<float>(p.Y)};
}
