// SPDX-License-Identifier: AGPL-3.0-or-later
// The MuPDF adapter: rendering pages to bitmaps, to canvas script text and
// to one file per page.
#include "core/text_format.h"
#include "core/file_write.h"
#include "pdf/canvas_script.h"
#include "pdf/eps_writer.h"
#include "pdf/page_paths.h"
#include "pdf/pdf_lib.h"
#include "pdf/pdf_lib_doc.h"
#include "pdf/raster_art.h"
#include "pdf/spot_spaces.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstring>

fz_page* TPDF_Lib::Load_Page(int page)
{
    TLib_Doc* d = Sel();
    if (!d)
        return nullptr;
    fz_page* p = nullptr;
    fz_try(Ctx_) p = reinterpret_cast<fz_page*>(pdf_load_page(Ctx_, d->Doc, page - 1));
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot load the page", Ctx_));
        return nullptr;
    }
    return p;
}

int TPDF_Lib::Render_Page_To_Bitmap(double dpi, int page, TBitmap32& bitmap)
{
    if (!(dpi > 0) || dpi > 4800) {
        Fail(Fmt("Error : cannot render the page (a resolution of %g dpi is out of range)", dpi));
        return 0;
    }
    fz_page* p = Load_Page(page);
    if (!p)
        return 0;
    Progress(true, 0);
    fz_pixmap* pix = nullptr;
    fz_device* dev = nullptr;
    fz_var(pix);
    fz_var(dev);
    fz_try(Ctx_)
    {
        fz_matrix ctm = fz_scale(float(dpi / 72), float(dpi / 72));
        fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_page(Ctx_, p), ctm));
        // A bitmap beyond 64 million pixels (256 MB) is refused rather than
        // risking the memory of the whole program on one preview.
        double pixels = double(box.x1 - box.x0) * double(box.y1 - box.y0);
        if (pixels <= 0 || pixels > 64.0 * 1024 * 1024)
            fz_throw(Ctx_, FZ_ERROR_GENERIC, "a bitmap of %d x %d pixels is out of range", box.x1 - box.x0,
                     box.y1 - box.y0);
        pix = fz_new_pixmap_with_bbox(Ctx_, fz_device_bgr(Ctx_), box, nullptr, 1);
        fz_clear_pixmap_with_value(Ctx_, pix, 255);  // white paper, opaque
        dev = fz_new_draw_device(Ctx_, fz_identity, pix);
        // Layers as we show them; annotations as a viewer shows them.
        Run_Page_Content(Ctx_, p, dev, ctm, nullptr);
        if (pdf_page* pp = pdf_page_from_fz_page(Ctx_, p)) {
            pdf_run_page_annots(Ctx_, pp, dev, ctm, nullptr);
            pdf_run_page_widgets(Ctx_, pp, dev, ctm, nullptr);
        }
        fz_close_device(Ctx_, dev);
    }
    fz_always(Ctx_)
    {
        fz_drop_device(Ctx_, dev);
        fz_drop_page(Ctx_, p);
    }
    fz_catch(Ctx_)
    {
        fz_drop_pixmap(Ctx_, pix);
        Fail(Lib_Error("cannot render the page", Ctx_));
        return 0;
    }
    int w = fz_pixmap_width(Ctx_, pix), h = fz_pixmap_height(Ctx_, pix);
    ptrdiff_t stride = fz_pixmap_stride(Ctx_, pix);
    const unsigned char* samples = fz_pixmap_samples(Ctx_, pix);
    bitmap.Resize(w, h);
    // MuPDF's BGR with alpha is blue, green, red, alpha in memory: our
    // pixel layout, row by row.
    for (int y = 0; y < h; ++y)
        std::memcpy(bitmap.Scan_Line(y), samples + y * stride, static_cast<size_t>(w) * 4);
    fz_drop_pixmap(Ctx_, pix);
    Progress(true, 100);
    return 1;
}

std::string TPDF_Lib::Render_Page_To_Text(double dpi, int page, int options)
{
    Last_Text_Fault_.clear();
    if (options != roHTML5)
        return {};
    return Page_Script(dpi, page, nullptr);
}

std::string TPDF_Lib::Render_Page_Spot_To_Text(double dpi, int page, const TSpot_Pick& spot)
{
    Last_Text_Fault_.clear();
    return Page_Script(dpi, page, &spot);
}

bool TPDF_Lib::On_Page(int page, const std::function<bool(fz_page*, std::string&)>& run)
{
    Last_Text_Fault_.clear();
    fz_page* p = Load_Page(page);
    if (!p) {
        Last_Text_Fault_ = Last_Error_;
        return false;
    }
    std::string error;
    const bool ok = run(p, error);
    fz_try(Ctx_) fz_drop_page(Ctx_, p);
    fz_catch(Ctx_) {}
    if (!ok)
        Last_Text_Fault_ = error;
    return ok;
}

