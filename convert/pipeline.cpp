// SPDX-License-Identifier: AGPL-3.0-or-later
// The pipeline every list read from a page goes through, and its
// pre-processing steps.
#include "convert/pipeline.h"

#include "convert/script_reader.h"
#include "core/time_lap.h"
#include "optimize/passes.h"
#include "route/route_driver.h"

#include <algorithm>

namespace {

// The passes after the route step, each behind its option, in the order
// the later ones rely on (duplicates and tiny objects go before the
// neighbour analyses look at them). They get the list, their thresholds
// and where to report, nothing of the core.
void Run_Passes(const TLog_Sink& log, const TConv_Settings& s, TObj_List& list, const TRoute_Params& route)
{
    Build_Layer(log, list);
    // The best route already cuts every enclosed object before its
    // enclosure (by true containment) and its order is the cutting order;
    // moving objects next to their enclosures would only lengthen it.
    if (route.Style != rsRoute_Best)
        Optimize_Layer(log, list);
    const TCoreOptions& o = s.Options;
    if (o.Has(coOpti_SameObj))
        Optimize_SameObj(log, list);
    if (o.Has(coOpti_SmallObj))
        Optimize_SmallObj(log, list, s.Opti_SmallObj);
    if (o.Has(coOpti_Line))
        Optimize_Line(log, list, s.Opti_Line);
    if (o.Has(coOpti_Curve))
        Optimize_Curve(log, list, s.Opti_Curve);
    if (o.Has(coOpti_Angle))
        Optimize_Angle(log, list);
    if (o.Has(coOpti_Near))
        Optimize_Near(log, list, s.Opti_Near);
}

void Send_Summary(TPDF_PathCore& core, const TRoute_Params& route, float total_ms)
{
    core.Debug_Msg("  Total Optimize : " + Ms_Text(total_ms) + " ms");
    core.Debug_Msg("----------------------------------------------");
    core.Debug_Msg("  Source : " + core.Reports.Source.Summary);
    // Without a route step there is no routed list to sum up.
    const TRoute_Style style = route.Style;
    core.Debug_Msg(Route_Style_Row(style).Report_Label +
                   (style == rsRoute_None ? std::string("-") : core.Reports.Routed.Summary));
}

}  // namespace

namespace {

// The pipeline from the script lines; with drop given (the lines
// themselves), they are freed once the objects are read.
void Pipeline(TPDF_PathCore& core, TObj_List& list, float res, const TStrings& lines, TStrings* drop)
{
    if (lines.empty())
        return;
    TTime_Lap lap;
    lap.Lap_Start();
    core.Objs_Clear(list);

    if (drop) {
        Build_From_Script(core, list, std::move(*drop));
        TStrings().swap(*drop);
    } else {
        Build_From_Script(core, list, lines);
    }
    Pre_Process(core, list);
    core.Debug_Msg("Step #1. Pre-Processing ");
    if (core.Options.Has(coOpti_AdjStartPt))
        Adjust_StartPt(core, list);
    Build_Objs(core, list, core.Reports.Source, res);
    // Taking the marks from filled half-cut objects only makes sense while
    // the half-cut list is read; in the runs of the marks and the full-cut
    // layer it would empty the marks again.
    if (core.Options.Has(coOpti_RegFromObjs) && &list == &core.ObjHs_)
        Regs_From_Objs(core, core.ObjHs_, core.Regs_);

    core.Debug_Msg("Step #2. Optimization ");
    // The route step and what depends on its style see the core's route
    // settings only as this value.
    const TRoute_Params route = Route_Params_Of(core.Settings(), core.Result());
    const TLog_Sink log(core);
    Optimize_Route(log, list, route, core.Reports);
    Run_Passes(log, core.Settings(), list, route);
    Build_Objs(core, list, core.Reports.Optimized, res);

    Send_Summary(core, route, lap.Lap_Ms());
}

}  // namespace

void Run_Pipeline(TPDF_PathCore& core, TObj_List& list, float res, const TStrings& lines)
{
    Pipeline(core, list, res, lines, nullptr);
}

void Run_Pipeline(TPDF_PathCore& core, TObj_List& list, float res, TStrings&& lines)
{
    Pipeline(core, list, res, lines, &lines);
}

TRoute_Params Route_Params_Of(const TConv_Settings& settings, const TPage_Result& page)
{
    TRoute_Params p;
    p.Style = settings.Opti_Route_Style;
    p.Level = settings.Opti_Route_Level;
    p.Time_Limit_S = settings.Opti_Route_Time;
    p.Origin = page.Reg.Origin;
    p.Page_Size = page.Page_Size;
    return p;
}

void Pre_Process(TPDF_PathCore& core, TObj_List& list)
{
    if (list.empty())
        return;
    core.Info_FillObjs.clear();
    const bool keep_fill = core.Options.Has(coLoad_Inc_FillObj);
    // Objects that are not cut lines leave the list; filled ones are
    // remembered as regions so the view can still show them.
    TObj_List kept;
    kept.reserve(list.size());
    for (auto& obj : list) {
        if (obj->Clip == cpClipping)
            continue;
        if (!obj->Has_Stroke && !obj->Has_Fill)
            continue;
        if (obj->Has_Fill && !keep_fill) {
            auto rgn = std::make_unique<TRgn_Obj>();
            rgn->Box = Obj_Ops_Box(*obj);
            core.Info_FillObjs.push_back(std::move(rgn));
            continue;
        }
        kept.push_back(std::move(obj));
    }
    list = std::move(kept);
}

void Adjust_StartPt(TPDF_PathCore&, TObj_List& list)
{
    for (auto& obj : list)
        Obj_Adjust_Start(*obj);
}

void Regs_From_Objs(TPDF_PathCore& core, TObj_List& objs, TObj_List& regs)
{
    core.Objs_Clear(regs);
    if (objs.empty())
        return;
    // Stable partition keeps both the moved marks and the remaining cut
    // objects in their reading order.
    auto first_moved = std::stable_partition(objs.begin(), objs.end(),
                                             [](const auto& obj) { return !obj->Has_Fill; });
    for (auto it = first_moved; it != objs.end(); ++it)
        regs.push_back(std::move(*it));
    objs.erase(first_moved, objs.end());
}
