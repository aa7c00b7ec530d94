// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/plot_writers.h"
#include "output/writer_common.h"

namespace {

struct TTsf_Tags {
    const char* Polygon;
    const char* Bezier;
};

// The two passes write their tags with different blanks; the laser's job
// reader takes both.
constexpr TTsf_Tags Tags_Red{"<DrawPolygon: 2;", "<DrawBezier: "};
constexpr TTsf_Tags Tags_Green{" <DrawPolygon: 2; ", " <DrawBezier:     "};

std::string Color_Text(TColor c)
{
    return std::to_string(c & 0xFF) + ";" + std::to_string((c >> 8) & 0xFF) + ";" +
           std::to_string((c >> 16) & 0xFF) + ";";
}

template <typename Pred>
void Write_Pass(const TObj_List& objects, TStrings& lines, TPlot_Unit unit, int& g, const TTsf_Tags& tags,
                Pred take)
{
    // "x;y" appended to a command built in place.
    auto T = [&](std::string& out, TfPt p) {
        Append_Int_Text(out, Pt_To_Unit(unit, p.X));
        out += ';';
        Append_Int_Text(out, Pt_To_Unit(unit, p.Y));
    };
    for (const auto& obj : objects) {
        if (!take(obj->Stroke_Color))
            continue;
        ++g;
        const std::string family = "Family_" + std::to_string(g) + ">";
        const std::string K = Color_Text(obj->Stroke_Color);
        lines.push_back("<BegGroup: " + family);
        for (const TPath_Op& op : obj->Ops) {
            if (op.Kind != okLine && op.Kind != okCurve)
                continue;
            std::string text = op.Kind == okLine ? tags.Polygon : tags.Bezier;
            text += K;
            const int last = op.Kind == okLine ? 1 : 3;
            for (int i = 0; i <= last; ++i) {
                if (i > 0)
                    text += ';';
                T(text, op.Pt[size_t(i)]);
            }
            text += '>';
            lines.push_back(std::move(text));
        }
        lines.push_back("<EndGroup: " + family);
    }
}

}  // namespace

void Write_TSF(const TPlot_Frame&, const TObj_List& objects, TStrings& lines, TPlot_Unit unit)
{
    lines.push_back("");
    lines.push_back("<BegGroup: DrawCommands>");
    lines.push_back("");
    int g = 1000;
    Write_Pass(objects, lines, unit, g, Tags_Red, [](TColor c) { return (c & 0xFF) == 0xFF; });
    g += 1000;
    Write_Pass(objects, lines, unit, g, Tags_Green, [](TColor c) { return (c & 0x8000) != 0; });
    lines.push_back("");
    lines.push_back("<EndGroup: DrawCommands>");
}
