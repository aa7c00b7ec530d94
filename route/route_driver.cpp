// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/route_driver.h"

#include "core/build_objs.h"
#include "core/text_format.h"
#include "core/time_lap.h"
#include "route/list_order.h"
#include "route/route_best.h"
#include "route/route_nearest.h"
#include "route/router_tsp.h"
#include "route/router_ysweep.h"

#include <memory>

namespace {

// Above this many objects the TSP router only runs farthest insertion:
// 2-opt and 3-opt grow too fast with the count.
constexpr int kTSP_Full_Max = 500;
// Above this many the greedy chain replaces the router altogether.
constexpr int kTSP_Max = 1000;

// The frame shared by the steps: measure the routed list, keep that as the
// routed report and send the step's time (reordering included). A router
// that only reorders leaves every object as it was built, so objects built
// at this resolution already are measured without building them again.
void Finish_Step(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params, TReports& reports,
                 TTime_Lap& lap, const char* label, bool reordered_only = true)
{
    Build_Objs(log, objs, reports.Optimized, 0.2f, params.Origin, reordered_only ? bkKeep_Built : bkBuild_All);
    reports.Routed = reports.Optimized;
    log(std::string(label) + Fmt("%4.1f", lap.Lap_Ms()) + " ms )");
}

void Route_TSP(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params)
{
    int s = Find_Start_Obj(objs);
    if (s != -1)
        Swap_Objs(objs, 0, s);
    const int count = static_cast<int>(objs.size());
    if (count > kTSP_Max) {
        Route_Nearest(params.Page_Size, objs);
        return;
    }
    // 16 MB of distance table: on the heap, and only for this step.
    auto router = std::make_unique<TRouter_TSP>();
    router->OnDebug = [&log](TMsg_Code, const std::string& msg) { log(msg); };
    router->Clear();
    for (const auto& obj : objs)
        router->Add_Pt(Obj_Start_Pt(*obj));
    TRoute_Level effective = count > kTSP_Full_Max ? rlLow : params.Level;
    if (!router->Optimize(effective) || !Apply_Order(objs, router->Route_IDs()))
        Route_Nearest(params.Page_Size, objs);
}

// YOpt tries every size of rows 2..40 x columns 2..20 and sweeps the
// winning size once more with twice its rows; Ymin sweeps 40 x 40.
template <typename TRouter>
void Route_Grid(TObj_List& objs, bool search)
{
    TRouter router;
    router.Load(objs);
    if (search) {
        const auto [best_r, best_c] = router.Best_Sweep_Size();
        router.Place(2 * best_r, best_c);
    } else {
        router.Place(40, 40);
    }
    // A failed sweep holds an incomplete order; the list then keeps its own.
    if (router.Sweep())
        Apply_Order(objs, router.Order_IDs);
}

}  // namespace

void Optimize_Route(const TLog_Sink& log, TObj_List& list, const TRoute_Params& params, TReports& reports)
{
    switch (params.Style) {
    case rsRoute_TSP:
        Optimize_Route_TSP(log, list, params, reports);
        break;
    case rsRoute_TSPOpt:
        Optimize_Route_YOpt(log, list, params, reports);
        break;
    case rsRoute_YMin:
        Optimize_Route_Ymin(log, list, params, reports);
        break;
    case rsRoute_Best:
        Optimize_Route_Best(log, list, params, reports);
        break;
    case rsRoute_None:
        break;
    }
}

void Optimize_Route_TSP(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params, TReports& reports)
{
    TTime_Lap lap;
    lap.Lap_Start();
    if (params.Level != rlNone)
        Route_TSP(log, objs, params);
    Finish_Step(log, objs, params, reports, lap, "  Optimize Route-TSP (");
}

void Optimize_Route_YOpt(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params, TReports& reports)
{
    TTime_Lap lap;
    lap.Lap_Start();
    if (params.Level != rlNone && objs.size() >= 2)
        Route_Grid<TRouter_YOpt>(objs, true);
    Finish_Step(log, objs, params, reports, lap, "  Optimize Route-YOpt (");
}

void Optimize_Route_Ymin(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params, TReports& reports)
{
    TTime_Lap lap;
    lap.Lap_Start();
    if (params.Level != rlNone && objs.size() >= 2)
        Route_Grid<TRouter_Ymin>(objs, false);
    Finish_Step(log, objs, params, reports, lap, "  Optimize Route-Ymin (");
}

void Optimize_Route_Best(const TLog_Sink& log, TObj_List& objs, const TRoute_Params& params, TReports& reports)
{
    TTime_Lap lap;
    lap.Lap_Start();
    // Within its time the search's result depends on the page alone; the
    // user learns when the clock ended it, as a slower machine or a larger
    // page can give another tour.
    if (params.Level != rlNone && !objs.empty() && !Route_Best(params, objs))
        log("  Route-Best: the time limit (" + Fmt("%g", params.Time_Limit_S) + " s) ended the search; its best tour so far is kept");
    // Route Best reverses paths and moves entry points: everything is
    // built again.
    Finish_Step(log, objs, params, reports, lap, "  Optimize Route-Best (", false);
}
