// The canvas script of a layer against its floor: MuPDF interpreting the
// same page into a device that does nothing. Target: at most twice the
// floor, growing linearly from 2 000 to 20 000 paths.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/canvas_script.h"
#include "support/mupdf_fixture.h"
#include "support/pdf_fixture.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A page of n closed curved paths (a rounded diamond of four curves each),
// stroked, all on the layer "KissCut", the way cut artwork looks.
std::vector<unsigned char> Page_Of_Paths(int n)
{
    TPDF_Fixture pdf;
    int layer = pdf.Add_Layer("KissCut");
    TFix_Content c;
    c.Layer(layer).Stroke_Cmyk(0, 1, 0, 0).Line_Width(0.25f);
    for (int i = 0; i < n; i++) {
        float x = 20 + (i % 100) * 5.5f, y = 20 + (i / 100 % 150) * 5.3f + (i / 15000) * 0.7f;
        c.Move(x, y + 2)
            .Curve(x + 1.1f, y + 2, x + 2, y + 1.1f, x + 2, y)
            .Curve(x + 2, y - 1.1f, x + 1.1f, y - 2, x, y - 2)
            .Curve(x - 1.1f, y - 2, x - 2, y - 1.1f, x - 2, y)
            .Curve(x - 2, y + 1.1f, x - 1.1f, y + 2, x, y + 2)
            .Close()
            .Stroke();
    }
    c.End();
    pdf.Add_Page(595, 842).Contents = {c.Str()};
    return pdf.Bytes();
}

// One document per size, opened once and kept for all runs.
TMupdf_Fixture& Doc_Of(int n)
{
    static std::map<int, std::unique_ptr<TMupdf_Fixture>> docs;
    auto& doc = docs[n];
    if (!doc)
        doc = std::make_unique<TMupdf_Fixture>(Page_Of_Paths(n));
    return *doc;
}

void BM_Empty_Device(benchmark::State& state)
{
    TMupdf_Fixture& mu = Doc_Of(static_cast<int>(state.range(0)));
    fz_context* ctx = mu.Ctx();
    fz_page* page = mu.Page(0);
    for (auto _ : state) {
        fz_device* dev = fz_new_device_of_size(ctx, sizeof(fz_device));
        fz_run_page_contents(ctx, page, dev, fz_identity, nullptr);
        fz_close_device(ctx, dev);
        fz_drop_device(ctx, dev);
    }
    state.SetComplexityN(state.range(0));
}

void BM_Layer_Script(benchmark::State& state)
{
    TMupdf_Fixture& mu = Doc_Of(static_cast<int>(state.range(0)));
    fz_context* ctx = mu.Ctx();
    fz_page* page = mu.Page(0);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        std::string script = Canvas_Script_Of_Page(ctx, page, 72, &error);
        bytes = script.size();
        benchmark::DoNotOptimize(script.data());
    }
    state.counters["script_MB"] = static_cast<double>(bytes) / 1e6;
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_Empty_Device)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Layer_Script)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
