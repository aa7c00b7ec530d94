// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/text_format.h"
#include "core/path_walk.h"
#include "output/plot_writers.h"
#include "output/writer_common.h"

#include <cmath>

void Write_BZ_Walk(const TObj_List& objects, TStrings& lines, const std::function<void(std::string&, TfPt)>& P)
{
    // Each line is built in place: a page writes hundreds of thousands.
    auto Line = [&](const char* cmd, TfPt p) {
        std::string text(cmd);
        P(text, p);
        lines.push_back(std::move(text));
    };
    TfPt c{0, 0};
    for (const auto& obj : objects)
        Walk_Ops(obj->Ops, TOp_Walker{[&](const TPath_Op& op) {
                                          Line("M", op.Pt[1]);
                                          c = op.Pt[1];
                                      },
                                      [&](const TPath_Op& op) {
                                          Line("D", op.Pt[1]);
                                          c = op.Pt[1];
                                      },
                                      [&](const TPath_Op& op) {
                                          // BZ1 continues from the pen position, BZ0 starts anew.
                                          bool joined = std::fabs(c.X - op.Pt[0].X) < 0.01f &&
                                                        std::fabs(c.Y - op.Pt[0].Y) < 0.01f;
                                          std::string text = joined ? "BZ1" : "BZ0";
                                          text.reserve(4 * 24);
                                          for (int i = 0; i < 4; ++i) {
                                              text += ',';
                                              P(text, op.Pt[i]);
                                          }
                                          lines.push_back(std::move(text));
                                          c = op.Pt[3];
                                      }});
}

void Write_GPGL(const TPlot_Frame& frame, const TObj_List& objects, TStrings& lines, TPlot_Unit unit)
{
    const TfPt o = frame.Reg.Origin;
    Write_BZ_Walk(objects, lines, [&](std::string& out, TfPt p) {
        float y = p.Y - o.Y, x = p.X - o.X;
        Append_Fixed_Pair(out, Pt_To_Unit(unit, y), Pt_To_Unit(unit, x), 4, 4);
    });
}
