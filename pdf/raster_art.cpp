// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/raster_art.h"

#include "pdf/page_paths.h"

#include <algorithm>
#include <cmath>

namespace {

// Passes what paints raster art on to a draw device and drops vector paths
// and text, except inside a soft mask or a pattern cell, whose content
// shapes the art they belong to.
struct TImage_Device {
    fz_device super;
    fz_device* to;
    int inside;  // depth of masks and tiles being defined
};

TImage_Device* Img(fz_device* d) { return reinterpret_cast<TImage_Device*>(d); }

void Fill_Path(fz_context* ctx, fz_device* d, const fz_path* path, int even_odd, fz_matrix ctm, fz_colorspace* cs,
               const float* color, float alpha, fz_color_params params)
{
    if (Img(d)->inside > 0)
        fz_fill_path(ctx, Img(d)->to, path, even_odd, ctm, cs, color, alpha, params);
}

void Stroke_Path(fz_context* ctx, fz_device* d, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                 fz_colorspace* cs, const float* color, float alpha, fz_color_params params)
{
    if (Img(d)->inside > 0)
        fz_stroke_path(ctx, Img(d)->to, path, stroke, ctm, cs, color, alpha, params);
}

void Fill_Text(fz_context* ctx, fz_device* d, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
               const float* color, float alpha, fz_color_params params)
{
    if (Img(d)->inside > 0)
        fz_fill_text(ctx, Img(d)->to, text, ctm, cs, color, alpha, params);
}

void Stroke_Text(fz_context* ctx, fz_device* d, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                 fz_colorspace* cs, const float* color, float alpha, fz_color_params params)
{
    if (Img(d)->inside > 0)
        fz_stroke_text(ctx, Img(d)->to, text, stroke, ctm, cs, color, alpha, params);
}

void Clip_Path(fz_context* ctx, fz_device* d, const fz_path* path, int even_odd, fz_matrix ctm, fz_rect scissor)
{
    fz_clip_path(ctx, Img(d)->to, path, even_odd, ctm, scissor);
}

void Clip_Stroke_Path(fz_context* ctx, fz_device* d, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                      fz_rect scissor)
{
    fz_clip_stroke_path(ctx, Img(d)->to, path, stroke, ctm, scissor);
}

void Clip_Text(fz_context* ctx, fz_device* d, const fz_text* text, fz_matrix ctm, fz_rect scissor)
{
    fz_clip_text(ctx, Img(d)->to, text, ctm, scissor);
}

void Clip_Stroke_Text(fz_context* ctx, fz_device* d, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                      fz_rect scissor)
{
    fz_clip_stroke_text(ctx, Img(d)->to, text, stroke, ctm, scissor);
}

void Fill_Shade(fz_context* ctx, fz_device* d, fz_shade* shade, fz_matrix ctm, float alpha, fz_color_params params)
{
    fz_fill_shade(ctx, Img(d)->to, shade, ctm, alpha, params);
}

void Fill_Image(fz_context* ctx, fz_device* d, fz_image* image, fz_matrix ctm, float alpha, fz_color_params params)
{
    fz_fill_image(ctx, Img(d)->to, image, ctm, alpha, params);
}

void Fill_Image_Mask(fz_context* ctx, fz_device* d, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                     const float* color, float alpha, fz_color_params params)
{
    fz_fill_image_mask(ctx, Img(d)->to, image, ctm, cs, color, alpha, params);
}

void Clip_Image_Mask(fz_context* ctx, fz_device* d, fz_image* image, fz_matrix ctm, fz_rect scissor)
{
    fz_clip_image_mask(ctx, Img(d)->to, image, ctm, scissor);
}

void Pop_Clip(fz_context* ctx, fz_device* d) { fz_pop_clip(ctx, Img(d)->to); }

void Begin_Mask(fz_context* ctx, fz_device* d, fz_rect area, int luminosity, fz_colorspace* cs, const float* bc,
                fz_color_params params)
{
    Img(d)->inside++;
    fz_begin_mask(ctx, Img(d)->to, area, luminosity, cs, bc, params);
}

void End_Mask(fz_context* ctx, fz_device* d)
{
    Img(d)->inside = std::max(0, Img(d)->inside - 1);
    fz_end_mask(ctx, Img(d)->to);
}

void Begin_Group(fz_context* ctx, fz_device* d, fz_rect area, fz_colorspace* cs, int isolated, int knockout,
                 int blendmode, float alpha)
{
    fz_begin_group(ctx, Img(d)->to, area, cs, isolated, knockout, blendmode, alpha);
}

void End_Group(fz_context* ctx, fz_device* d) { fz_end_group(ctx, Img(d)->to); }

int Begin_Tile(fz_context* ctx, fz_device* d, fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm,
               int id)
{
    Img(d)->inside++;
    return fz_begin_tile_id(ctx, Img(d)->to, area, view, xstep, ystep, ctm, id);
}

void End_Tile(fz_context* ctx, fz_device* d)
{
    Img(d)->inside = std::max(0, Img(d)->inside - 1);
    fz_end_tile(ctx, Img(d)->to);
}

fz_device* New_Image_Device(fz_context* ctx, fz_device* to)
{
    TImage_Device* dev = fz_new_derived_device(ctx, TImage_Device);
    dev->super.fill_path = Fill_Path;
    dev->super.stroke_path = Stroke_Path;
    dev->super.clip_path = Clip_Path;
    dev->super.clip_stroke_path = Clip_Stroke_Path;
    dev->super.fill_text = Fill_Text;
    dev->super.stroke_text = Stroke_Text;
    dev->super.clip_text = Clip_Text;
    dev->super.clip_stroke_text = Clip_Stroke_Text;
    dev->super.fill_shade = Fill_Shade;
    dev->super.fill_image = Fill_Image;
    dev->super.fill_image_mask = Fill_Image_Mask;
    dev->super.clip_image_mask = Clip_Image_Mask;
    dev->super.pop_clip = Pop_Clip;
    dev->super.begin_mask = Begin_Mask;
    dev->super.end_mask = End_Mask;
    dev->super.begin_group = Begin_Group;
    dev->super.end_group = End_Group;
    dev->super.begin_tile = Begin_Tile;
    dev->super.end_tile = End_Tile;
    dev->to = to;
    return &dev->super;
}

// Pixels are premultiplied: a channel at or above white * alpha is white.
void Mask_Of(fz_context* ctx, fz_pixmap* pix, float white_level, TArt_Mask& mask)
{
    const int w = fz_pixmap_width(ctx, pix), h = fz_pixmap_height(ctx, pix);
    const unsigned char* samples = fz_pixmap_samples(ctx, pix);
    const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pix);
    mask.Width = w;
    mask.Height = h;
    mask.Ink.assign(static_cast<std::size_t>(w) * h, 0);
    mask.Any = false;
    for (int j = 0; j < h; ++j) {
        const unsigned char* p = samples + j * stride;
        for (int i = 0; i < w; ++i, p += 4) {
            const int a = p[3];
            if (a < 128)
                continue;
            const float white = white_level * a;
            if (p[0] >= white && p[1] >= white && p[2] >= white)
                continue;
            mask.Ink[static_cast<std::size_t>(j) * w + i] = 1;
            mask.Any = true;
        }
    }
}


