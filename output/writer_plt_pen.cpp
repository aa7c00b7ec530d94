// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/writer_plt_pen.h"
#include "core/path_walk.h"

#include "core/units.h"
#include "output/writer_common.h"

namespace {

void Write_Header(TStrings& lines)
{
    lines.push_back("IN;");
    for (int i = 1; i <= 8; ++i)
        lines.push_back("VS32," + std::to_string(i) + ";");
    lines.push_back("WU0;");
    for (int i = 1; i <= 8; ++i)
        lines.push_back("PW0.350," + std::to_string(i) + ";");
    lines.push_back("LT;");
    lines.push_back("SP5;");
}

}  // namespace

int Pen_Distance(TColor a, TColor b)
{
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        d += (ca - cb) * (ca - cb);
    }
    return d;
}

int Pen_Of(const TPen_Table& pens, TColor c)
{
    for (int i = 0; i < 8; ++i)
        if (pens.Pen_Color[static_cast<size_t>(i)] == c)
            return i + 1;
    if (!pens.Nearest)
        return 0;
    int best = 1;
    for (int i = 1; i < 8; ++i)
        if (Pen_Distance(pens.Pen_Color[static_cast<size_t>(i)], c) <
            Pen_Distance(pens.Pen_Color[static_cast<size_t>(best - 1)], c))
            best = i + 1;
    return best;
}

void Write_PLT_Pen(const TPlot_Frame& frame, const TObj_List& objects, TStrings& lines, const TPen_Table& pens,
                   const TStrings& setup)
{
    const TfPt o = frame.Reg.Origin;
    // Each command built in place: one per point of the page.
    auto Cmd = [&](bool down, TfPt p) {
        float y = p.Y - o.Y - pens.Page_H / 2;
        float x = p.X - o.X - pens.Page_W / 2;
        std::string text(down ? "PD" : "PU");
        Append_Int_Text(text, Pt_To_Px(pens.Dpi, y));
        text += ' ';
        Append_Int_Text(text, Pt_To_Px(pens.Dpi, x));
        text += ';';
        lines.push_back(std::move(text));
    };

    Write_Header(lines);
    // The frame leaves a 12 mm band at the top of the page outside it.
    const float m = Mm_To_Pt(12);
    Cmd(false, {0, m});
    Cmd(true, {pens.Page_W, m});
    Cmd(true, {pens.Page_W, pens.Page_H});
    Cmd(true, {0, pens.Page_H});
    Cmd(true, {0, m});
    lines.insert(lines.end(), setup.begin(), setup.end());

    for (const auto& obj : objects) {
        lines.push_back("LT;");
        const int pen = pens.Tool > 0 ? pens.Tool : Pen_Of(pens, obj->Stroke_Color);
        lines.push_back("SP" + std::to_string(pen) + ";");
        Walk_Ops(obj->Ops, TOp_Walker{[&](const TPath_Op& op) { Cmd(false, op.Pt[1]); },
                                      [&](const TPath_Op& op) {
                                          if (Partly_Covered(op)) {
                                              TCut_Split s =
                                                  Split_Covered_Line(op.Pt[0], op.Pt[1], op.Mark_A, op.Mark_B);
                                              Cmd(s.Cut1, s.Mid);
                                              Cmd(s.Cut2, s.Finish);
                                          } else {
                                              Cmd(true, op.Pt[1]);
                                          }
                                      },
                                      [&](const TPath_Op& op) {
                                          // Every second flattened point and the last one: half
                                          // the moves for the plotter at the build's resolution.
                                          const TOp_Pts pts = op.Res_Pts();
                                          const size_t n = pts.size();
                                          for (size_t i = 0; i + 1 < n; i += 2)
                                              Cmd(true, pts[i]);
                                          if (n > 0)
                                              Cmd(true, pts[n - 1]);
                                      }});
    }
    lines.push_back("SP0;");
}
