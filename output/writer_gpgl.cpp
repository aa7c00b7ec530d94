// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/text_format.h"
#include "core/path_walk.h"
#include "output/plot_writers.h"
#include "output/writer_common.h"

#include <cmath>

void Write_BZ_Walk(const TObj_List& objects, TStrings& lines, const std::function<std::string(TfPt)>& P)
{
    TfPt c{0, 0};
    for (const auto& obj : objects)
        Walk_Ops(obj->Ops, TOp_Walker{[&](const TPath_Op& op) {
                                          lines.push_back("M" + P(op.Pt[1]));
                                          c = op.Pt[1];
                                      },
                                      [&](const TPath_Op& op) {
                                          lines.push_back("D" + P(op.Pt[1]));
                                          c = op.Pt[1];
                                      },
                                      [&](const TPath_Op& op) {
                                          // BZ1 continues from the pen position, BZ0 starts anew.
                                          bool joined = std::fabs(c.X - op.Pt[0].X) < 0.01f &&
                                                        std::fabs(c.Y - op.Pt[0].Y) < 0.01f;
                                          std::string text = joined ? "BZ1" : "BZ0";
                                          for (int i = 0; i < 4; ++i)
                                              text += "," + P(op.Pt[i]);
                                          lines.push_back(std::move(text));
                                          c = op.Pt[3];
                                      }});
}

void Write_GPGL(const TPDF_PathCore& core, const TObj_List& objects, TStrings& lines, TPlot_Unit unit)
{
    const TfPt o = core.Reg.Origin;
    Write_BZ_Walk(objects, lines, [&](TfPt p) {
        float y = p.Y - o.Y, x = p.X - o.X;
        return Fixed_Pair(Pt_To_Unit(unit, y), Pt_To_Unit(unit, x), 4, 4);
    });
}