// Where the page's raster art draws, in mask pixels: the first walk of the
// content measures it, so that a page of vector art draws no mask at all
// and one with a few images only their part of the page.
fz_irect Raster_Extent(fz_context* ctx, fz_page* page, fz_matrix ctm)
{
    fz_rect extent = fz_empty_rect;
    fz_device* bbox = fz_new_bbox_device(ctx, &extent);
    fz_device* dev = nullptr;
    fz_var(dev);
    fz_try(ctx)
    {
        dev = New_Image_Device(ctx, bbox);
        Run_Page_Content(ctx, page, dev, ctm, nullptr);
        fz_close_device(ctx, dev);
        fz_close_device(ctx, bbox);
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, dev);
        fz_drop_device(ctx, bbox);
    }
    fz_catch(ctx) fz_rethrow(ctx);
    return fz_round_rect(extent);
}

}  // namespace

bool Raster_Art_Mask(fz_context* ctx, fz_page* page, float dpi, float white_level, TArt_Mask& mask, std::string* error)
{
    mask = TArt_Mask{};
    mask.Dpi = dpi;
    fz_pixmap* pix = nullptr;
    fz_device* draw = nullptr;
    fz_device* dev = nullptr;
    fz_var(pix);
    fz_var(draw);
    fz_var(dev);
    bool ok = true;
    fz_try(ctx)
    {
        if (!(dpi > 0) || dpi > 4800)
            fz_throw(ctx, FZ_ERROR_GENERIC, "a mask resolution of %g dpi is out of range", dpi);
        const fz_matrix ctm = fz_scale(dpi / 72, dpi / 72);
        const fz_irect page_box = fz_round_rect(fz_transform_rect(fz_bound_page(ctx, page), ctm));
        const double pixels = double(page_box.x1 - page_box.x0) * double(page_box.y1 - page_box.y0);
        if (pixels <= 0 || pixels > 64.0 * 1024 * 1024)
            fz_throw(ctx, FZ_ERROR_GENERIC, "a mask of %d x %d pixels is out of range", page_box.x1 - page_box.x0,
                     page_box.y1 - page_box.y0);
        const fz_irect box = fz_intersect_irect(Raster_Extent(ctx, page, ctm), page_box);
        if (fz_is_empty_irect(box))
            break;
        pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 1);
        fz_clear_pixmap(ctx, pix);  // transparent: nothing printed yet
        draw = fz_new_draw_device(ctx, fz_identity, pix);
        dev = New_Image_Device(ctx, draw);
        Run_Page_Content(ctx, page, dev, ctm, nullptr);
        fz_close_device(ctx, dev);
        fz_close_device(ctx, draw);
        mask.Left = box.x0;
        mask.Top = box.y0;
        Mask_Of(ctx, pix, white_level, mask);
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, dev);
        fz_drop_device(ctx, draw);
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx)
    {
        ok = false;
        if (error)
            *error = fz_caught_message(ctx);
    }
    return ok;
}
