// Writes small PDF files byte by byte from parts, so that tests control every
// content stream, layer and page box exactly (no PDF library involved in the
// writing, hence no surprises from a writer's own choices).
//
// Example:
//
//     TPDF_Fixture pdf;
//     int mark = pdf.Add_Layer("mySummaCutMark");          // /oc1
//     int cut = pdf.Add_Layer("FlexCut", false);           // /oc2, hidden by /D /OFF
//     int form = pdf.Add_Form({.Content = TFix_Content().Rect(0, 0, 10, 10).Fill().Str(),
//                              .BBox = {0, 0, 10, 10}, .Matrix = {1, 0, 0, 1, 50, 50}});
//     TFix_Page& page = pdf.Add_Page(200, 100);
//     page.Rotate = 90;
//     page.Crop_Box = TFix_Box{10, 10, 190, 90};
//     page.Contents.push_back(TFix_Content()
//         .Layer(mark).Rect(10, 10, 20, 20).Stroke_Rgb(1, 0, 0).Stroke().End()
//         .Layer(cut).Do_Form(form).End()
//         .Text(20, 60, 12, "Hello")
//         .Str());
//     std::vector<unsigned char> bytes = pdf.Bytes();       // or pdf.Save(path)
//
// Numbering: layers and forms are numbered from 1 in the order added; layer n
// is the property /oc<n>, form n the XObject /Fm<n>. Every page and form
// shares one resource dictionary holding all layers (/Properties), all forms
// (/XObject), the font /F1 (standard Helvetica, WinAnsiEncoding), the Type 3
// font /F3 (its one glyph "a" is a filled 1 x 1 em square in the current
// fill colour, 1 em advance), a 2 x 2 RGB
// image /Im1, an axial shading /Sh1 and the spot colour space /CS1
// (Separation "CutContour", tint 1 is RGB magenta). A name that is not there (/oc99,
// /F9) makes a missing resource.
//
// Layers become optional content groups listed in /OCProperties /OCGs and in
// the default configuration /D with /Order and /ON or /OFF. Names that are
// pure printable ASCII are written as literal strings, others as UTF-16BE
// text strings with a byte order mark (the input is UTF-8).
//
// Coordinates passed to the helpers are PDF user space (origin bottom-left,
// y upward). Numbers are written with "." whatever the locale.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A rectangle in PDF user space: lower-left (X0, Y0), upper-right (X1, Y1).
struct TFix_Box {
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

struct TFix_Page {
    float Width = 595, Height = 842;  // MediaBox [0 0 Width Height]
    int Rotate = 0;                   // /Rotate, written when not 0
    std::optional<TFix_Box> Media_Box;  // instead of [0 0 Width Height]
    std::optional<TFix_Box> Crop_Box, Bleed_Box, Trim_Box, Art_Box;
    // Content stream parts in order; more than one makes /Contents an array,
    // none leaves /Contents out.
    std::vector<std::string> Contents;
    bool Resources = true;      // false: the page has no /Resources at all
    bool Claim_Flate = false;   // declares /FlateDecode over plain text: undecodable
    bool Flate = false;         // Contents hold Flate data (see Fix_Deflate), declared as such
};

struct TFix_Form {
    std::string Content;
    TFix_Box BBox{0, 0, 1000, 1000};
    std::array<float, 6> Matrix{1, 0, 0, 1, 0, 0};
    int Layer = 0;  // when > 0 the form dictionary carries /OC of that layer
    // Raw resource dictionary of the form's own; empty: the page's.
    std::string Resources;
};

// Ways of writing a broken file on purpose.
struct TFix_Damage {
    std::size_t Truncate_At = 0;  // keep only this many bytes (0: keep all)
    bool Bad_Xref = false;        // startxref points into the middle of the file
    bool Wrong_Lengths = false;   // every stream /Length is 10 bytes short
    bool Shift_Offsets = false;   // every cross-reference offset 3 bytes past its object
    bool Missing_Contents = false; // pages' /Contents name objects the file does not hold
};

class TPDF_Fixture {
public:
    // Returns the layer number n (resource /oc<n>). on: listed in /D /ON,
    // else in /D /OFF. in_order: listed in /D /Order. extra: raw entries for
    // the group's dictionary, e.g. "/Usage << /View << /ViewState /ON >> >>".
    int Add_Layer(const std::string& name_utf8, bool on = true, bool in_order = true, const std::string& extra = "");
    // Returns the form number n (resource /Fm<n>).
    int Add_Form(const TFix_Form& form);
    TFix_Page& Add_Page(float width = 595, float height = 842);
    TFix_Page& Page(int index) { return Pages_[index]; }

