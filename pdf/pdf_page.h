// SPDX-License-Identifier: AGPL-3.0-or-later
// The selected page of a document: size, page boxes, turning and mirroring,
// rendering and the canvas script of one layer.
//
// Page boxes are in the library's frame: points, origin at the lower-left
// corner, y upward; Top is the upper edge.
#pragma once

#include "core/bitmap32.h"
#include "core/cut_sources.h"
#include "core/geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPDF_Doc;
class TPDF_Layers;
class TPage_Path_Sink;
struct TArt_Mask;

// Box types.
enum : std::uint8_t { pbMediaBox = 1, pbCropBox, pbBleedBox, pbTrimBox, pbArtBox };

struct TPage_Box {
    bool Present = false;
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TPage_Box&) const = default;
};

struct TPage_Info {
    TfPt Size;
    std::uint8_t Box_Type = pbMediaBox;
    float Left = 0, Top = 0, Width = 0, Height = 0;  // the Box_Type box
    TPage_Box MediaBox, CropBox, BleedBox, TrimBox, ArtBox;

    // The box of type 1..5; null for other types.
    TPage_Box* Box(int type);
    const TPage_Box* Box(int type) const;
};

class TPDF_Page {
public:
    explicit TPDF_Page(TPDF_Doc* doc);
    ~TPDF_Page();
    TPDF_Page(const TPDF_Page&) = delete;
    TPDF_Page& operator=(const TPDF_Page&) = delete;

    TPDF_Doc* Doc() const { return Doc_; }
    TPDF_Layers* Layers() const { return Layers_.get(); }

    // The box Render shows; the crop box is the page as a viewer shows it.
    std::uint8_t Render_Box = pbCropBox;
    TfPt Scale{1, 1};  // pixels per point of the bitmap last made by Render

    int Page_No() const;
    int ID() const { return Page_No(); }
    // The page as a viewer shows it: its crop box, turned by its /Rotate.
    // Paths, renders and the page line are all in this frame.
    TfPt Get_Size() const;
    // The MediaBox's width and height, unturned; Set_Size sets them.
    TfPt Media_Size() const;
    void Set_Size(TfPt size);
    TPage_Box Get_Box(int type) const;
    bool Set_Box(int type, const TPage_Box& box);
    // All five boxes set to the whole page of size.
    void Set_Whole_Page_Boxes(TfPt size);
    TPage_Info Get_Page_Info() const;
    // The content stream parts as text lines, appended to lines.
    bool Page_Source(std::vector<std::string>& lines);

    // Turns the page clockwise by 90, 180 or 270 degrees as seen; mirrors
    // it horizontally (1), vertically (2) or both (3).
    bool Rotate(int angle);
    bool Flip(int mode);
    // A bitmap of the render box, width pixels wide (72 dpi when 0).
    bool Render(TBitmap32& bitmap, int width);
    // The page as canvas script lines with only the layer name (and what is
    // outside every layer) visible. Script_Fault then says what could not be
    // read of the page ("" when it was read in full).
    bool Layer_Script(const std::string& name, std::vector<std::string>& lines, float dpi);
    // The page as canvas script lines with only what is painted in the spot
    // colour colorant (compared as Colorant_Key does), on every layer that
    // is on in the file: a layer the file keeps off holds no cut line of
    // this page (an alternative, a note). ink, when given, receives the
    // colour as the file defines it. False when the page is not there.
    bool Spot_Script(const std::string& colorant, std::vector<std::string>& lines, float dpi,
                     TSpot_Ink* ink = nullptr);
    // The spot colorants the page paints with on the layers that are on in
    // the file, once each as first spelled; those met only on layers that
    // are off in hidden_only (when given).
    std::vector<std::string> Spot_Colorants(std::vector<std::string>* hidden_only = nullptr);
    // The page's art, in points, with only the layers is_art says yes to
    // shown (never those of the QR code): its paths through sink and, when
    // mask is given, where its raster art prints at mask_dpi. The layers are
    // back as the file has them afterwards. False (Script_Fault says why)
    // when the page could not be read in full.
    bool Art(const std::function<bool(const std::string& layer)>& is_art, TPage_Path_Sink& sink, TArt_Mask* mask,
             float mask_dpi, float white_level);
    std::string Script_Fault;

private:
    TPDF_Doc* Doc_;
    std::unique_ptr<TPDF_Layers> Layers_;

    bool Selected() const;
    // Steps shared by Rotate and Flip: a new page of new_size in place of
    // the selected one, the old content captured; 0 on failure.
    int Replace_Page(const TPage_Info& info, TfPt new_size);
    void Finish_Replace(int b);
    // seen: a, b, c, d, e, f of the change in the view frame.
    bool Redraw_Seen(const std::array<float, 6>& seen);
};

// Splits text at every CR and every LF; empty lines are kept or dropped.
std::vector<std::string> Split_Text_Lines(const std::string& text, bool keep_empty);
