// Writing a page of 10 000 cut objects in every output format, file
// included. Target: well under 1 s per format, and linear in the number of
// objects (compare the 2 500 and 10 000 runs).
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/path_core.h"
#include "core/units.h"
#include "optimize/curve_toolkit.h"
#include "output/save_plot.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Quarter of a circle of radius r about c, from angle a (multiples of 90).
void Quarter(TPDF_PathCore& core, TPath_Obj* obj, TfPt& cur, TfPt c, float r, int a)
{
    static const float k = 0.5523f;
    static const int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
    int b = (a + 1) % 4;
    TfPt p0{c.X + r * dx[a], c.Y + r * dy[a]}, p3{c.X + r * dx[b], c.Y + r * dy[b]};
    TfPt c1{p0.X + k * r * dx[b], p0.Y + k * r * dy[b]}, c2{p3.X + k * r * dx[a], p3.Y + k * r * dy[a]};
    core.Obj_Curve_To(obj, cur, cur, c1, c2, p3);
}

// A sheet of stickers: rectangles, circles and rounded rectangles in a grid,
// built at the default curve resolution like a page read from a file.
void Fill_Page(TPDF_PathCore& core, int n)
{
    core.Objs_Clear_All();
    const int cols = 100;
    core.Page_Size = {cols * 20.0f + 40, (n / cols + 1) * 20.0f + 40};
    core.Reg.Origin = {10, 10};
    for (int i = 0; i < n; ++i) {
        TfPt o{20.0f + (i % cols) * 20, 20.0f + (i / cols) * 20};
        auto obj = core.Obj_New();
        TPath_Obj* p = obj.get();
        TfPt cur;
        switch (i % 3) {
        case 0:  // rectangle
            core.Obj_Move_To(p, cur, cur, o);
            core.Obj_Line_To(p, cur, cur, 0, {o.X + 14, o.Y});
            core.Obj_Line_To(p, cur, cur, 0, {o.X + 14, o.Y + 10});
            core.Obj_Line_To(p, cur, cur, 0, {o.X, o.Y + 10});
            core.Obj_Close(p, cur, cur);
            break;
        case 1: {  // circle
            TfPt c{o.X + 7, o.Y + 7};
            core.Obj_Move_To(p, cur, cur, {c.X + 7, c.Y});
            for (int a = 0; a < 4; ++a)
                Quarter(core, p, cur, c, 7, a);
            break;
        }
        default: {  // rounded rectangle
            const float r = 3;
            core.Obj_Move_To(p, cur, cur, {o.X + 14, o.Y + r});
            Quarter(core, p, cur, {o.X + 14 - r, o.Y + 10 - r}, r, 0);
            core.Obj_Line_To(p, cur, cur, 0, {o.X + r, o.Y + 10});
            Quarter(core, p, cur, {o.X + r, o.Y + 10 - r}, r, 1);
            core.Obj_Line_To(p, cur, cur, 0, {o.X, o.Y + r});
            Quarter(core, p, cur, {o.X + r, o.Y + r}, r, 2);
            core.Obj_Line_To(p, cur, cur, 0, {o.X + 14 - r, o.Y});
            Quarter(core, p, cur, {o.X + 14 - r, o.Y + r}, r, 3);
            break;
        }
        }
        p->Stroke_Color = i % 2 ? 0x0000FF : 0x00FFFF;
        Obj_Build(*p, 0.05f);
        (i % 4 ? core.ObjHs_ : core.ObjFs_).push_back(std::move(obj));
    }
    for (TfPt c : {TfPt{10, 10}, TfPt{core.Page_Size.X - 10, 10}, TfPt{core.Page_Size.X - 10, core.Page_Size.Y - 10},
                   TfPt{10, core.Page_Size.Y - 10}}) {
        auto m = core.Obj_New();
        TfPt cur;
        core.Obj_Move_To(m.get(), cur, cur, c);
        core.Obj_Line_To(m.get(), cur, cur, 0, {c.X + 5, c.Y});
        core.Obj_Line_To(m.get(), cur, cur, 0, {c.X, c.Y + 5});
        core.Obj_Close(m.get(), cur, cur);
        Obj_Build(*m, 0.05f);
        core.Regs_.push_back(std::move(m));
    }
}

TPDF_PathCore& Core_Of(int n)
{
    static std::map<int, std::unique_ptr<TPDF_PathCore>> cores;
    auto& core = cores[n];
    if (!core) {
        core = std::make_unique<TPDF_PathCore>();
        Fill_Page(*core, n);
    }
    return *core;
}

std::string Out_File(const char* ext)
{
    return (std::filesystem::temp_directory_path() / ("vantrel_bench_" + std::to_string(getpid()) + ext)).string();
}

// state.range(0): objects; range(1): index into the presets below.
struct TBench_Format {
    const char* ext;
    TOut_Format format;
    float param;
    TPlot_Unit unit;
};
const TBench_Format Formats[] = {
    {".pdf", ofPDF, 0, puPt},
    {".gpgl", ofGPGL, 0, pu254},
    {".dmpl", ofDMPL, 0.01f, pu1016},
    {"_ud.plt", ofPLT, 0.01f, pu1016},
    {"_pen.plt", ofPLT_Pen, 0.01f, pu1016},
    // 0.01 mm asks for full fidelity: every curve walks all 99 piece counts.
    {"_merged.plt", ofPLT_Tarvex, 0.01f, pu1016},
    {"_merged05.plt", ofPLT_Tarvex, 0.05f, pu1016},
    {".tsf", ofTSF, 0.01f, pu500},
    {".dst", ofDST, 2.5f, pu254},
    {".mpf", ofMPF, 0, puMM},
};

void BM_Save_Plot(benchmark::State& state)
{
    TPDF_PathCore& core = Core_Of(static_cast<int>(state.range(0)));
    const TBench_Format& f = Formats[state.range(1)];
    const std::string file = Out_File(f.ext);
    for (auto _ : state) {
        if (!Save_Plot(core, f.format, file, 0, f.param, f.unit))
            state.SkipWithError("save failed");
    }
    state.SetLabel(f.ext);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::remove(file.c_str());
}

void Args(benchmark::internal::Benchmark* b)
{
    for (int f = 0; f < static_cast<int>(std::size(Formats)); ++f)
        for (int n : {2500, 10000})
            b->Args({n, f});
}

}  // namespace

// One quarter circle cut at full fidelity: the merged-run writer's cost per
// curve.
void BM_Curve_Segments(benchmark::State& state)
{
    const double ratio = state.range(0) / 1000.0;
    TxCurve c;
    for (auto _ : state) {
        c.Set_Curve(1, {TdPt{7, 0}, TdPt{7, 3.866}, TdPt{3.866, 7}, TdPt{0, 7}});
        benchmark::DoNotOptimize(c.Curve_Segments(ratio));
    }
}
BENCHMARK(BM_Curve_Segments)->Arg(1000)->Arg(994);

BENCHMARK(BM_Save_Plot)->Apply(Args)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
