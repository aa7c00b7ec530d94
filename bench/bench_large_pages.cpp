// SPDX-License-Identifier: AGPL-3.0-or-later
// The steps that decide the time of large pages (scripts/bench-pages times
// the whole commands):
// - the curve pass on the 900-circle sign (target under 0.5 s) and on the
//   fuzz pages of long curves (tests/fuzz/regressions/pdf, found from the
//   working folder or $VANTREL_SOURCE; each page under 0.5 s whole);
// - "Build Objs" on 100 000 small shapes, built on the worker threads;
// - the merged-run writer's curve set-up (counts and points in one) on the
//   10 000-shape page at full fidelity.
#include "convert/page_loader.h"
#include "convert/pipeline.h"
#include "optimize/passes.h"
#include "output/curve_piece_counts.h"
#include "support/bench_pages.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

TObj_List Copy(const TObj_List& from)
{
    TObj_List to;
    to.reserve(from.size());
    for (const auto& o : from) to.push_back(std::make_unique<TPath_Obj>(*o));
    return to;
}

std::string Temp_File(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::string path = "/tmp/vantrel_bench_" + name + ".pdf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The half-cut list of a page as the passes leave it, the curve pass off
// (so no curve carries a mark yet); loaded once per file.
const TObj_List* Page_List(const std::string& file)
{
    static std::map<std::string, std::unique_ptr<TPDF_PathCore>> cores;
    auto& core = cores[file];
    if (!core) {
        core = std::make_unique<TPDF_PathCore>();
        core->Options.Exclude(coOpti_Curve);
        core->OnDebug = [](TMsg_Code, const std::string&) {};
        if (!Load_Doc(*core, file, nullptr, false)) return nullptr;
    }
    return &core->ObjHs_;
}

void Run_Curve_Pass(benchmark::State& state, const std::string& file)
{
    const TObj_List* page = Page_List(file);
    if (!page) {
        state.SkipWithError(("cannot read " + file).c_str());
        return;
    }
    TPDF_PathCore core;
    for (auto _ : state) {
        state.PauseTiming();
        TObj_List list = Copy(*page);
        state.ResumeTiming();
        Optimize_Curve(core, list, 1);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["objs"] = static_cast<double>(page->size());
}

void BM_Curve_Sign900(benchmark::State& state)
{
    static const std::string file = Temp_File("sign900", Circle_Sign_900());
    Run_Curve_Pass(state, file);
}
BENCHMARK(BM_Curve_Sign900)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Curve_Fuzz_Page(benchmark::State& state)
{
    static const char* names[] = {"slow-curve.pdf", "slow-curve-2.pdf", "slow-curve-3.pdf"};
    const char* src = std::getenv("VANTREL_SOURCE");
    const std::string dir = std::string(src ? src : ".") + "/tests/fuzz/regressions/pdf/";
    Run_Curve_Pass(state, dir + names[state.range(0)]);
}
BENCHMARK(BM_Curve_Fuzz_Page)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Build_Objs_100k(benchmark::State& state)
{
    static const std::string file = Temp_File("shapes100k", Shapes_Page(100000));
    const TObj_List* page = Page_List(file);
    if (!page) {
        state.SkipWithError("cannot read the page");
        return;
    }
    TObj_List list = Copy(*page);
    TPDF_PathCore core;
    core.OnDebug = [](TMsg_Code, const std::string&) {};
    TReport report;
    for (auto _ : state) Build_Objs(core, list, report, 0.2f);
    state.counters["objs"] = static_cast<double>(list.size());
}
BENCHMARK(BM_Build_Objs_100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Merged_Curve_Setup_10k(benchmark::State& state)
{
    static const std::string file = Temp_File("shapes10k", Shapes_Page(10000));
    const TObj_List* page = Page_List(file);
    if (!page) {
        state.SkipWithError("cannot read the page");
        return;
    }
    for (auto _ : state) {
        TCurve_Pieces pieces = Curve_Piece_Points(*page, 1.0);
        benchmark::DoNotOptimize(pieces.Counts.data());
    }
}
BENCHMARK(BM_Merged_Curve_Setup_10k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
