// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/text_format.h"
#include "output/plot_writers.h"
#include "output/writer_common.h"

// The body of an MPF job: GP-GL commands, but horizontal first and measured
// from the page's top-left corner, so the job reads without the marks.
void Write_MPF_Body(const TPlot_Frame&, const TObj_List& objects, TStrings& lines, TPlot_Unit unit)
{
    Write_BZ_Walk(objects, lines, [&](std::string& out, TfPt p) {
        Append_Fixed_Pair(out, Pt_To_Unit(unit, p.X), Pt_To_Unit(unit, p.Y), 4, 4);
    });
}