    // Replaces the default /Order array: raw PDF text in which "{n}" stands
    // for a reference to layer n, e.g. "[{1} (Cut layers) [{2} {3}]]".
    std::string Order_Raw;
    // When > 0, the page tree's /Count claims this many pages whatever
    // number was added (a damaged or hand-edited file).
    int Claimed_Pages = 0;
    // Raw entries added to /D, "{n}" as above, e.g. "/AS [<< ... >>]".
    std::string D_Extra;
    // Raw entries added to the pages' /ColorSpace dictionary beside /CS1,
    // e.g. "/CS2 [/Separation /Thru#2Dcut /DeviceCMYK 9 0 R]".
    std::string Color_Spaces;
    // Whether the pages' resources hold /CS1 (a Separation CutContour);
    // without it they name no spot colour unless Color_Spaces does.
    bool Spot_Space = true;
    // Document information entries (/Info), key without slash, UTF-8 value.
    std::vector<std::pair<std::string, std::string>> Info;

    std::vector<unsigned char> Bytes(const TFix_Damage& damage = {}) const;
    // Written to a temporary file beside path, then renamed over it.
    bool Save(const std::string& path, const TFix_Damage& damage = {}, std::string* error = nullptr) const;

private:
    struct TLayer {
        std::string Name;
        bool On, In_Order;
        std::string Extra;
    };
    std::vector<TLayer> Layers_;
    std::vector<TFix_Form> Forms_;
    std::vector<TFix_Page> Pages_;
};

// Content stream text built by chained calls; Str() gives the text. Each
// operator goes on its own line.
class TFix_Content {
public:
    TFix_Content& Raw(const std::string& text);  // as given, plus a line break
    TFix_Content& Move(float x, float y);
    TFix_Content& Line(float x, float y);
    TFix_Content& Curve(float x1, float y1, float x2, float y2, float x3, float y3);
    TFix_Content& Close();
    TFix_Content& Circle(float cx, float cy, float r);  // four Beziers, closed
    TFix_Content& Rect(float x, float y, float w, float h);
    TFix_Content& Fill();         // f
    TFix_Content& Fill_Even_Odd(); // f*
    TFix_Content& Stroke();       // S
    TFix_Content& Fill_Stroke();  // B
    TFix_Content& Close_Fill_Stroke(); // b
    TFix_Content& End_Path();     // n
    TFix_Content& Clip();         // W n: the current path becomes the clip only
    TFix_Content& Fill_Gray(float g);
    TFix_Content& Stroke_Gray(float g);
    TFix_Content& Fill_Rgb(float r, float g, float b);
    TFix_Content& Stroke_Rgb(float r, float g, float b);
    TFix_Content& Fill_Cmyk(float c, float m, float y, float k);
    TFix_Content& Stroke_Cmyk(float c, float m, float y, float k);
    TFix_Content& Fill_Spot(float tint);   // /CS1 cs tint scn
    TFix_Content& Stroke_Spot(float tint); // /CS1 CS tint SCN
    TFix_Content& Text_Mode(int mode);     // Tr, for the next Text calls
    TFix_Content& Line_Width(float w);
    TFix_Content& Save();         // q
    TFix_Content& Restore();      // Q
    TFix_Content& Cm(float a, float b, float c, float d, float e, float f);
    TFix_Content& Layer(int n);   // /OC /oc<n> BDC
    TFix_Content& Marked(const std::string& tag); // /<tag> BMC (not a layer)
    TFix_Content& End();          // EMC
    TFix_Content& Do_Form(int n); // /Fm<n> Do
    TFix_Content& Image(float x, float y, float w, float h); // /Im1 in that box
    TFix_Content& Shade();        // /Sh1 sh
    // Text at (x, y) in its own BT ... ET, in the current text mode; text is
    // escaped as a literal string. font: "F1" Helvetica, "F3" Type 3.
    TFix_Content& Text(float x, float y, float size, const std::string& text, const std::string& font = "F1");
    const std::string& Str() const { return S_; }

private:
    std::string S_;
    int Text_Mode_ = 0;
    TFix_Content& Nums(std::initializer_list<float> v, const char* op);
};

// The smallest job: one 200 x 100 pt page with a closed red 50 x 20 box
// on "KissCut". Written as TPDF_Fixture::Save does; false when it could not.
bool Save_One_Box_Doc(const std::string& path);

// Text compressed as a FlateDecode stream holds it (zlib format).
std::string Fix_Deflate(const std::string& text);

// A number as PDF text: shortest round-trip form, "." as separator.
std::string Fix_Num(float v);
// A PDF text string: literal when printable ASCII, else UTF-16BE hex with BOM.
std::string Fix_Text_String(const std::string& utf8);
