// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/page_paths.h"

#include "core/script_limits.h"
#include "pdf/content_end.h"

extern "C" {
#include <mupdf/pdf.h>
}

#include <cmath>
#include <algorithm>
#include <cstring>

// The device callbacks run inside MuPDF, which unwinds with longjmp: they
// hold no C++ objects with destructors, and every MuPDF call that may throw
// sits in its own fz_try. The sink promises not to throw.

namespace {

// Type 3 glyphs are drawn by running their own content through this device;
// a glyph that uses a Type 3 font again is cut off at this depth.
constexpr int Max_T3_Depth = 3;
constexpr int Max_Messages = 8;

struct TPath_Device {
    fz_device super;
    TPage_Path_Sink* sink;
    // Content that is not painted onto the page (soft mask definitions,
    // pattern cells) is passed over while this is above 0.
    int silent;
    int t3_depth;
    // While a Type 3 glyph runs: an uncoloured glyph (d1) takes the text's
    // colour, and a glyph of clip text clips instead of painting.
    bool t3_override;
    bool t3_clip;
    std::uint8_t t3_rgb[3];
    // The path last filled, kept alive so that a stroke of the same path
    // right after it is known to be the second half of one fill+stroke.
    fz_path* filled;
    fz_matrix filled_ctm;
    // The same for text drawn in mode 2 (fill, then stroke).
    fz_text* filled_text;
    fz_matrix filled_text_ctm;
    // One-entry colour cache: most pages paint long runs in one colour.
    fz_colorspace* cache_cs;
    int cache_n;
    float cache_in[FZ_MAX_COLORS];
    std::uint8_t cache_rgb[3];
    // Reading one spot colour: only what is painted in it goes through.
    const TSpot_Pick* spot;
};

struct TWalk_State {
    TPage_Path_Sink* sink;
    fz_matrix m;
    bool begun;
    // Glyph outlines come without closing commands for all but the last
    // contour, though every contour is closed: they are closed here.
    bool close_all;
    bool open;  // the current subpath has segments and no close yet
};

// ------------------------------------------------------------ geometry

void Begin_If_Needed(TWalk_State* w)
{
    if (!w->begun) {
        w->begun = true;
        w->sink->Begin_Path();
    }
}

fz_point Xf(const TWalk_State* w, float x, float y) { return fz_transform_point(fz_make_point(x, y), w->m); }

void Walk_Move(fz_context*, void* arg, float x, float y)
{
    TWalk_State* w = static_cast<TWalk_State*>(arg);
    Begin_If_Needed(w);
    if (w->close_all && w->open)
        w->sink->Close_Path();
    w->open = false;
    fz_point p = Xf(w, x, y);
    w->sink->Move_To(p.x, p.y);
}

void Walk_Line(fz_context*, void* arg, float x, float y)
{
    TWalk_State* w = static_cast<TWalk_State*>(arg);
    Begin_If_Needed(w);
    fz_point p = Xf(w, x, y);
    w->sink->Line_To(p.x, p.y);
    w->open = true;
}

void Walk_Curve(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3, float y3)
{
    TWalk_State* w = static_cast<TWalk_State*>(arg);
    Begin_If_Needed(w);
    fz_point a = Xf(w, x1, y1), b = Xf(w, x2, y2), c = Xf(w, x3, y3);
    w->sink->Curve_To(a.x, a.y, b.x, b.y, c.x, c.y);
    w->open = true;
}

void Walk_Close(fz_context*, void* arg)
{
    TWalk_State* w = static_cast<TWalk_State*>(arg);
    if (w->begun)
        w->sink->Close_Path();
    w->open = false;
}

// Quadratic curves, rectangles and the short curve forms are left out on
// purpose: fz_walk_path then hands them over as cubic curves and lines.
const fz_path_walker Walker = {Walk_Move, Walk_Line, Walk_Curve, Walk_Close, nullptr, nullptr, nullptr, nullptr};

// Sends path's geometry (through m) into the current or a new block.
// Returns whether a block is open afterwards.
bool Walk(fz_context* ctx, TPage_Path_Sink* sink, const fz_path* path, fz_matrix m, bool begun, bool close_all = false)
{
    TWalk_State w{sink, m, begun, close_all, false};
    fz_walk_path(ctx, path, &Walker, &w);
    if (w.close_all && w.open)
        sink->Close_Path();
    return w.begun;
}

// ------------------------------------------------------------ colour

std::uint8_t Byte_Of(float v)
{
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return static_cast<std::uint8_t>(std::nearbyint(v * 255));
}

void To_Rgb(fz_context* ctx, TPath_Device* dev, fz_colorspace* cs, const float* color, fz_color_params params,
            std::uint8_t rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 0;
    if (!cs || !color)
        return;
    int n = fz_colorspace_n(ctx, cs);
    if (n < 1 || n > FZ_MAX_COLORS)
        return;
    if (cs == dev->cache_cs && n == dev->cache_n && std::memcmp(color, dev->cache_in, sizeof(float) * n) == 0) {
        std::memcpy(rgb, dev->cache_rgb, 3);
        return;
    }
    float out[3] = {0, 0, 0};
    fz_try(ctx) fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), out, nullptr, params);
    fz_catch(ctx)
    {
        fz_warn(ctx, "colour not converted: %s", fz_caught_message(ctx));
        return;
    }
    for (int i = 0; i < 3; i++)
        rgb[i] = Byte_Of(out[i]);
    dev->cache_cs = cs;
    dev->cache_n = n;
    std::memcpy(dev->cache_in, color, sizeof(float) * n);
    std::memcpy(dev->cache_rgb, rgb, 3);
}

