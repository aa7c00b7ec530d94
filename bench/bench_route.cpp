// The route step's heavy parts on random pages:
// - the TSP router at rlHigh on 100 to 500 points and at rlLow on 1000
//   (times and the length of each candidate in mm; -1 when the 3-opt
//   candidate ran out of its budget, which here happens from about 130
//   points on);
// - the start object on 100 000 objects whose boxes near the origin all
//   hold others;
// - the greedy nearest-neighbour chain, target 100 000 objects under 2 s,
//   growing close to n log n from 10 000 on, also with many equal
//   distances and duplicate start points;
// - the whole TSP step on 100 000 objects;
// - the YOpt step (742 grid sweeps plus measuring), targets 10 000 objects
//   under 1 s and 100 000 under 15 s.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/units.h"
#include "route/nearest_chain.h"
#include "route/route_driver.h"
#include "route/route_nearest.h"
#include "route/router_tsp.h"
#include "support/poly_objs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// A3 in points.
constexpr float kPage_W = 842, kPage_H = 1191;

std::vector<TfPt> Random_Pts(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(0, kPage_W), y(0, kPage_H);
    std::vector<TfPt> pts(n);
    for (TfPt& p : pts)
        p = {x(rng), y(rng)};
    return pts;
}

// Start points on a 2-point lattice: ties everywhere, about a third of the
// points repeated.
std::vector<TfPt> Lattice_Pts(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    int side = static_cast<int>(std::sqrt(n * 0.7)) + 1;
    std::uniform_int_distribution<int> c(0, side);
    std::vector<TfPt> pts(n);
    for (TfPt& p : pts)
        p = {2.0f * c(rng), 2.0f * c(rng)};
    return pts;
}

// Small open strokes; Pen remembers the list position so that every run can
// start from the same order.
TObj_List Objs_At(const std::vector<TfPt>& pts)
{
    TObj_List list;
    list.reserve(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        auto obj = std::make_unique<TPath_Obj>();
        TPath_Op mv(okMove), ln(okLine);
        mv.Pt[0] = mv.Pt[1] = pts[i];
        ln.Pt[0] = pts[i];
        ln.Pt[1] = {pts[i].X + 2, pts[i].Y + 1};
        obj->Ops = {mv, ln};
        obj->Pen = static_cast<int>(i);
        Obj_Build(*obj, 0.2f);
        list.push_back(std::move(obj));
    }
    return list;
}

void Restore(TObj_List& list)
{
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Pen < b->Pen; });
}

void BM_TSP_Optimize(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto level = static_cast<TRoute_Level>(state.range(1));
    std::vector<TfPt> pts = Random_Pts(n, 1);
    TRouter_TSP router;
    for (auto _ : state) {
        router.Clear();
        for (TfPt p : pts)
            router.Add_Pt(p);
        benchmark::DoNotOptimize(router.Optimize(level));
    }
    for (int k = 0; k < 3; ++k) {
        const TTour& t = router.Tours()[k];
        std::string name = "#" + std::to_string(k);
        state.counters[name + "_mm"] = t.Tour_Ok ? Pt_To_Mm(t.Tour_Len) : -1;
        state.counters[name + "_ms"] = t.Tour_Ms;
    }
}
BENCHMARK(BM_TSP_Optimize)->Args({100, rlHigh})->Args({130, rlHigh})->Args({160, rlHigh})->Args({200, rlHigh})->Args({500, rlHigh})->Args({1000, rlLow})->Unit(benchmark::kMillisecond)->Iterations(3);

// The chain alone, on bare points.
void BM_Nearest_Chain(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<TfPt> pts = Random_Pts(n, 2);
    const float bound = 100 * std::hypot(kPage_W, kPage_H);
    for (auto _ : state)
        benchmark::DoNotOptimize(Nearest_Chain(pts, bound));
    state.SetComplexityN(n);
}
BENCHMARK(BM_Nearest_Chain)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

template <bool Lattice>
void BM_Route_Nearest(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const TfPt page_size{kPage_W, kPage_H};
    TObj_List objs = Objs_At(Lattice ? Lattice_Pts(n, 2) : Random_Pts(n, 2));
    for (auto _ : state) {
        state.PauseTiming();
        Restore(objs);
        state.ResumeTiming();
        Route_Nearest(page_size, objs);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Route_Nearest<false>)
    ->Name("BM_Route_Nearest/random")
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_Route_Nearest<true>)
    ->Name("BM_Route_Nearest/lattice")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A route step over n random objects (seed), the list put back in its
// first order before every run.
template <void (*Step)(const TLog_Sink&, TObj_List&, const TRoute_Params&, TReports&)>
void Run_Route_Step(benchmark::State& state, unsigned seed)
{
    const int n = static_cast<int>(state.range(0));
    TRoute_Params params;
    params.Page_Size = {kPage_W, kPage_H};
    TReports reports;
    const TLog_Sink quiet{std::function<void(const std::string&)>()};
    TObj_List objs = Objs_At(Random_Pts(n, seed));
    for (auto _ : state) {
        state.PauseTiming();
        Restore(objs);
        state.ResumeTiming();
        Step(quiet, objs, params, reports);
    }
    state.SetComplexityN(n);
}

// The whole TSP route step on a list the router never takes: start object,
// chain and measuring.
void BM_TSP_Step_Chained(benchmark::State& state)
{
    Run_Route_Step<Optimize_Route_TSP>(state, 4);
}
BENCHMARK(BM_TSP_Step_Chained)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_YOpt_Step(benchmark::State& state)
{
    Run_Route_Step<Optimize_Route_YOpt>(state, 3);
}
BENCHMARK(BM_YOpt_Step)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The start object on 100 000 objects: scattered strokes, then a tenth of
// them as squares nearest the origin, each holding a stroke that comes last
// in the list (so no square qualifies and a scan of every box finds that
// late), then those strokes.
void BM_Find_Start_Obj(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int squares = n / 20;
    std::vector<TfPt> pts = Random_Pts(n - 2 * squares, 5);
    for (TfPt& p : pts)
        if (p.X < 40 && p.Y < 40)
            p.X += 40;  // away from the squares
    TObj_List objs = Objs_At(pts);
    std::vector<TfPt> inner;
    for (int k = 0; k < squares; ++k) {
        const float o = 0.001f * static_cast<float>(k), w = 30;
        objs.push_back(Poly_Obj({{o, o}, {o + w, o}, {o + w, o + w}, {o, o + w}, {o, o}}));
        inner.push_back({o + 15, o + 15});
    }
    for (auto& obj : Objs_At(inner))
        objs.push_back(std::move(obj));
    for (auto _ : state)
        benchmark::DoNotOptimize(Find_Start_Obj(objs));
}
BENCHMARK(BM_Find_Start_Obj)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
