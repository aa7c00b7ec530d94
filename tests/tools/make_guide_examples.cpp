// SPDX-License-Identifier: AGPL-3.0-or-later
// Writes the small example pages of the user guide (docs/PREPARING_FILES.md,
// docs/TROUBLESHOOTING.md) into a folder, one rule of page preparation per
// file. They are drawn the way a drawing program exports them: layers as
// optional content groups, marks as filled black squares, cut lines as thin
// strokes.
//
// Usage: make_guide_examples [FOLDER]   (default examples/guide)
#include "core/units.h"
#include "support/pdf_fixture.h"

#include <cstdio>
#include <iterator>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float Kappa = 0.5522847f;  // quarter circle as one Bezier

// Drawing in millimetres from the top-left corner of a sheet, y downward;
// the fixture takes PDF user space (points, y upward).
class TSheet {
public:
    TSheet(TFix_Content& c, float height_mm) : C(c), H_(height_mm) {}

    TFix_Content& C;

    void Rect(float x, float y, float w, float h) { C.Rect(X(x), Y(y + h), Mm_To_Pt(w), Mm_To_Pt(h)); }

    void Circle(float cx, float cy, float r)
    {
        const float k = r * Kappa;
        C.Move(X(cx + r), Y(cy));
        C.Curve(X(cx + r), Y(cy + k), X(cx + k), Y(cy + r), X(cx), Y(cy + r));
        C.Curve(X(cx - k), Y(cy + r), X(cx - r), Y(cy + k), X(cx - r), Y(cy));
        C.Curve(X(cx - r), Y(cy - k), X(cx - k), Y(cy - r), X(cx), Y(cy - r));
        C.Curve(X(cx + k), Y(cy - r), X(cx + r), Y(cy - k), X(cx + r), Y(cy));
        C.Close();
    }

    // Four filled 5 mm squares inset 10 mm from the corners.
    void Marks(float w, float h)
    {
        C.Fill_Rgb(0, 0, 0);
        for (auto [x, y] : {std::pair{10.0f, 10.0f}, {w - 15, 10.0f}, {10.0f, h - 15}, {w - 15, h - 15}}) {
            Rect(x, y, 5, 5);
            C.Fill();
        }
    }

private:
    float H_;
    static float X(float mm) { return Mm_To_Pt(mm); }
    float Y(float mm) const { return Mm_To_Pt(H_ - mm); }
};

constexpr float W = 120, H = 90;  // mm, the size of most guide pages

// The common page: marks on mark_layer, two labels on half, the sheet's
// outline on full (each only when the layer number is above 0).
std::string Card(int mark_layer, int half, int full)
{
    TFix_Content c;
    TSheet s(c, H);
    c.Fill_Rgb(0.95f, 0.8f, 0.2f);
    s.Rect(25, 25, 30, 40);
    c.Fill();
    if (mark_layer > 0) {
        c.Layer(mark_layer);
        s.Marks(W, H);
        c.End();
    }
    if (half > 0) {
        c.Layer(half).Stroke_Rgb(1, 0, 0).Line_Width(0.25f);
        s.Rect(22, 22, 36, 46);
        c.Stroke();
        s.Circle(85, 45, 15);
        c.Stroke().End();
    }
    if (full > 0) {
        c.Layer(full).Stroke_Rgb(0, 0, 1).Line_Width(0.25f);
        s.Rect(5, 5, W - 10, H - 10);
        c.Stroke().End();
    }
    return c.Str();
}

