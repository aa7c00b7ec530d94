// SPDX-License-Identifier: AGPL-3.0-or-later
#include "support/bench_pages.h"

#include "core/units.h"
#include "support/pdf_fixture.h"

#include <cmath>
#include <random>
#include <utility>

namespace {

constexpr float Margin_Mm = 20;

// Four filled marks in the corners of a page side x side points.
void Marks(TFix_Content& c, int layer, float w, float h)
{
    c.Layer(layer).Fill_Rgb(0, 0, 0);
    const float m = Mm_To_Pt(5);
    for (auto [x, y] : {std::pair{m, m}, {w - 2 * m, m}, {m, h - 2 * m}, {w - 2 * m, h - 2 * m}})
        c.Rect(x, y, m, m).Fill();
    c.End();
}


}  // namespace

std::vector<unsigned char> Shapes_Page(int n, TCut_Marking marking)
{
    constexpr float Pitch_Mm = 2.5f, Size_Mm = 1.6f;
    const int side_n = static_cast<int>(std::ceil(std::sqrt(double(n))));
    TPDF_Fixture pdf;
    const int marks = pdf.Add_Layer("blackmark");
    const int kiss = pdf.Add_Layer(marking == cmSpot ? "Art" : "KissCut");
    const float side = Mm_To_Pt(2 * Margin_Mm + side_n * Pitch_Mm);
    TFix_Page& page = pdf.Add_Page(side, side);
    TFix_Content c;
    Marks(c, marks, side, side);
    c.Layer(kiss);
    if (marking == cmSpot)
        c.Stroke_Spot(1);
    else
        c.Stroke_Rgb(1, 0, 0);
    const float s = Mm_To_Pt(Size_Mm), r = s / 2;
    for (int k = 0; k < n; ++k) {
        const int i = k / side_n, j = k % side_n;
        const float x = Mm_To_Pt(Margin_Mm + i * Pitch_Mm), y = Mm_To_Pt(Margin_Mm + j * Pitch_Mm);
        if ((i + j) % 2 == 0) c.Rect(x, y, s, s);
        else c.Circle(x + r, y + r, r);
        c.Stroke();
    }
    c.End();
    page.Contents.push_back(c.Str());
    return pdf.Bytes();
}

std::vector<unsigned char> Circle_Sign_Page(int circles, float radius_mm, float side_mm, unsigned seed)
{
    TPDF_Fixture pdf;
    const int marks = pdf.Add_Layer("blackmark");
    const int kiss = pdf.Add_Layer("KissCut");
    const float side = Mm_To_Pt(side_mm);
    TFix_Page& page = pdf.Add_Page(side, side);
    TFix_Content c;
    Marks(c, marks, side, side);
    c.Layer(kiss).Stroke_Rgb(1, 0, 0);
    // Raw generator output only: the same centres with every library.
    std::mt19937 rng(seed);
    const float lo = Mm_To_Pt(Margin_Mm + radius_mm), span = Mm_To_Pt(side_mm - 2 * (Margin_Mm + radius_mm));
    auto coord = [&] { return lo + span * static_cast<float>(rng() % 1000000u) / 1000000.0f; };
    for (int k = 0; k < circles; ++k) {
        const float x = coord(), y = coord();
        c.Circle(x, y, Mm_To_Pt(radius_mm));
        c.Stroke();
    }
    c.End();
    page.Contents.push_back(c.Str());
    return pdf.Bytes();
}

std::vector<unsigned char> Circle_Sign_900() { return Circle_Sign_Page(900, 100, 1000, 17); }