void Paint_Rgb(fz_context* ctx, TPath_Device* dev, fz_colorspace* cs, const float* color, fz_color_params params,
               std::uint8_t rgb[3])
{
    if (dev->t3_override)
        std::memcpy(rgb, dev->t3_rgb, 3);
    else
        To_Rgb(ctx, dev, cs, color, params, rgb);
}

// ------------------------------------------------------------ spot colours

// The colorant of a one-colorant Separation or DeviceN space, or null
// ("All" and "None" are no ink of their own).
const char* Spot_Colorant(fz_context* ctx, fz_colorspace* cs)
{
    if (!cs || fz_colorspace_type(ctx, cs) != FZ_COLORSPACE_SEPARATION || fz_colorspace_n(ctx, cs) != 1)
        return nullptr;
    const char* name = fz_colorspace_colorant(ctx, cs, 0);
    if (!name || !*name || !std::strcmp(name, "All") || !std::strcmp(name, "None"))
        return nullptr;
    return name;
}

void Note_Seen(const TSpot_Pick& pick, const char* name) noexcept
{
    if (!pick.Seen)
        return;
    try {
        const std::string key = Colorant_Key(name);
        for (const std::string& seen : *pick.Seen)
            if (Colorant_Key(seen) == key)
                return;
        pick.Seen->push_back(name);
    } catch (...) {
        // Out of memory: the list is only shown, the paths are not lost.
    }
}

// The alternate colour of the separation cs at tint 1, in the device space
// of its base (MuPDF keeps the base only in the colour space's record).
void Note_Ink(fz_context* ctx, fz_colorspace* cs, const char* name, TSpot_Ink& ink) noexcept
{
    fz_colorspace* base = cs->u.separation.base;
    const enum fz_colorspace_type type = base ? fz_colorspace_type(ctx, base) : FZ_COLORSPACE_CMYK;
    fz_colorspace* device = type == FZ_COLORSPACE_GRAY ? fz_device_gray(ctx)
                            : type == FZ_COLORSPACE_RGB || type == FZ_COLORSPACE_BGR ? fz_device_rgb(ctx)
                            : type == FZ_COLORSPACE_CMYK ? fz_device_cmyk(ctx)
                                                         : fz_device_rgb(ctx);
    float tint[FZ_MAX_COLORS] = {1};
    float out[FZ_MAX_COLORS] = {};
    fz_try(ctx) fz_convert_color(ctx, cs, tint, device, out, nullptr, fz_default_color_params);
    fz_catch(ctx) return;
    try {
        ink.Name = name;
    } catch (...) {
        return;
    }
    ink.Components = fz_colorspace_n(ctx, device);
    for (int i = 0; i < 4; ++i)
        ink.Alternate[static_cast<std::size_t>(i)] = i < ink.Components ? std::clamp(out[i], 0.0f, 1.0f) : 0.0f;
}

