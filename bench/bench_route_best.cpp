// The best route on random pages, with its quality as counters:
// - vs_greedy: travel / the plain greedy chain (nearest start, objects as
//   drawn, no precedence); targets 0.85 on 1 000 and 10 000 closed shapes
//   and 0.70 on 500 open strokes;
// - vs_ref: travel / the best of 8 long runs of the same search with
//   other seeds and 40 perturbation rounds per object (the reference is
//   this optimiser's own long randomised runs, not a lower bound); target
//   1.04 on 200 to 2 000 closed shapes;
// - nests of 4 rings: vs_free is travel / the reference of the same page
//   without the inside-first rule (target 1.10) and late counts the inner
//   rings cut after their enclosure (target 0);
// - time: 10 000 objects under 1 s and 100 000 under 10 s, growth close to
//   n log n (the Complexity line, up to the first local optimum); the whole
//   route step on path objects (BM_Route_Best_Step) for the same counts.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/best_tour.h"
#include "route/route_driver.h"
#include "support/route_pages.h"

#include <benchmark/benchmark.h>

namespace {

TBest_Result Run_Default(benchmark::State& state, const TRoute_Page& page)
{
    TBest_Result r;
    for (auto _ : state) {
        r = Best_Tour(page.Items, page.Before, TBest_Params{});
        benchmark::DoNotOptimize(r.Travel);
    }
    return r;
}

void BM_Best_Closed(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TRoute_Page page = Random_Closed_Page(n, 7);
    TBest_Result r = Run_Default(state, page);
    state.counters["vs_greedy"] = r.Travel / Greedy_Travel(page.Items, TfPt{});
    if (state.range(1)) state.counters["vs_ref"] = r.Travel / Restarts_Reference(page, 8, 40, 60);
    state.SetComplexityN(n);
}
BENCHMARK(BM_Best_Closed)
    ->Args({200, 1})
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Growth of the search up to its first local optimum (no perturbation
// rounds, no clock): the part whose work depends on the page alone.
void BM_Best_Closed_Time(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TRoute_Page page = Random_Closed_Page(n, 8);
    TBest_Params params;
    params.Kicks_Per_Item = 0;
    params.Time_Limit_S = 600;
    TBest_Result r;
    for (auto _ : state)
        r = Best_Tour(page.Items, page.Before, params);
    benchmark::DoNotOptimize(r.Travel);
    state.SetComplexityN(n);
}
BENCHMARK(BM_Best_Closed_Time)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oNLogN);

void BM_Best_Open(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TRoute_Page page = Random_Open_Page(n, 9);
    TBest_Result r = Run_Default(state, page);
    state.counters["vs_greedy"] = r.Travel / Greedy_Travel(page.Items, TfPt{});
    state.counters["vs_ref"] = r.Travel / Restarts_Reference(page, 8, 40, 60);
}
BENCHMARK(BM_Best_Open)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Best_Nested(benchmark::State& state)
{
    TRoute_Page page = Nested_Page(60, 4, 10);
    TBest_Result r = Run_Default(state, page);
    std::vector<int> pos(page.Items.size());
    for (size_t k = 0; k < r.Order.size(); ++k) pos[size_t(r.Order[k])] = static_cast<int>(k);
    int late = 0;
    for (size_t i = 0; i < page.Before.size(); ++i)
        for (int inner : page.Before[i]) late += pos[size_t(inner)] > pos[i];
    state.counters["late"] = late;
    state.counters["vs_greedy"] = r.Travel / Greedy_Travel(page.Items, TfPt{});
    state.counters["vs_free"] = r.Travel / Restarts_Reference(Unconstrained(page), 8, 40, 60);
    state.counters["vs_ref"] = r.Travel / Restarts_Reference(page, 8, 40, 60);
}
BENCHMARK(BM_Best_Nested)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole route step on path objects: containment, search, turning the
// objects and measuring the routed list.
void BM_Route_Best_Step(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TRoute_Page page = Random_Closed_Page(n, 12);
    TRoute_Params params;
    params.Style = rsRoute_Best;
    params.Page_Size = {kRoute_Page_W, kRoute_Page_H};
    TReports reports;
    const TLog_Sink quiet{std::function<void(const std::string&)>()};
    for (auto _ : state) {
        state.PauseTiming();
        TObj_List objs = Page_Objs(page);
        state.ResumeTiming();
        Optimize_Route_Best(quiet, objs, params, reports);
    }
}
BENCHMARK(BM_Route_Best_Step)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
