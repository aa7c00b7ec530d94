// SPDX-License-Identifier: AGPL-3.0-or-later
// The window's view on big jobs, offscreen: opening a page to a drawn view
// (against the command line's load of the same page), one wheel zoom step
// and one drag movement, each redrawn. The argument is the object count.
#include "app/form_main.h"
#include "convert/page_loader.h"
#include "core/units.h"
#include "support/bench_pages.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "views/path_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>

namespace {

const QSize View_Size(1000, 700);

// n objects on "KissCut", circles and squares in turn, with four marks on
// "blackmark": the large page of the speed targets.
std::string Make_Page(const TTemp_Dir& dir, int n)
{
    const std::vector<unsigned char> bytes = Shapes_Page(n);
    const std::string file = dir.File("page_" + std::to_string(n) + ".pdf");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

const std::string& Page_File(int n)
{
    static TTemp_Dir dir;
    static std::map<int, std::string> files;
    auto& f = files[n];
    if (f.empty())
        f = Make_Page(dir, n);
    return f;
}

std::unique_ptr<TForm_Main> New_Window()
{
    auto form = std::make_unique<TForm_Main>();
    form->OnMessage = [](const QString&, const QString&) {};
    form->PathView()->resize(View_Size);
    return form;
}

// A window with the page open and drawn, kept between runs of one size.
// Emptied before the application goes: a window outliving it would warn
// from its destructor.
std::map<int, std::unique_ptr<TForm_Main>> Open_Windows;

TForm_Main& Open_Window(int n)
{
    auto& w = Open_Windows[n];
    if (!w) {
        w = New_Window();
        w->Drop_Files({Page_File(n)});
        w->PathView()->Update_Bitmap();
    }
    return *w;
}

void BM_Open_Cli_Load(benchmark::State& state)
{
    const std::string& file = Page_File(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TPDF_PathCore core;
        core.Layer_HalfCut = "KissCut";
        core.Opti_Route_Style = rsRoute_TSPOpt;
        benchmark::DoNotOptimize(Load_Doc(core, file, nullptr, true));
    }
}

void BM_Open_To_Drawn_View(benchmark::State& state)
{
    const std::string& file = Page_File(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto form = New_Window();
        state.ResumeTiming();
        form->Drop_Files({file});
        form->PathView()->Update_Bitmap();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}

void BM_Zoom_Step(benchmark::State& state)
{
    TPDF_PathView* view = Open_Window(static_cast<int>(state.range(0))).PathView();
    const QPointF at(View_Size.width() * 0.4, View_Size.height() * 0.6);
    bool in = true;
    for (auto _ : state) {
        QWheelEvent wheel(at, at, QPoint(), QPoint(0, in ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &wheel);
        view->Update_Bitmap();
        in = !in;
    }
    view->Fit_To_Window();
}

void BM_Pan_Move(benchmark::State& state)
{
    TPDF_PathView* view = Open_Window(static_cast<int>(state.range(0))).PathView();
    // Zoomed in a step, as panning needs.
    const QPointF mid(View_Size.width() / 2.0, View_Size.height() / 2.0);
    QWheelEvent wheel(mid, mid, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    view->Update_Bitmap();
    QMouseEvent press(QEvent::MouseButtonPress, mid, mid, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    view->Update_Bitmap();
    int step = 0;
    for (auto _ : state) {
        // A hand's drag: a few pixels a movement, back and forth.
        const double dx = 7.0 * ((step / 20) % 2 == 0 ? step % 20 : 20 - step % 20);
        ++step;
        const QPointF to = mid + QPointF(dx, dx / 2);
        QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        view->Update_Bitmap();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, mid, mid, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
    view->Fit_To_Window();
}

}  // namespace

BENCHMARK(BM_Open_Cli_Load)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_To_Drawn_View)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom_Step)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pan_Move)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Open_Windows.clear();
    return 0;
}