// Whether a paint in cs and color goes through: always when no spot colour
// is being read; else only a tint above 0 of the one wanted.
bool Spot_Passes(fz_context* ctx, const TPath_Device* dev, fz_colorspace* cs, const float* color)
{
    // An uncoloured Type 3 glyph takes the colour of its text, which passed.
    if (!dev->spot || dev->t3_override)
        return true;
    const char* name = Spot_Colorant(ctx, cs);
    if (!name || !color || !(color[0] > 0))
        return false;
    Note_Seen(*dev->spot, name);
    bool wanted = false;
    try {
        wanted = !dev->spot->Key.empty() && Colorant_Key(name) == dev->spot->Key;
    } catch (...) {
        return false;
    }
    if (wanted && dev->spot->Ink && dev->spot->Ink->Name.empty())
        Note_Ink(ctx, cs, name, *dev->spot->Ink);
    return wanted;
}

// ------------------------------------------------------------ fill + stroke

void Forget_Fill(fz_context* ctx, TPath_Device* dev)
{
    if (dev->filled) {
        fz_drop_path(ctx, dev->filled);
        dev->filled = nullptr;
    }
    if (dev->filled_text) {
        fz_drop_text(ctx, dev->filled_text);
        dev->filled_text = nullptr;
    }
}

bool Same_Matrix(fz_matrix a, fz_matrix b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f;
}

// ------------------------------------------------------------ device calls

TPath_Device* Dev(fz_device* d) { return reinterpret_cast<TPath_Device*>(d); }

void Dev_Fill_Path(fz_context* ctx, fz_device* d, const fz_path* path, int, fz_matrix ctm, fz_colorspace* cs,
                   const float* color, float, fz_color_params params)
{
    TPath_Device* dev = Dev(d);
    Forget_Fill(ctx, dev);
    if (dev->silent > 0 || !Spot_Passes(ctx, dev, cs, color))
        return;
    if (!Walk(ctx, dev->sink, path, ctm, false))
        return;
    if (dev->t3_override && dev->t3_clip) {
        dev->sink->Paint(tpClip_Fill);
        return;
    }
    std::uint8_t rgb[3];
    Paint_Rgb(ctx, dev, cs, color, params, rgb);
    dev->sink->Fill_Color(rgb[0], rgb[1], rgb[2]);
    dev->sink->Paint(tpFill);
    dev->filled = fz_keep_path(ctx, path);
    dev->filled_ctm = ctm;
}

void Dev_Stroke_Path(fz_context* ctx, fz_device* d, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                     fz_colorspace* cs, const float* color, float, fz_color_params params)
{
    TPath_Device* dev = Dev(d);
    bool second_half = dev->filled == path && Same_Matrix(dev->filled_ctm, ctm);
    Forget_Fill(ctx, dev);
    if (dev->silent > 0 || !Spot_Passes(ctx, dev, cs, color))
        return;
    if (!second_half && !Walk(ctx, dev->sink, path, ctm, false))
        return;
    if (dev->t3_override && dev->t3_clip) {
        dev->sink->Paint(tpClip_Stroke);
        return;
    }
    std::uint8_t rgb[3];
    Paint_Rgb(ctx, dev, cs, color, params, rgb);
    dev->sink->Stroke_Width(stroke ? stroke->linewidth * fz_matrix_expansion(ctm) : 0);
    dev->sink->Stroke_Color(rgb[0], rgb[1], rgb[2]);
    dev->sink->Paint(tpStroke);
}

void Clip_Block(fz_context* ctx, TPath_Device* dev, const fz_path* path, fz_matrix ctm, TPaint_Kind kind)
{
    Forget_Fill(ctx, dev);
    // A clip paints in no colour: none belongs to a spot colour's list.
    if (dev->silent > 0 || dev->spot)
        return;
    if (Walk(ctx, dev->sink, path, ctm, false))
        dev->sink->Paint(kind);
}

void Dev_Clip_Path(fz_context* ctx, fz_device* d, const fz_path* path, int, fz_matrix ctm, fz_rect)
{
    Clip_Block(ctx, Dev(d), path, ctm, tpClip_Fill);
}

void Dev_Clip_Stroke_Path(fz_context* ctx, fz_device* d, const fz_path* path, const fz_stroke_state*, fz_matrix ctm,
                          fz_rect)
{
    Clip_Block(ctx, Dev(d), path, ctm, tpClip_Stroke);
}

