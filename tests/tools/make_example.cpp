// SPDX-License-Identifier: AGPL-3.0-or-later
// Writes examples/card.pdf: a print-and-cut sticker card as a designer
// would hand it over. Four black registration marks on the "blackmark"
// layer, the labels' kiss-cut lines on "KissCut" (rounded rectangles,
// circles and the outline of block lettering), the sheet's outline on
// "FlexCut", and printed artwork (colour fields and text) outside every
// layer.
//
// Usage: make_example [OUTPUT]   (default examples/card.pdf)
#include "core/units.h"
#include "support/pdf_fixture.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float Sheet_W = 320, Sheet_H = 230;  // mm
constexpr float Kappa = 0.5522847f;           // quarter circle as one Bezier

// Page drawing in millimetres from the top-left corner, y downward, as the
// cutter sees the sheet; the fixture takes PDF user space (points, y up).
class TMm_Pen {
public:
    explicit TMm_Pen(TFix_Content& c) : C_(c) {}

    void Move(float x, float y) { C_.Move(X(x), Y(y)); }
    void Line(float x, float y) { C_.Line(X(x), Y(y)); }
    void Curve(float x1, float y1, float x2, float y2, float x, float y)
    {
        C_.Curve(X(x1), Y(y1), X(x2), Y(y2), X(x), Y(y));
    }
    void Rect(float x, float y, float w, float h) { C_.Rect(X(x), Y(y + h), Mm_To_Pt(w), Mm_To_Pt(h)); }

    void Rounded_Rect(float x, float y, float w, float h, float r)
    {
        const float k = r * (1 - Kappa);
        Move(x + r, y);
        Line(x + w - r, y);
        Curve(x + w - k, y, x + w, y + k, x + w, y + r);
        Line(x + w, y + h - r);
        Curve(x + w, y + h - k, x + w - k, y + h, x + w - r, y + h);
        Line(x + r, y + h);
        Curve(x + k, y + h, x, y + h - k, x, y + h - r);
        Line(x, y + r);
        Curve(x, y + k, x + k, y, x + r, y);
        C_.Close();
    }

    void Circle(float cx, float cy, float r)
    {
        const float k = r * Kappa;
        Move(cx + r, cy);
        Curve(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
        Curve(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
        Curve(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
        Curve(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
        C_.Close();
    }

    // A closed polygon of points given relative to (x, y).
    void Polygon(float x, float y, const std::vector<std::pair<float, float>>& pts)
    {
        Move(x + pts[0].first, y + pts[0].second);
        for (std::size_t i = 1; i < pts.size(); ++i)
            Line(x + pts[i].first, y + pts[i].second);
        C_.Close();
    }

private:
    TFix_Content& C_;
    static float X(float mm) { return Mm_To_Pt(mm); }
    static float Y(float mm) { return Mm_To_Pt(Sheet_H - mm); }
};

// Block letters 14 x 20 mm, as a sign maker's outline font draws them.
const std::vector<std::pair<float, float>> Letter_C{{0, 0}, {14, 0}, {14, 4}, {4, 4}, {4, 16}, {14, 16}, {14, 20}, {0, 20}};
const std::vector<std::pair<float, float>> Letter_U{{0, 0}, {4, 0}, {4, 16}, {10, 16}, {10, 0}, {14, 0}, {14, 20}, {0, 20}};
const std::vector<std::pair<float, float>> Letter_T{{0, 0}, {14, 0}, {14, 4}, {9, 4}, {9, 20}, {5, 20}, {5, 4}, {0, 4}};

void Draw_Marks(TFix_Content& c)
{
    TMm_Pen pen(c);
    c.Fill_Rgb(0, 0, 0);
    for (auto [x, y] : {std::pair{10.0f, 10.0f}, {305.0f, 10.0f}, {10.0f, 215.0f}, {305.0f, 215.0f}}) {
        pen.Rect(x, y, 5, 5);
        c.Fill();
    }
}

// The printed colour fields under the labels and a line of text.
void Draw_Artwork(TFix_Content& c)
{
    TMm_Pen pen(c);
    c.Fill_Rgb(0.95f, 0.8f, 0.2f);
    pen.Rounded_Rect(30, 30, 80, 45, 6);
    c.Fill();
    c.Fill_Rgb(0.2f, 0.6f, 0.9f);
    pen.Rounded_Rect(120, 30, 80, 45, 6);
    c.Fill();
    c.Fill_Rgb(0.9f, 0.3f, 0.4f);
    for (float cx : {55.0f, 115.0f, 175.0f})
        pen.Circle(cx, 125, 20);
    c.Fill();
    c.Fill_Rgb(0.1f, 0.1f, 0.1f);
    c.Text(Mm_To_Pt(30), Mm_To_Pt(Sheet_H - 200), 14, "Vantrel sample card - kiss cut labels");
}

void Draw_Kiss_Cut(TFix_Content& c)
{
    TMm_Pen pen(c);
    c.Stroke_Rgb(1, 0, 0).Line_Width(0.25f);
    pen.Rounded_Rect(28, 28, 84, 49, 8);
    pen.Rounded_Rect(118, 28, 84, 49, 8);
    pen.Rounded_Rect(208, 28, 84, 49, 8);
    c.Stroke();
    for (float cx : {55.0f, 115.0f, 175.0f}) {
        pen.Circle(cx, 125, 22);
        c.Stroke();
    }
    // Lettering cut out of the sheet as stickers of their own.
    float x = 215;
    for (const auto* letter : {&Letter_C, &Letter_U, &Letter_T}) {
        pen.Polygon(x, 115, *letter);
        x += 20;
    }
    c.Stroke();
}

void Draw_Flex_Cut(TFix_Content& c)
{
    TMm_Pen pen(c);
    c.Stroke_Rgb(0, 0, 1).Line_Width(0.25f);
    pen.Rounded_Rect(20, 20, 280, 190, 5);
    c.Stroke();
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string out = argc > 1 ? argv[1] : "examples/card.pdf";
    TPDF_Fixture pdf;
    pdf.Info = {{"Title", "Vantrel sample card"}, {"Creator", "vantrel make_example"}};
    const int marks = pdf.Add_Layer("blackmark");
    const int kiss = pdf.Add_Layer("KissCut");
    const int flex = pdf.Add_Layer("FlexCut");

    TFix_Page& page = pdf.Add_Page(Mm_To_Pt(Sheet_W), Mm_To_Pt(Sheet_H));
    TFix_Content c;
    Draw_Artwork(c);
    c.Layer(marks);
    Draw_Marks(c);
    c.End().Layer(kiss);
    Draw_Kiss_Cut(c);
    c.End().Layer(flex);
    Draw_Flex_Cut(c);
    c.End();
    page.Contents.push_back(c.Str());

    std::string error;
    if (!pdf.Save(out, {}, &error)) {
        std::fprintf(stderr, "make_example: cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
