// The best route on generated pages, with its quality as counters:
// - travel and seconds: the tour of a default run (2 s limit) and its time;
//   cut = 1 when the clock, not the search's own rounds, ended it;
// - vs_greedy: travel / the plain greedy chain (nearest start, objects as
//   drawn, no precedence);
// - vs_ref, with --ref_seconds=S only: travel / the same search given S
//   seconds (scripts/bench-route-best runs it with 60), the long-run
//   reference the table in docs/DEVELOPING.md is measured against; the
//   reference runs are too long for a routine benchmark run;
// - nests of 4 rings: late counts the inner rings cut after their
//   enclosure (target 0);
// - vs_exact (BM_Best_Vs_Exact): travel / the exact optimum on 20 small
//   pages (10 to 14 objects) of each kind with the same default run: the
//   mean and the worst of the ratios, as percent above the optimum
//   (mean_pct, worst_pct), and how many tours are optimal (at_opt);
// - time: growth close to n log n up to the first local optimum (the
//   Complexity line); the whole route step on path objects
//   (BM_Route_Best_Step) on 10 000 and 100 000 objects.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/best_tour.h"
#include "route/route_driver.h"
#include "support/route_exact.h"
#include "support/route_pages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace {

// Seconds of the reference run; 0 leaves it out.
double Ref_Seconds = 0;

enum TPage_Kind { pkRandom, pkClustered, pkOpen, pkNested };

TRoute_Page Make_Page(int kind, int n)
{
    switch (kind) {
    case pkClustered: return Clustered_Page(n, 17);
    case pkOpen: return Random_Open_Page(n, 9);
    case pkNested: return Nested_Page(n / 4, 4, 10);
    default: return Random_Closed_Page(n, 7);
    }
}

int Late_Count(const TRoute_Page& page, const std::vector<int>& order)
{
    std::vector<int> pos(order.size());
    for (size_t k = 0; k < order.size(); ++k) pos[size_t(order[k])] = static_cast<int>(k);
    int late = 0;
    for (size_t i = 0; i < page.Before.size(); ++i)
        for (int inner : page.Before[i]) late += pos[size_t(inner)] > pos[i];
    return late;
}

// One default run per page kind and count: args {kind, objects}.
void BM_Best_Page(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    TRoute_Page page = Make_Page(kind, n);
    TBest_Result r;
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        r = Best_Tour(page.Items, page.Before, TBest_Params{});
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(r.Travel);
    }
    state.counters["travel"] = r.Travel;
    state.counters["seconds"] = seconds;
    state.counters["cut"] = r.Cut_Short ? 1 : 0;
    state.counters["late"] = Late_Count(page, r.Order);
    if (n <= 20000) state.counters["vs_greedy"] = r.Travel / Greedy_Travel(page.Items, TfPt{});
    if (Ref_Seconds > 0) {
        TBest_Params ref;
        ref.Time_Limit_S = Ref_Seconds;
        double t = Best_Tour(page.Items, page.Before, ref).Travel;
        state.counters["ref"] = t;
        state.counters["vs_ref"] = r.Travel / t;
    }
}
BENCHMARK(BM_Best_Page)
    ->ArgNames({"kind", "n"})
    ->Args({pkRandom, 200})
    ->Args({pkRandom, 1000})
    ->Args({pkClustered, 1000})
    ->Args({pkOpen, 500})
    ->Args({pkNested, 240})
    ->Args({pkRandom, 10000})
    ->Args({pkClustered, 10000})
    ->Args({pkRandom, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A small page of the kind with 10 to 14 objects, different for each seed.
TRoute_Page Small_Page(int kind, unsigned seed)
{
    const int n = 10 + static_cast<int>(seed % 5);
    switch (kind) {
    case pkClustered: return Clustered_Page(n, seed);
    case pkOpen: return Random_Open_Page(n, seed);
    // Nests of 2 to 4 rings (10 to 12 objects).
    case pkNested: {
        const int rings = 2 + static_cast<int>(seed % 3);
        return Nested_Page(12 / rings, rings, seed);
    }
    default: return Random_Closed_Page(n, seed);
    }
}

// The default run against the exact optimum on 20 pages of a kind.
void BM_Best_Vs_Exact(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    constexpr int kPages = 20;
    double sum = 0, worst = 0;
    int cut = 0, late = 0, at_opt = 0;
    for (auto _ : state) {
        for (unsigned seed = 1; seed <= kPages; ++seed) {
            TRoute_Page page = Small_Page(kind, seed);
            TBest_Result r = Best_Tour(page.Items, page.Before, TBest_Params{});
            std::optional<TBest_Result> exact = Exact_Tour(page.Items, page.Before, TfPt{});
            if (!exact) {
                state.SkipWithError("page too large for the exact tour");
                return;
            }
            const double ratio = r.Travel / exact->Travel;
            sum += ratio;
            worst = std::max(worst, ratio);
            at_opt += ratio < 1 + 1e-9;
            cut += r.Cut_Short;
            late += Late_Count(page, r.Order);
        }
    }
    state.counters["mean_pct"] = 100 * (sum / kPages - 1);
    state.counters["worst_pct"] = 100 * (worst - 1);
    state.counters["at_opt"] = at_opt;
    state.counters["cut"] = cut;
    state.counters["late"] = late;
}
BENCHMARK(BM_Best_Vs_Exact)
    ->ArgNames({"kind"})
    ->DenseRange(pkRandom, pkNested)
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

int main(int argc, char** argv)
{
    // Our own option first: Google Benchmark refuses flags it does not know.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ref_seconds=", 14) == 0)
            Ref_Seconds = std::stod(argv[i] + 14);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