// Text: glyph outlines, all glyphs of one text object in one block. A Type 3
// glyph is content of its own: the block so far is painted first, then the
// glyph runs through this device.
struct TText_Paint {
    TPaint_Kind kind;
    bool has_color;
    std::uint8_t rgb[3];
};

void Finish_Text_Block(TPath_Device* dev, const TText_Paint& p, bool& begun)
{
    if (!begun)
        return;
    if (p.has_color) {
        if (p.kind == tpStroke)
            dev->sink->Stroke_Color(p.rgb[0], p.rgb[1], p.rgb[2]);
        else
            dev->sink->Fill_Color(p.rgb[0], p.rgb[1], p.rgb[2]);
    }
    dev->sink->Paint(p.kind);
    begun = false;
}

void Run_T3_Glyph(fz_context* ctx, TPath_Device* dev, fz_font* font, int gid, fz_matrix trm, const TText_Paint& paint)
{
    if (dev->t3_depth >= Max_T3_Depth) {
        fz_warn(ctx, "Type 3 glyphs nested too deep");
        return;
    }
    bool clip = paint.kind == tpClip_Fill || paint.kind == tpClip_Stroke;
    bool mask = font->t3flags && gid >= 0 && gid < 256 && (font->t3flags[gid] & FZ_DEVFLAG_MASK);
    bool old_override = dev->t3_override, old_clip = dev->t3_clip;
    std::uint8_t old_rgb[3];
    std::memcpy(old_rgb, dev->t3_rgb, 3);
    if (clip || (mask && paint.has_color)) {
        dev->t3_override = true;
        dev->t3_clip = clip;
        std::memcpy(dev->t3_rgb, paint.rgb, 3);
    }
    dev->t3_depth++;
    fz_try(ctx) fz_run_t3_glyph(ctx, font, gid, trm, &dev->super);
    fz_always(ctx)
    {
        dev->t3_depth--;
        dev->t3_override = old_override;
        dev->t3_clip = old_clip;
        std::memcpy(dev->t3_rgb, old_rgb, 3);
    }
    fz_catch(ctx) fz_warn(ctx, "Type 3 glyph not drawn: %s", fz_caught_message(ctx));
}

// Returns true when the text made exactly one block (no Type 3 glyphs), the
// condition for adding the stroke of a fill+stroke text to it.
bool Text_Block(fz_context* ctx, TPath_Device* dev, const fz_text* text, fz_matrix ctm, const TText_Paint& paint)
{
    bool second_half = paint.kind == tpStroke && dev->filled_text == text && Same_Matrix(dev->filled_text_ctm, ctm);
    Forget_Fill(ctx, dev);
    if (dev->silent > 0)
        return false;
    if (second_half) {
        Finish_Text_Block(dev, paint, second_half);
        return false;
    }
    bool begun = false, single = true;
    for (const fz_text_span* span = text->head; span; span = span->next) {
        for (int i = 0; i < span->len; i++) {
            const fz_text_item& item = span->items[i];
            if (item.gid < 0)
                continue;
            fz_matrix trm = span->trm;
            trm.e = item.x;
            trm.f = item.y;
            trm = fz_concat(trm, ctm);
            if (span->font->t3procs) {
                Finish_Text_Block(dev, paint, begun);
                Run_T3_Glyph(ctx, dev, span->font, item.gid, trm, paint);
                single = false;
                continue;
            }
            fz_path* outline = nullptr;
            fz_try(ctx) outline = fz_outline_glyph(ctx, span->font, item.gid, trm);
            fz_catch(ctx)
            {
                fz_warn(ctx, "glyph outline not read: %s", fz_caught_message(ctx));
                outline = nullptr;
            }
            if (!outline)
                continue;
            begun = Walk(ctx, dev->sink, outline, fz_identity, begun, true);
            fz_drop_path(ctx, outline);
        }
    }
    single = single && begun;
    Finish_Text_Block(dev, paint, begun);
    return single;
}

TText_Paint Text_Paint(fz_context* ctx, TPath_Device* dev, TPaint_Kind kind, fz_colorspace* cs, const float* color,
                       fz_color_params params)
{
    TText_Paint p{kind, cs != nullptr, {0, 0, 0}};
    if (cs)
        To_Rgb(ctx, dev, cs, color, params, p.rgb);
    return p;
}

