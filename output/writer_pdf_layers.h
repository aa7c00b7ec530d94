// The layered PDF output: a new one-page PDF with one optional content
// group (layer) per object list, each drawn into a content stream of its own
// that starts with a comment naming the layer, so that reading the file
// again can match streams to layers.
//
// The document is written as PDF text directly: one page, uncompressed
// content streams, every group listed as on in the default configuration.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/error.h"

#include "output/plot_frame.h"

#include <string>
#include <vector>

class TLayer_PDF {
public:
    // A document of one empty page of size (width, height) points.
    explicit TLayer_PDF(TfPt page_size);

    TfPt Page_Size() const { return Page_Size_; }

    // Adds an optional content group named name with the drawing ops (PDF
    // content operators) as its own content stream; returns its stream number
    // (1 for the first).
    int Add_Layer(const std::string& name, const std::string& ops);
    // The same, the ops stroked in the spot colour ink (a Separation of its
    // name, tint 1, over its alternate colour).
    int Add_Layer(const std::string& name, const std::string& ops, const TSpot_Ink& ink);

    // The file's bytes; date is the "D:..." text of the creation and
    // modification dates.
    std::string Bytes(const std::string& date) const;

    // Writes the file (temporary file and rename); false with a message in
    // *error on failure.
    TError Save(const std::string& path) const;

private:
    // The /ColorSpace entries of the layers drawn in a spot colour.
    std::string Spot_Spaces() const;
    struct TLayer {
        std::string Name;
        std::string Stream;
        TSpot_Ink Ink;  // no name: the stream sets no colour
    };
    TfPt Page_Size_;
    std::vector<TLayer> Layers_;
};

// The marker that opens a layer's content stream, before the layer name
// (written on the marker's one line, control characters as blanks).
inline constexpr const char* PDF_Stream_Marker = "% Fendrel Stream Name:";

// Draws objects as the layer layer_name of doc: moves, lines and curves in
// page space (y up), covered lines moved over, one stroke per object. With
// an ink of a name, the layer is named for the ink and stroked in it.
void Write_PDF_Layer(const TPlot_Frame& frame, const TObj_List& objects, TLayer_PDF& doc,
                     const std::string& layer_name, const TSpot_Ink& ink = {});

// A PDF name object's text for name ("/Cut#20Contour").
std::string Pdf_Name(const std::string& name);

// The content operators of one object list, without the marker or the
// optional content wrapping (exposed for tests).
std::string PDF_Layer_Ops(const TObj_List& objects, float page_h);
