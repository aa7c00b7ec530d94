// SPDX-License-Identifier: AGPL-3.0-or-later
// Reading a page of 10 000 small closed objects on the half-cut layer with
// every option the main window turns on, step by step: the layer's canvas
// script, script reading, each pipeline step, the whole pipeline and the
// whole page load. Script reading and building together should take no
// longer than drawing the script.
#include "convert/page_loader.h"
#include "convert/pipeline.h"
#include "convert/script_reader.h"
#include "core/units.h"
#include "optimize/passes.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_page.h"
#include "route/route_driver.h"
#include "support/bench_pages.h"
#include "support/pdf_fixture.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int Grid = 100;             // Grid x Grid objects
constexpr float Res = 0.2f;

// Alternating circles and squares on "KissCut", four marks on "blackmark".
std::vector<unsigned char> Make_Page() { return Shapes_Page(Grid * Grid); }

// The conversion's defaults: the options and thresholds the main window
// and the command line start from.
void Default_Settings(TPDF_PathCore& core)
{
    core.Settings() = TConv_Settings{};
}

// One core with the page loaded and the half-cut script drawn, shared by
// all benchmarks (building it takes seconds).
struct TShared {
    TPDF_PathCore Core;
    TStrings Lines;  // "ctx." lines of the half-cut layer
    TObj_List Read;  // objects as Build_From_Script leaves them
    TObj_List Built; // pre-processed, adjusted and measured, as the passes get them

    TShared()
    {
        Default_Settings(Core);
        Core.Doc()->Load_From_Stream(Make_Page());
        Core.Doc()->Select_Page(1);
        Core.Doc()->Page()->Layer_Script("KissCut", Lines, 72);
        Keep_Script_Lines(Lines);
        Build_From_Script(Core, Read, Lines);
        Built = Copy(Read);
        Pre_Process(Core, Built);
        Adjust_StartPt(Core, Built);
        TReport r;
        Build_Objs(Core, Built, r, Res);
    }

    static TObj_List Copy(const TObj_List& from)
    {
        TObj_List to;
        to.reserve(from.size());
        for (const auto& o : from)
            to.push_back(std::make_unique<TPath_Obj>(*o));
        return to;
    }
};

TShared& Shared()
{
    static TShared s;
    return s;
}

void BM_Layer_Script(benchmark::State& state)
{
    TShared& s = Shared();
    TStrings lines;
    for (auto _ : state) {
        s.Core.Doc()->Page()->Layer_Script("KissCut", lines, 72);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

void BM_Script_Read(benchmark::State& state)
{
    TShared& s = Shared();
    // Copies are made and freed outside the timing: only reading counts.
    TStrings lines;
    TObj_List list;
    for (auto _ : state) {
        state.PauseTiming();
        lines = s.Lines;
        list.clear();
        state.ResumeTiming();
        Keep_Script_Lines(lines);
        Build_From_Script(s.Core, list, lines);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["objects"] = static_cast<double>(list.size());
}

// The parsing share of script reading: every line to a token.
void BM_Script_Parse(benchmark::State& state)
{
    TShared& s = Shared();
    THTML5_Op_Tkn t;
    for (auto _ : state) {
        int accepted = 0;
        for (const std::string& line : s.Lines)
            accepted += Parse_Script_Line(line, t);
        benchmark::DoNotOptimize(accepted);
    }
}

// Times one step on a fresh copy of the given list. Copying 10 000 built
// objects costs more than most steps, so the steps run a fixed number of
// times instead of until the timed part adds up.
constexpr int Step_Runs = 10;

void Time_Step(benchmark::State& state, const TObj_List& input, const std::function<void(TObj_List&)>& step)
{
    TShared& s = Shared();
    s.Core.OnDebug = nullptr;
    TObj_List list;
    for (auto _ : state) {
        state.PauseTiming();
        list = TShared::Copy(input);
        state.ResumeTiming();
        step(list);
    }
}

void BM_Pre_Process(benchmark::State& state)
{
    Time_Step(state, Shared().Read, [](TObj_List& l) { Pre_Process(Shared().Core, l); });
}
void BM_Adjust_StartPt(benchmark::State& state)
{
    Time_Step(state, Shared().Read, [](TObj_List& l) { Adjust_StartPt(Shared().Core, l); });
}
void BM_Build_Objs(benchmark::State& state)
{
    Time_Step(state, Shared().Read, [](TObj_List& l) {
        TReport r;
        Build_Objs(Shared().Core, l, r, Res);
    });
}
void BM_Route_TSPOpt(benchmark::State& state)
{
    Time_Step(state, Shared().Built, [](TObj_List& l) {
        TRoute_Params params = Route_Params_Of(Shared().Core.Settings(), Shared().Core.Result());
        params.Style = rsRoute_TSPOpt;
        params.Level = rlHigh;
        Optimize_Route(Shared().Core, l, params, Shared().Core.Reports);
    });
}
void BM_Layer_Passes(benchmark::State& state)
{
    Time_Step(state, Shared().Built, [](TObj_List& l) {
        Build_Layer(Shared().Core, l);
        Optimize_Layer(Shared().Core, l);
    });
}
void BM_SameObj(benchmark::State& state)
{
    Time_Step(state, Shared().Built, [](TObj_List& l) { Optimize_SameObj(Shared().Core, l); });
}
void BM_SmallObj(benchmark::State& state)
{
    Time_Step(state, Shared().Built, [](TObj_List& l) { Optimize_SmallObj(Shared().Core, l, 0.1f); });
}
void BM_Line(benchmark::State& state)
{
    Time_Step(state, Shared().Built, [](TObj_List& l) { Optimize_Line(Shared().Core, l, 0.2f); });
}
void BM_Curve(benchmark::State& state)
{
    Time_Step(state, Shared().Built, [](TObj_List& l) { Optimize_Curve(Shared().Core, l, 1); });
}
void BM_Angle(benchmark::State& state)
{
    Time_Step(state, Shared().Built, [](TObj_List& l) { Optimize_Angle(Shared().Core, l); });
}
void BM_Near(benchmark::State& state)
{
    Time_Step(state, Shared().Built, [](TObj_List& l) { Optimize_Near(Shared().Core, l, 5); });
}

void BM_Run_Pipeline(benchmark::State& state)
{
    TShared& s = Shared();
    s.Core.OnDebug = nullptr;
    for (auto _ : state) {
        Run_Pipeline(s.Core, s.Core.ObjHs_, Res, s.Lines);
        benchmark::DoNotOptimize(s.Core.ObjHs_.data());
    }
    state.counters["objects"] = static_cast<double>(s.Core.ObjHs_.size());
}

void BM_Load_Page(benchmark::State& state)
{
    TShared& s = Shared();
    s.Core.OnDebug = nullptr;
    for (auto _ : state) {
        Load_Page(s.Core, 1, true);
        benchmark::DoNotOptimize(s.Core.ObjHs_.data());
    }
    state.counters["objects"] = static_cast<double>(s.Core.ObjHs_.size());
}

}  // namespace

BENCHMARK(BM_Layer_Script)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Script_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Script_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pre_Process)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_Adjust_StartPt)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_Build_Objs)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_Route_TSPOpt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Layer_Passes)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_SameObj)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_SmallObj)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_Line)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_Curve)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_Angle)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_Near)->Unit(benchmark::kMillisecond)->Iterations(Step_Runs);
BENCHMARK(BM_Run_Pipeline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load_Page)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