bool Save(const TPDF_Fixture& pdf, const std::string& path, const TFix_Damage& damage = {})
{
    std::string error;
    if (!pdf.Save(path, damage, &error)) {
        std::fprintf(stderr, "make_guide_examples: cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

TPDF_Fixture New_Doc(const std::string& title)
{
    TPDF_Fixture pdf;
    pdf.Info = {{"Title", title}, {"Creator", "vantrel make_guide_examples"}};
    return pdf;
}

// Layers named as the program expects them, marks on "myKissCutMark". A
// "blackmark" layer is there too, last, holding one large square: the
// program prefers myKissCutMark and reads the 5 mm squares.
bool Write_Layers(const std::string& dir)
{
    TPDF_Fixture pdf = New_Doc("Guide: layer names");
    const int mark = pdf.Add_Layer("myKissCutMark");
    const int kiss = pdf.Add_Layer("KissCut");
    const int flex = pdf.Add_Layer("FlexCut");
    const int black = pdf.Add_Layer("blackmark");
    TFix_Content extra;
    TSheet s(extra, H);
    extra.Layer(black).Fill_Rgb(0, 0, 0);
    s.Rect(60, 70, 12, 12);
    extra.Fill().End();
    TFix_Page& page = pdf.Add_Page(Mm_To_Pt(W), Mm_To_Pt(H));
    page.Contents = {Card(mark, kiss, flex), extra.Str()};
    return Save(pdf, dir + "/layers.pdf");
}

// Cut layers under names of the designer's own: chosen with --half-cut and
// --full-cut. No mark layer.
bool Write_Own_Names(const std::string& dir)
{
    TPDF_Fixture pdf = New_Doc("Guide: own layer names");
    const int labels = pdf.Add_Layer("Labels");
    const int outline = pdf.Add_Layer("Outline");
    TFix_Page& page = pdf.Add_Page(Mm_To_Pt(W), Mm_To_Pt(H));
    page.Contents = {Card(0, labels, outline)};
    return Save(pdf, dir + "/own-names.pdf");
}

// The half-cut layer holds a filled shape and a stroked one, and the
// stroked rectangle twice (a copy pasted in place).
bool Write_Fills(const std::string& dir)
{
    TPDF_Fixture pdf = New_Doc("Guide: strokes and fills");
    const int mark = pdf.Add_Layer("blackmark");
    const int kiss = pdf.Add_Layer("KissCut");
    TFix_Content c;
    TSheet s(c, H);
    c.Layer(mark);
    s.Marks(W, H);
    c.End().Layer(kiss).Stroke_Rgb(1, 0, 0).Line_Width(0.25f);
    s.Rect(22, 22, 36, 46);
    c.Stroke();
    s.Rect(22, 22, 36, 46);
    c.Stroke();
    c.Fill_Rgb(0.2f, 0.6f, 0.9f);
    s.Circle(85, 45, 15);
    c.Fill().End();
    TFix_Page& page = pdf.Add_Page(Mm_To_Pt(W), Mm_To_Pt(H));
    page.Contents = {c.Str()};
    return Save(pdf, dir + "/fills.pdf");
}

// Strokes in the colours of the HP-GL/2 pen table (plt-pen): pens 1 to 6.
bool Write_Colours(const std::string& dir)
{
    TPDF_Fixture pdf = New_Doc("Guide: colours and pens");
    const int kiss = pdf.Add_Layer("KissCut");
    TFix_Content c;
    TSheet s(c, H);
    c.Layer(kiss).Line_Width(0.25f);
    const float pens[6][3] = {{35, 31, 32}, {3, 167, 115}, {189, 12, 141}, {0, 166, 116}, {236, 0, 140}, {0, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        c.Stroke_Rgb(pens[i][0] / 255, pens[i][1] / 255, pens[i][2] / 255);
        s.Rect(10 + 17.0f * float(i), 30, 12, 12);
        c.Stroke();
    }
    c.Stroke_Rgb(1, 0, 0);
    s.Rect(10, 60, 12, 12);
    c.Stroke().End();
    TFix_Page& page = pdf.Add_Page(Mm_To_Pt(W), Mm_To_Pt(H));
    page.Contents = {c.Str()};
    return Save(pdf, dir + "/colours.pdf");
}

// A portrait sheet turned a quarter by /Rotate 90, with a crop box 10 pt
// inside the media box: read as a viewer shows it, landscape.
bool Write_Rotated(const std::string& dir)
{
    TPDF_Fixture pdf = New_Doc("Guide: page boxes and rotation");
    const int kiss = pdf.Add_Layer("KissCut");
    TFix_Content c;
    TSheet s(c, W);
    c.Layer(kiss).Stroke_Rgb(1, 0, 0).Line_Width(0.25f);
    s.Rect(20, 20, 30, 50);
    c.Stroke().End();
    TFix_Page& page = pdf.Add_Page(Mm_To_Pt(H), Mm_To_Pt(W));
    page.Rotate = 90;
    page.Crop_Box = TFix_Box{10, 10, Mm_To_Pt(H) - 10, Mm_To_Pt(W) - 10};
    page.Contents = {c.Str()};
    return Save(pdf, dir + "/rotated.pdf");
}

// Two sheets in one file; the second has a smaller label.
bool Write_Two_Pages(const std::string& dir)
{
    TPDF_Fixture pdf = New_Doc("Guide: several pages");
    const int mark = pdf.Add_Layer("blackmark");
    const int kiss = pdf.Add_Layer("KissCut");
    const int flex = pdf.Add_Layer("FlexCut");
    pdf.Add_Page(Mm_To_Pt(W), Mm_To_Pt(H)).Contents = {Card(mark, kiss, flex)};
    TFix_Content c;
    TSheet s(c, H);
    c.Layer(mark);
    s.Marks(W, H);
    c.End().Layer(kiss).Stroke_Rgb(1, 0, 0).Line_Width(0.25f);
    s.Circle(60, 45, 20);
    c.Stroke().End();
    pdf.Add_Page(Mm_To_Pt(W), Mm_To_Pt(H)).Contents = {c.Str()};
    return Save(pdf, dir + "/two-pages.pdf");
}

// A page whose second content stream is cut short in the middle of its
// drawing (an export that broke off): the page is read with errors.
bool Write_Damaged(const std::string& dir)
{
    TPDF_Fixture pdf = New_Doc("Guide: a damaged page");
    const int mark = pdf.Add_Layer("blackmark");
    const int kiss = pdf.Add_Layer("KissCut");
    TFix_Page& page = pdf.Add_Page(Mm_To_Pt(W), Mm_To_Pt(H));
    page.Contents = {Card(mark, kiss, 0),
                     TFix_Content().Raw("/oc2 BDC 1 0 0 RG 0 0 m 10 10 l S [ (x) ] TJ} 5 5 m zz 99 l S").Str()};
    return Save(pdf, dir + "/damaged.pdf");
}

// The QR code of "JOB-2026-0042 Fendrel Print" (level M, 25 modules), as
// "qrencode -t ASCII -m 0" draws it: '#' dark. Kept here so that the page
// does not depend on the encoder's version.
const char* const Job_Code[] = {
    "#######   # ####  #######",
    "#     # ## # #### #     #",
    "# ### #  #  # #   # ### #",
    "# ### #     #  #  # ### #",
    "# ### # # #   ##  # ### #",
    "#     #  ### # #  #     #",
    "####### # # # # # #######",
    "         ### #           ",
    "# # # #   # #       #  # ",
    "# # #  ######## # # ##  #",
    " # #### ### # # #  ## # #",
    "    #  #  ## # ### # # # ",
    "# ########## #  ##  #####",
    " ## #    ### ## # ###   #",
    "#   # #####  ## ### #  # ",
    " # #       # #  ## # ####",
    "#  ## ##    ## ###### ###",
    "        #####  ##   ##  #",
    "#######  # ## ### # ##   ",
    "#     #  ## ### #   ##  #",
    "# ### # # ####  ##### ###",
    "# ### #    #     # #   # ",
    "# ### # #   ## ## # ##  #",
    "#     #  ##### ## #  # ##",
    "####### # #  # ## ####  #",
};

// A sheet with marks, a kiss-cut circle and, on a layer named "QRCode", the
// job's QR code: 25 modules plus a 4-module quiet zone in 35 mm, about 1 mm
// per module, drawn as a grey image of one pixel per module.
bool Write_Qr_Code(const std::string& dir)
{
    TPDF_Fixture pdf = New_Doc("Guide: the job's QR code");
    const int mark = pdf.Add_Layer("blackmark");
    const int kiss = pdf.Add_Layer("KissCut");
    const int qr = pdf.Add_Layer("QRCode");
    TFix_Content c;
    TSheet s(c, H);
    c.Layer(mark);
    s.Marks(W, H);
    c.End().Layer(kiss).Stroke_Rgb(1, 0, 0).Line_Width(0.25f);
    s.Circle(38, 45, 18);
    c.Stroke().End();
    const int n = static_cast<int>(std::size(Job_Code)), q = 4, side = n + 2 * q;
    std::string hex;
    for (int r = 0; r < side; ++r) {
        for (int col = 0; col < side; ++col) {
            const bool dark = r >= q && r < n + q && col >= q && col < n + q && Job_Code[r - q][col - q] == '#';
            hex += dark ? "00" : "FF";
        }
        hex += '\n';
    }
    const float size = Mm_To_Pt(35), x = Mm_To_Pt(68), y = Mm_To_Pt(H - 62);
    char head[160];
    std::snprintf(head, sizeof head, "q %g 0 0 %g %g %g cm\nBI /W %d /H %d /CS /G /BPC 8 /F /AHx ID\n", size, size, x,
                  y, side, side);
    c.Layer(qr).Raw(head + hex + ">\nEI Q").End();
    TFix_Page& page = pdf.Add_Page(Mm_To_Pt(W), Mm_To_Pt(H));
    page.Contents = {c.Str()};
    return Save(pdf, dir + "/qrcode.pdf");
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string dir = argc > 1 ? argv[1] : "examples/guide";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::vector<std::function<bool(const std::string&)>> writers{
        Write_Layers, Write_Own_Names, Write_Fills, Write_Colours, Write_Rotated, Write_Two_Pages, Write_Damaged, Write_Qr_Code};
    for (const auto& write : writers)
        if (!write(dir))
            return 1;
    return 0;
}
