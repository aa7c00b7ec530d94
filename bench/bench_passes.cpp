// The optimization passes on sticker-sheet pages (targets: all passes of the
// main window's defaults on 10 000 objects under 1 s, on 100 000 under 15 s):
// - the whole run of passes at 1 000, 10 000 and 100 000 objects;
// - each pass alone at 10 000 objects, and the near and curve passes at
//   1 000 (above that they skip their work).
// A page is a sheet of cells whose outlines share their edges, each with a
// circle (in quarters or in halves) and a mark inside; blocks of 10 x 10
// cells are framed; some objects are repeated and some are tiny.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/path_core.h"
#include "optimize/passes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr float kCell = 40;  // points
constexpr float kRes = 0.2f;

TPath_Op Op(TOp_Kind k, std::initializer_list<TfPt> pts)
{
    TPath_Op op(k);
    size_t i = 0;
    for (TfPt p : pts) op.Pt[i++] = p;
    return op;
}

class TSheet {
public:
    TObj_List Make(int n, unsigned seed)
    {
        rng_.seed(seed);
        int side = static_cast<int>(std::ceil(std::sqrt(n / 3.2)));
        for (int r = 0; r < side && Count() < n; ++r)
            for (int c = 0; c < side && Count() < n; ++c) Cell(float(c) * kCell, float(r) * kCell);
        for (int r = 0; r + 10 <= side && Count() < n; r += 10)
            for (int c = 0; c + 10 <= side && Count() < n; c += 10)
                Rect(float(c) * kCell - 2, float(r) * kCell - 2, float(c + 10) * kCell + 2, float(r + 10) * kCell + 2);
        return std::move(list_);
    }

private:
    int Count() const { return static_cast<int>(list_.size()); }

    void Add(std::vector<TPath_Op> ops)
    {
        auto obj = std::make_unique<TPath_Obj>();
        obj->Clip = 0;
        obj->Has_Stroke = true;
        obj->Ops = std::move(ops);
        obj->Pen = Count();
        Obj_Build(*obj, kRes);
        if (rng_() % 50 == 0) list_.push_back(std::make_unique<TPath_Obj>(*obj));  // a repeated object
        list_.push_back(std::move(obj));
    }

    void Rect(float l, float t, float r, float b)
    {
        Add({Op(okMove, {{l, t}, {l, t}}), Op(okLine, {{l, t}, {r, t}}), Op(okLine, {{r, t}, {r, b}}),
             Op(okLine, {{r, b}, {l, b}}), Op(okLine, {{l, b}, {l, t}})});
    }

    void Circle(float cx, float cy, float rad, bool halves)
    {
        auto at = [&](float dx, float dy) { return TfPt{cx + dx, cy + dy}; };
        std::vector<TPath_Op> ops{Op(okMove, {at(rad, 0), at(rad, 0)})};
        if (halves) {
            float h = rad * 4 / 3;
            ops.push_back(Op(okCurve, {at(rad, 0), at(rad, h), at(-rad, h), at(-rad, 0)}));
            ops.push_back(Op(okCurve, {at(-rad, 0), at(-rad, -h), at(rad, -h), at(rad, 0)}));
        } else {
            float k = rad * 0.5522847498f;
            ops.push_back(Op(okCurve, {at(rad, 0), at(rad, k), at(k, rad), at(0, rad)}));
            ops.push_back(Op(okCurve, {at(0, rad), at(-k, rad), at(-rad, k), at(-rad, 0)}));
            ops.push_back(Op(okCurve, {at(-rad, 0), at(-rad, -k), at(-k, -rad), at(0, -rad)}));
            ops.push_back(Op(okCurve, {at(0, -rad), at(k, -rad), at(rad, -k), at(rad, 0)}));
        }
        Add(std::move(ops));
    }

    void Cell(float x, float y)
    {
        Rect(x, y, x + kCell, y + kCell);  // shares its edges with the neighbouring cells
        Circle(x + kCell / 2, y + kCell / 2, 12, rng_() % 2 == 0);
        float m = float(rng_() % 10);
        Add({Op(okMove, {{x + 4, y + 4 + m}, {x + 4, y + 4 + m}}), Op(okLine, {{x + 4, y + 4 + m}, {x + 9, y + 4 + m}})});
        if (rng_() % 100 == 0)  // a dot too short to cut
            Add({Op(okMove, {{x + 30, y + 30}, {x + 30, y + 30}}), Op(okLine, {{x + 30, y + 30}, {x + 30.1f, y + 30}})});
    }

    std::mt19937 rng_;
    TObj_List list_;
};

TObj_List Copy_Of(const TObj_List& list)
{
    TObj_List out;
    out.reserve(list.size());
    for (const auto& obj : list) out.push_back(std::make_unique<TPath_Obj>(*obj));
    return out;
}

using TPass = std::function<void(TPDF_PathCore&, TObj_List&)>;

// The passes the pipeline runs with the main window's defaults.
void All_Passes(TPDF_PathCore& core, TObj_List& list)
{
    Build_Layer(core, list);
    Optimize_Layer(core, list);
    Optimize_SameObj(core, list);
    Optimize_SmallObj(core, list, 0.1f);
    Optimize_Line(core, list, 0.2f);
    Optimize_Curve(core, list, 1.0f);
    Optimize_Angle(core, list);
    Optimize_Near(core, list, 5.0f);
}

void Run(benchmark::State& state, const TPass& pass)
{
    TPDF_PathCore core;
    TObj_List page = TSheet().Make(static_cast<int>(state.range(0)), 1);
    // The layer flags the later passes read.
    Build_Layer(core, page);
    for (auto _ : state) {
        state.PauseTiming();
        TObj_List list = Copy_Of(page);
        state.ResumeTiming();
        pass(core, list);
        benchmark::DoNotOptimize(list.data());
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
    state.counters["objs"] = static_cast<double>(page.size());
}

void BM_All_Passes(benchmark::State& state) { Run(state, All_Passes); }
BENCHMARK(BM_All_Passes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Build_Layer(benchmark::State& s) { Run(s, Build_Layer); }
void BM_Optimize_Layer(benchmark::State& s) { Run(s, Optimize_Layer); }
void BM_SameObj(benchmark::State& s) { Run(s, Optimize_SameObj); }
void BM_SmallObj(benchmark::State& s) { Run(s, [](TPDF_PathCore& c, TObj_List& l) { Optimize_SmallObj(c, l, 0.1f); }); }
void BM_Line(benchmark::State& s) { Run(s, [](TPDF_PathCore& c, TObj_List& l) { Optimize_Line(c, l, 0.2f); }); }
void BM_Curve(benchmark::State& s) { Run(s, [](TPDF_PathCore& c, TObj_List& l) { Optimize_Curve(c, l, 1.0f); }); }
void BM_Angle(benchmark::State& s) { Run(s, Optimize_Angle); }
void BM_Near(benchmark::State& s) { Run(s, [](TPDF_PathCore& c, TObj_List& l) { Optimize_Near(c, l, 5.0f); }); }

BENCHMARK(BM_Build_Layer)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Optimize_Layer)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameObj)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallObj)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Line)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curve)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Angle)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Near)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