void Dev_Fill_Text(fz_context* ctx, fz_device* d, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
                   const float* color, float, fz_color_params params)
{
    TPath_Device* dev = Dev(d);
    if (!Spot_Passes(ctx, dev, cs, color)) {
        Forget_Fill(ctx, dev);
        return;
    }
    if (Text_Block(ctx, dev, text, ctm, Text_Paint(ctx, dev, tpFill, cs, color, params))) {
        dev->filled_text = fz_keep_text(ctx, text);
        dev->filled_text_ctm = ctm;
    }
}

void Dev_Stroke_Text(fz_context* ctx, fz_device* d, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
                     fz_colorspace* cs, const float* color, float, fz_color_params params)
{
    TPath_Device* dev = Dev(d);
    if (!Spot_Passes(ctx, dev, cs, color)) {
        Forget_Fill(ctx, dev);
        return;
    }
    Text_Block(ctx, dev, text, ctm, Text_Paint(ctx, dev, tpStroke, cs, color, params));
}

void Dev_Clip_Text(fz_context* ctx, fz_device* d, const fz_text* text, fz_matrix ctm, fz_rect)
{
    TPath_Device* dev = Dev(d);
    if (dev->spot)
        return Forget_Fill(ctx, dev);
    Text_Block(ctx, dev, text, ctm, TText_Paint{tpClip_Fill, false, {0, 0, 0}});
}

void Dev_Clip_Stroke_Text(fz_context* ctx, fz_device* d, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
                          fz_rect)
{
    TPath_Device* dev = Dev(d);
    if (dev->spot)
        return Forget_Fill(ctx, dev);
    Text_Block(ctx, dev, text, ctm, TText_Paint{tpClip_Stroke, false, {0, 0, 0}});
}

// Everything below writes nothing, but ends a pending fill+stroke pairing
// and keeps track of content that is not painted onto the page.
void Dev_Other(fz_context* ctx, fz_device* d) { Forget_Fill(ctx, Dev(d)); }

void Dev_Ignore_Text(fz_context* ctx, fz_device* d, const fz_text*, fz_matrix) { Dev_Other(ctx, d); }
void Dev_Fill_Shade(fz_context* ctx, fz_device* d, fz_shade*, fz_matrix, float, fz_color_params) { Dev_Other(ctx, d); }
void Dev_Fill_Image(fz_context* ctx, fz_device* d, fz_image*, fz_matrix, float, fz_color_params) { Dev_Other(ctx, d); }
void Dev_Fill_Image_Mask(fz_context* ctx, fz_device* d, fz_image*, fz_matrix, fz_colorspace*, const float*, float,
                         fz_color_params)
{
    Dev_Other(ctx, d);
}
void Dev_Clip_Image_Mask(fz_context* ctx, fz_device* d, fz_image*, fz_matrix, fz_rect) { Dev_Other(ctx, d); }
void Dev_Pop_Clip(fz_context* ctx, fz_device* d) { Dev_Other(ctx, d); }

void Dev_Begin_Mask(fz_context* ctx, fz_device* d, fz_rect, int, fz_colorspace*, const float*, fz_color_params)
{
    Dev_Other(ctx, d);
    Dev(d)->silent++;
}

void Dev_End_Mask(fz_context* ctx, fz_device* d)
{
    Dev_Other(ctx, d);
    if (Dev(d)->silent > 0)
        Dev(d)->silent--;
}

void Dev_Begin_Group(fz_context* ctx, fz_device* d, fz_rect, fz_colorspace*, int, int, int, float)
{
    Dev_Other(ctx, d);
}
void Dev_End_Group(fz_context* ctx, fz_device* d) { Dev_Other(ctx, d); }

// Answering "cached" makes the interpreter skip the cell's content, which
// would write nothing anyway; the counter covers a caller that sends it.
int Dev_Begin_Tile(fz_context* ctx, fz_device* d, fz_rect, fz_rect, float, float, fz_matrix, int)
{
    Dev_Other(ctx, d);
    Dev(d)->silent++;
    return 1;
}

void Dev_End_Tile(fz_context* ctx, fz_device* d)
{
    Dev_Other(ctx, d);
    if (Dev(d)->silent > 0)
        Dev(d)->silent--;
}

void Dev_Close(fz_context* ctx, fz_device* d) { Forget_Fill(ctx, Dev(d)); }
void Dev_Drop(fz_context* ctx, fz_device* d) { Forget_Fill(ctx, Dev(d)); }