bool TPDF_Lib::Walk_Page(int page, TPage_Path_Sink& sink)
{
    const bool complete = On_Page(page, [&](fz_page* p, std::string& error) {
        const bool whole = Walk_Page_Paths(Ctx_, p, fz_identity, sink, &error);
        if (!whole && error.empty())
            error = "the page content could not be read in full";
        return whole;
    });
    if (TLib_Doc* d = Sel())
        Tell_Repair(*d);
    return complete;
}

bool TPDF_Lib::Page_Raster_Art(int page, float dpi, float white_level, TArt_Mask& mask)
{
    return On_Page(page, [&](fz_page* p, std::string& error) {
        if (Raster_Art_Mask(Ctx_, p, dpi, white_level, mask, &error))
            return true;
        error = "the page's images could not be drawn: " + error;
        return false;
    });
}

bool TPDF_Lib::Page_May_Paint_Spot(int page)
{
    bool may = true;
    On_Page(page, [&](fz_page* p, std::string&) {
        may = ::Page_May_Paint_Spot(Ctx_, p);
        return true;
    });
    return may;
}

std::string TPDF_Lib::Page_Script(double dpi, int page, const TSpot_Pick* spot)
{
    std::string text;
    bool loaded = false;
    On_Page(page, [&](fz_page* p, std::string& error) {
        loaded = true;
        Progress(true, 0);
        bool complete = true;
        text = Canvas_Script_Of_Page(Ctx_, p, float(dpi), &error, &complete, spot);
        if (!error.empty())
            Message("Page " + std::to_string(page) + ": " + error);
        if (!complete && error.empty())
            error = "the page content could not be read in full";
        return complete;
    });
    if (!loaded)
        return {};
    if (TLib_Doc* d = Sel())
        Tell_Repair(*d);
    Progress(true, 100);
    return text;
}

std::string TPDF_Lib::Render_Page_Eps(int page)
{
    fz_page* p = Load_Page(page);
    if (!p)
        return {};
    std::string error;
    std::string eps = Eps_Of_Page(Ctx_, p, &error);
    fz_try(Ctx_) fz_drop_page(Ctx_, p);
    fz_catch(Ctx_) {}
    if (!error.empty())
        Message("Page " + std::to_string(page) + ": " + error);
    return eps;
}

std::string TPDF_Lib::Render_Page_Html(double dpi, int page)
{
    fz_page* p = Load_Page(page);
    if (!p)
        return {};
    fz_rect bounds = fz_empty_rect;
    fz_try(Ctx_) bounds = fz_bound_page(Ctx_, p);
    fz_catch(Ctx_) {}
    fz_try(Ctx_) fz_drop_page(Ctx_, p);
    fz_catch(Ctx_) {}
    std::string script = Render_Page_To_Text(dpi, page, roHTML5);
    int w = static_cast<int>(std::ceil((bounds.x1 - bounds.x0) * dpi / 72));
    int h = static_cast<int>(std::ceil((bounds.y1 - bounds.y0) * dpi / 72));
    std::string html;
    html += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>Page " + std::to_string(page) + "</title>\n</head>\n<body>\n";
    html += Fmt("<canvas id=\"page\" width=\"%d\" height=\"%d\"></canvas>\n", w, h);
    html += "<script>\nvar ctx = document.getElementById(\"page\").getContext(\"2d\");\n";
    html += script;
    html += "</script>\n</body>\n</html>\n";
    return html;
}

int TPDF_Lib::Render_Document_To_Files(double dpi, int first, int last, int options, const std::string& name)
{
    int count = Page_Count();
    if (count < 1 || (options != roEPS && options != roHTML5))
        return 0;
    first = std::max(first, 1);
    last = std::min(last, count);
    int ok = 1;
    for (int n = first; n <= last; ++n) {
        std::string text = options == roEPS ? Render_Page_Eps(n) : Render_Page_Html(dpi, n);
        std::string path = name;
        for (auto at = path.find("%p"); at != std::string::npos; at = path.find("%p", at))
            path.replace(at, 2, std::to_string(n));
        if (text.empty()) {
            Fail("Error : page " + std::to_string(n) + " could not be drawn");
            ok = 0;
        } else if (const TError error = Write_File(path, text)) {
            Fail("Error : " + error.Message);
            ok = 0;
        }
        Progress(false, (n - first + 1) * 100 / (last - first + 1));
    }
    return ok;
}
