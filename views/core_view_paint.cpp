// SPDX-License-Identifier: AGPL-3.0-or-later
#include "views/core_view_paint.h"

#include "convert/view_draw.h"
#include "core/worker_pool.h"
#include "views/qpainter_canvas.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <vector>

namespace {

// A band walks the whole job again: below this many rows it costs more
// than it saves.
constexpr int Min_Band_Rows = 64;

// The numbers' font at scale, with private data of its own. A font keeps
// the font engines of the thread that used it last; bands painted side by
// side each need their own. (A change detaches a copy; the spacing is
// then set back.)
QFont Band_Font(const QFont& font, double scale)
{
    QFont f = font;
    const qreal spacing = f.wordSpacing();
    f.setWordSpacing(spacing + 1);
    f.setWordSpacing(spacing);
    if (scale != 1.0) {
        if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * scale))));
        else
            f.setPointSizeF(f.pointSizeF() * scale);
    }
    return f;
}

// Drawn in device pixels: the core's one-pixel lines stay one device pixel
// thin and curves are resolved at the screen's resolution.
TView_Xform Device_Xform(const TView_Xform& xf, double scale)
{
    if (scale == 1.0)
        return xf;
    return {static_cast<float>(xf.Dx * scale), static_cast<float>(xf.Dy * scale), static_cast<float>(xf.Zoom * scale)};
}

// Paints the pixels of clip (empty: all) into target.
void Paint(const TPDF_PathCore& core, QImage& target, const QFont& font, const TView_Xform& xf, const QRect& clip)
{
    QPainter painter(&target);
    painter.setFont(font);
    // Qt's raster engine draws thin lines into premultiplied pixels several
    // times faster within a clipping box than without one.
    painter.setClipRect(clip.isEmpty() ? target.rect() : clip);
    TQPainter_Canvas canvas(painter);
    Draw_View(core, canvas, xf);
}

// Node numbers are thinned out in the order objects are drawn, and a band
// draws only the objects near it: with them shown, the picture is painted
// in one piece.
int Band_Count(const TPDF_PathCore& core, const QImage& bitmap, int bands)
{
    if (core.Options.Has(coRender_Show_iOp))
        return 1;
    return std::clamp(bitmap.height() / Min_Band_Rows, 1, std::max(bands, 1));
}

// The threads that paint bands beside the calling one: Qt's own threads,
// not the worker pool's. Text drawn on a thread leaves font engines in
// that thread's font cache, which Qt frees when one of its threads ends;
// these end with the application (a post routine), while Qt's caches are
// still there.
QThreadPool* Band_Threads()
{
    static QThreadPool* pool = nullptr;
    if (!pool && QCoreApplication::instance()) {
        pool = new QThreadPool;
        pool->setMaxThreadCount(std::max(1, Worker_Count() - 1));
        pool->setExpiryTimeout(-1);  // a new thread would load its fonts again
        qAddPostRoutine([] {
            delete pool;
            pool = nullptr;
        });
    }
    return pool;
}

void Paint_Bands(const TPDF_PathCore& core, QImage& bitmap, const QFont& font, const TView_Xform& xf, int bands,
                 QThreadPool& threads)
{
    const int w = bitmap.width(), h = bitmap.height();
    // The bands write into the bitmap's own rows: it is made unshared here,
    // before any of them starts.
    uchar* bits = bitmap.bits();
    const qsizetype line = bitmap.bytesPerLine();
    std::vector<QFont> fonts;
    for (int i = 0; i < bands; ++i)
        fonts.push_back(Band_Font(font, 1.0));
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(bands));
    auto band = [&](int i) {
        const int top = h * i / bands, bottom = h * (i + 1) / bands;
        // Each band paints on the whole bitmap through a painter of its
        // own, clipped to its rows: Qt works out where a line crosses the
        // picture's edge from the size of what it paints on, so a picture
        // of the band's size alone would move the pixels of lines that
        // leave it.
        try {
            QImage all(bits, w, h, line, bitmap.format());
            Paint(core, all, fonts[static_cast<std::size_t>(i)], xf, QRect(0, top, w, bottom - top));
        } catch (...) {
            errors[static_cast<std::size_t>(i)] = std::current_exception();
        }
    };
    // Every thread, the calling one too, takes the next band until none is
    // left.
    std::atomic<int> next{0};
    auto take = [&] {
        for (int i = next++; i < bands; i = next++)
            band(i);
    };
    const int helpers = std::min(bands - 1, threads.maxThreadCount());
    QSemaphore done;
    int started = 0;
    try {
        for (; started < helpers; ++started)
            threads.start([&] {
                take();
                done.release();
            });
    } catch (...) {
        // The helpers started use this frame: they finish first.
        take();
        done.acquire(started);
        throw;
    }
    take();
    done.acquire(helpers);
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

void Paint_Picture(const TPDF_PathCore& core, QImage& bitmap, const QFont& font, const TView_Xform& xf,
                   double scale, const QRect& clip, int bands)
{
    if (bitmap.isNull())
        return;
    const qreal ratio = bitmap.devicePixelRatio();
    bitmap.setDevicePixelRatio(1);
    const QFont f = Band_Font(font, scale);
    const TView_Xform dxf = Device_Xform(xf, scale);
    const int n = clip.isEmpty() ? Band_Count(core, bitmap, bands) : 1;
    QThreadPool* threads = n > 1 ? Band_Threads() : nullptr;
    if (threads)
        Paint_Bands(core, bitmap, f, dxf, n, *threads);
    else
        Paint(core, bitmap, f, dxf, clip);
    bitmap.setDevicePixelRatio(ratio);
}

}  // namespace

void Draw_Core_View(const TPDF_PathCore& core, QImage& bitmap, const QFont& font, const TView_Xform& xf,
                    double scale, const QRect& clip)
{
    // One band per thread: every band walks the whole route and its
    // numbers again, which more bands would repeat for little evening out.
    Paint_Picture(core, bitmap, font, xf, scale, clip, Worker_Count());
}

void Draw_Core_View_Bands(const TPDF_PathCore& core, QImage& bitmap, const QFont& font, const TView_Xform& xf,
                          double scale, int bands)
{
    Paint_Picture(core, bitmap, font, xf, scale, QRect(), bands);
}
