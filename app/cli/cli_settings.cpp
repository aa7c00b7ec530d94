// SPDX-License-Identifier: AGPL-3.0-or-later
// The command line's settings: the conversion's defaults (which are the
// values the window's controls show at start-up) with the options given.
#include "app/cli/cli_run.h"

#include "core/path_core.h"

void Apply_Cli_Settings(const TCli_Options& o, TPDF_PathCore& core)
{
    // Copied from one object: GCC 12 at -O3 takes the strings of a
    // temporary of this size for uninitialized (a false maybe-uninitialized).
    static const TConv_Settings defaults;
    core.Settings() = defaults;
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
    core.Opti_Route_Time = o.Route_Time_S;
    core.Opti_SmallObj = o.Small_Obj_Mm;
    core.Opti_Line = o.Line_Mm;
    core.Opti_Curve = o.Curve_Mm;
    core.Opti_Near = o.Near_Mm;

    // Without --half-cut this is the name the automatic choice looks for
    // first, as the window does at start-up.
    if (o.Half_Cut)
        core.Layer_HalfCut = *o.Half_Cut;
    if (o.Full_Cut)
        core.Layer_FlexCut = *o.Full_Cut;
    core.Layer_PerfCut = o.Perf_Cut.value_or("");
    core.Layer_Crease = o.Crease_Cut.value_or("");
    core.Spot_Names = o.Spot_Names;
    core.Cutter = o.Cutter;
    core.Made = o.Made;
    core.Cut_Modes = o.Modes;
}
