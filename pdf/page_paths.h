// Walks the vector drawing of one page through a MuPDF device of ours and
// hands every painted or clipping path to a sink, already transformed to the
// output frame. The canvas script writer is one sink; a vector writer (EPS,
// SVG) can be another, and sees exactly the same geometry.
//
// What reaches the sink:
// - Each path arrives as one block: Begin_Path, then Move_To / Line_To /
//   Curve_To / Close_Path, then the paint calls. An empty path sends nothing.
// - A filled path: Fill_Color, Paint(tpFill). A stroked path:
//   Stroke_Color, Paint(tpStroke). A path filled and then stroked by one
//   operator (B, b, B*, b*) is one block with both pairs, fill first.
// - A clipping path (W n, clip by stroke): Paint(tpClip_Fill) or
//   Paint(tpClip_Stroke), no colour.
// - Text is its glyph outlines: filled text as a filled block, stroked text
//   as a stroked block, clip text as a clip block (one block per text
//   object; fill+stroke text is one block with both pairs). Invisible text
//   (3 Tr) sends nothing. A Type 3 glyph runs its own content: its paths
//   arrive as blocks of their own, uncoloured (d1) glyphs in the text's
//   colour, glyphs of clip text as clips.
// - Images, image masks, shadings, the contents of soft masks and of tiling
//   pattern cells send nothing (a pattern-filled path arrives as a clip).
// - Colours are converted to sRGB bytes; coordinates are the device frame:
//   ctm after the page's own transform (origin top-left of the crop box,
//   y downward, rotation and form matrices applied).
// - Only content of the layers shown by our own visibility is painted (see
//   Run_Page_Content: a file's usage and auto-state entries are not
//   followed); annotations are not walked. MuPDF still
//   applies the clips of hidden content (a form's bounding box, W n), so
//   clip blocks may come from hidden layers.
//
// Example (an SVG-like dump):
//
//     struct TDump : TPage_Path_Sink {
//         void Begin_Path() override { ... }
//         void Move_To(float x, float y) override { ... }
//         ...
//     } dump;
//     std::string err;
//     Walk_Page_Paths(ctx, page, fz_scale(1, 1), dump, &err);
//
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cut_sources.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

enum TPaint_Kind { tpFill, tpStroke, tpClip_Fill, tpClip_Stroke };

// Receives the blocks described above. The methods are called from inside
// MuPDF's interpreter and must not throw: a sink that cannot go on (out of
// memory) keeps a flag of its own and ignores the rest.
class TPage_Path_Sink {
public:
    virtual ~TPage_Path_Sink() = default;
    virtual void Begin_Path() noexcept = 0;
    virtual void Move_To(float x, float y) noexcept = 0;
    virtual void Line_To(float x, float y) noexcept = 0;
    virtual void Curve_To(float x1, float y1, float x2, float y2, float x, float y) noexcept = 0;
    virtual void Close_Path() noexcept = 0;
    virtual void Stroke_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept = 0;
    virtual void Fill_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept = 0;
    virtual void Paint(TPaint_Kind kind) noexcept = 0;
    // The line width of the stroke about to be painted, in the output frame
    // (0 for the thinnest line the device can draw); sent before
    // Stroke_Color. Only a sink that measures painted areas needs it.
    virtual void Stroke_Width(float) noexcept {}
};

// Reading the paths painted in one spot colour instead of all of them.
// Only fills and strokes (of paths and text) whose colour space is a
// Separation or a one-colorant DeviceN of that colorant, at a tint above 0,
// reach the sink; clips and every other colour are passed over.
struct TSpot_Pick {
    std::string Key;  // Colorant_Key of the colorant read; empty: none
    // When given, receives every colorant painted on the page (a tint above
    // 0), once per key, as spelled where it was met first.
    std::vector<std::string>* Seen = nullptr;
    // When given, receives the colour read as the file defines it, from
    // the first paint in it.
    TSpot_Ink* Ink = nullptr;
};

// The usage event our page runs are made under. No file names it in a
// layer's /Usage dictionary, so the group's on/off state, which our
// Set_Visible sets, decides alone: a group whose usage says "view ON" stays
// hidden when we hide it, and one saying "view OFF" shows when we show it.
inline constexpr const char* Own_Usage = "Vantrel";

// The page's content (not its annotations) under Own_Usage.
void Run_Page_Content(fz_context* ctx, fz_page* page, fz_device* dev, fz_matrix ctm, fz_cookie* cookie);

// Runs the page's content (not its annotations) with ctm applied after the
// page transform. Returns false when the content could not be read in full:
// MuPDF stopped with an error, or skipped parts it could not interpret (what
// was read has reached the sink either way). *error (when given) receives MuPDF's
// errors and warnings of this run ("" when there were none), so a damaged
// stream is reported even when MuPDF recovered from it.
// With spot, only the paths painted in that spot colour are sent (see
// TSpot_Pick).
bool Walk_Page_Paths(fz_context* ctx, fz_page* page, fz_matrix ctm, TPage_Path_Sink& sink, std::string* error = nullptr,
                     const TSpot_Pick* spot = nullptr);
