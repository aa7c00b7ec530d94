// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window's settings at start-up, which the command line starts
// from: the options stored with the window's core, the values its controls
// show and copy to the core before every load, and its layer names.
#include "app/cli/cli_run.h"

#include "core/path_core.h"

void Apply_Cli_Settings(const TCli_Options& o, TPDF_PathCore& core)
{
    core.Options = {coOpti_Route, coOpti_SameObj, coOpti_SmallObj, coOpti_AdjStartPt, coOpti_Line,
                    coOpti_Curve, coOpti_Angle,   coOpti_Near,     coRender_Show_iObj};
    core.Options.Set(coOpti_SameObj, o.Same_Obj);
    core.Options.Set(coOpti_SmallObj, o.Small_Obj);
    core.Options.Set(coOpti_AdjStartPt, o.Adjust_Start);
    core.Options.Set(coOpti_Line, o.Line);
    core.Options.Set(coOpti_Curve, o.Curve);
    core.Options.Set(coOpti_Near, o.Near);
    core.Options.Set(coLoad_Inc_FillObj, o.Include_Fill);
    core.Options.Set(coLoad_Prn_Source, o.Print_Source);
    core.Options.Set(coLoad_Doc_Rot090, o.Rotate == 90);
    core.Options.Set(coLoad_Doc_Rot180, o.Rotate == 180);
    core.Options.Set(coLoad_Doc_Rot270, o.Rotate == 270);
    core.Options.Set(coLoad_Doc_FlipH, o.Flip_H);
    core.Options.Set(coLoad_Doc_FlipV, o.Flip_V);

    core.Opti_Route_Style = o.Route;
    core.Opti_Route_Level = rlHigh;
    core.Opti_Route_Time = o.Route_Time_S;
    core.Opti_SmallObj = o.Small_Obj_Mm;
    core.Opti_Line = o.Line_Mm;
    core.Opti_Curve = o.Curve_Mm;
    core.Opti_Near = o.Near_Mm;
    // The warning fields as the window shows them; they only matter to the
    // view, but keep the core as the window leaves it.
    core.Warn_Angle = 35;
    core.Warn_Angle_Len = 5;
    core.Warn_Near = 2;

    // Without --half-cut this is the name the automatic choice looks for
    // first, as the window does at start-up.
    core.Layer_HalfCut = o.Half_Cut.value_or("KissCut");
    core.Layer_FlexCut = o.Full_Cut.value_or("FlexCut");
    core.Cutter = o.Cutter;
}