fz_device* New_Path_Device(fz_context* ctx, TPage_Path_Sink& sink, const TSpot_Pick* spot)
{
    TPath_Device* dev = fz_new_derived_device(ctx, TPath_Device);
    dev->super.close_device = Dev_Close;
    dev->super.drop_device = Dev_Drop;
    dev->super.fill_path = Dev_Fill_Path;
    dev->super.stroke_path = Dev_Stroke_Path;
    dev->super.clip_path = Dev_Clip_Path;
    dev->super.clip_stroke_path = Dev_Clip_Stroke_Path;
    dev->super.fill_text = Dev_Fill_Text;
    dev->super.stroke_text = Dev_Stroke_Text;
    dev->super.clip_text = Dev_Clip_Text;
    dev->super.clip_stroke_text = Dev_Clip_Stroke_Text;
    dev->super.ignore_text = Dev_Ignore_Text;
    dev->super.fill_shade = Dev_Fill_Shade;
    dev->super.fill_image = Dev_Fill_Image;
    dev->super.fill_image_mask = Dev_Fill_Image_Mask;
    dev->super.clip_image_mask = Dev_Clip_Image_Mask;
    dev->super.pop_clip = Dev_Pop_Clip;
    dev->super.begin_mask = Dev_Begin_Mask;
    dev->super.end_mask = Dev_End_Mask;
    dev->super.begin_group = Dev_Begin_Group;
    dev->super.end_group = Dev_End_Group;
    dev->super.begin_tile = Dev_Begin_Tile;
    dev->super.end_tile = Dev_End_Tile;
    dev->sink = &sink;
    dev->spot = spot;
    return &dev->super;
}

// ------------------------------------------------------------ messages

// Collects MuPDF's messages of one run (plain C buffer: the callbacks are
// called from C and must not throw).
struct TMessages {
    char text[1024];
    int count;
    // MuPDF said something that may have cost content: it goes on after a
    // stream that ends early, bytes it cannot decode or an operator it cannot
    // run, and counts an error for only some of these.
    bool lost_data;
    fz_error_cb* old_error;
    void* old_error_user;
    fz_warning_cb* old_warning;
    void* old_warning_user;
};

// Messages that MuPDF gives while reading a page whose paths all arrive:
// every other warning or error of a page run may stand for lost content
// (a filter that ended early, bytes it could not decode, an operator it
// skipped), so the page counts as not read in full. Kept short on purpose;
// docs/TROUBLESHOOTING.md lists them.
constexpr const char* Harmless_Messages[] = {
    "ICC",            // a colour profile not read: colours are converted without it
    "Output Intent",  // the same for the document's output intent
    "substitut",      // a font not embedded or not readable, drawn with a substitute
    "non-embedded font",
    "repair",         // the cross-reference table rebuilt: told once for the document,
    "broken xref",    // and content lost on the way shows in the messages above
    "Length incorrect", // a stream's /Length is wrong and its end was found by "endstream"
    "... repeated ",  // MuPDF's count of the message before, which was judged itself
};

bool Is_Harmless_Message(const char* message)
{
    for (const char* sign : Harmless_Messages)
        if (std::strstr(message, sign))
            return true;
    return false;
}

void Add_Message(void* user, const char* message)
{
    TMessages* m = static_cast<TMessages*>(user);
    if (!message || !*message)
        return;
    if (!Is_Harmless_Message(message))
        m->lost_data = true;
    if (m->count >= Max_Messages || std::strstr(m->text, message))
        return;
    size_t used = std::strlen(m->text);
    std::snprintf(m->text + used, sizeof m->text - used, "%s%s", m->count ? "; " : "", message);
    m->count++;
}

void Capture_Messages(fz_context* ctx, TMessages& m)
{
    m.text[0] = 0;
    m.count = 0;
    m.lost_data = false;
    fz_flush_warnings(ctx);
    m.old_error = fz_error_callback(ctx, &m.old_error_user);
    m.old_warning = fz_warning_callback(ctx, &m.old_warning_user);
    fz_set_error_callback(ctx, Add_Message, &m);
    fz_set_warning_callback(ctx, Add_Message, &m);
}

void Release_Messages(fz_context* ctx, TMessages& m)
{
    fz_flush_warnings(ctx);
    fz_set_error_callback(ctx, m.old_error, m.old_error_user);
    fz_set_warning_callback(ctx, m.old_warning, m.old_warning_user);
}

// Passes the page's paths on until one more path command than the script
// reader takes has gone through, then asks MuPDF to stop: the reader sees
// that the page is too large and refuses it, and a page whose forms draw
// each other thousands of times over ends in moments instead of filling
// memory. The abort is both requested through the cookie (checked between
// operators) and thrown from the next call (inside a form's content).
class TLimit_Sink final : public TPage_Path_Sink {
public:
    TLimit_Sink(TPage_Path_Sink& to, fz_cookie& cookie) : To_(to), Cookie_(cookie) {}
    bool Over() const { return Over_; }

    void Begin_Path() noexcept override
    {
        if (Pass(false))
            To_.Begin_Path();
    }
    void Move_To(float x, float y) noexcept override
    {
        if (Pass(true))
            To_.Move_To(x, y);
    }
    void Line_To(float x, float y) noexcept override
    {
        if (Pass(true))
            To_.Line_To(x, y);
    }
    void Curve_To(float x1, float y1, float x2, float y2, float x, float y) noexcept override
    {
        if (Pass(true))
            To_.Curve_To(x1, y1, x2, y2, x, y);
    }
    void Close_Path() noexcept override
    {
        if (Pass(true))
            To_.Close_Path();
    }
    void Stroke_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept override
    {
        if (Pass(false))
            To_.Stroke_Color(r, g, b);
    }
    void Fill_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept override
    {
        if (Pass(false))
            To_.Fill_Color(r, g, b);
    }
    void Paint(TPaint_Kind kind) noexcept override
    {
        if (Pass(false))
            To_.Paint(kind);
    }
    void Stroke_Width(float width) noexcept override
    {
        if (Pass(false))
            To_.Stroke_Width(width);
    }

private:
    TPage_Path_Sink& To_;
    fz_cookie& Cookie_;
    std::size_t Ops_ = 0;
    bool Over_ = false;

    bool Pass(bool op) noexcept
    {
        if (Over_)
            return false;
        if (op && ++Ops_ > Script_Max_Ops) {
            Over_ = true;
            Cookie_.abort = 1;
        }
        return true;
    }
};

}  // namespace

void Run_Page_Content(fz_context* ctx, fz_page* page, fz_device* dev, fz_matrix ctm, fz_cookie* cookie)
{
    if (pdf_page* p = pdf_page_from_fz_page(ctx, page))
        pdf_run_page_contents_with_usage(ctx, p, dev, ctm, Own_Usage, cookie);
    else
        fz_run_page_contents(ctx, page, dev, ctm, cookie);
}

bool Walk_Page_Paths(fz_context* ctx, fz_page* page, fz_matrix ctm, TPage_Path_Sink& sink, std::string* error,
                     const TSpot_Pick* spot)
{
    if (error)
        error->clear();
    if (!ctx || !page) {
        if (error)
            *error = "no page";
        return false;
    }
    TMessages messages;
    Capture_Messages(ctx, messages);
    fz_cookie cookie = {};
    TLimit_Sink limit(sink, cookie);
    fz_device* dev = nullptr;
    bool ok = true;
    fz_var(dev);
    fz_try(ctx)
    {
        dev = New_Path_Device(ctx, limit, spot);
        Run_Page_Content(ctx, page, dev, ctm, &cookie);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx) fz_drop_device(ctx, dev);
    fz_catch(ctx)
    {
        ok = false;
        Add_Message(&messages, fz_caught_message(ctx));
    }
    // A stream cut off between two operators decodes without a word; where
    // it stops tells.
    if (ok && !limit.Over()) {
        const std::string cut = Content_Cut_Off(ctx, page);
        if (!cut.empty()) {
            ok = false;
            Add_Message(&messages, cut.c_str());
        }
    }
    Release_Messages(ctx, messages);
    if (error) {
        *error = messages.text;
        if (error->empty() && cookie.errors > 0)
            *error = std::to_string(cookie.errors) + " errors in the page content";
    }
    if (limit.Over()) {
        // Stopped on purpose: MuPDF's own complaint about the abort says less.
        if (error)
            *error = "more than " + std::to_string(Script_Max_Ops) + " path commands, drawing stopped";
        return false;
    }
    // MuPDF goes on after an error in the content (a broken operator, a
    // missing resource) and counts it: what it skipped is missing here.
    return ok && cookie.errors == 0 && !messages.lost_data;
}
