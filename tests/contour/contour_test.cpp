// Contour cuts made from a page's art: the fitted curves stay within the
// tolerance, the outline lies at the offset from vector art (within 0.1
// mm) and from raster art (within a mask pixel), shapes close together
// merge, small holes and specks are left out, and only art layers count.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "contour/contour_build.h"
#include "contour/contour_page.h"
#include "contour/curve_fit.h"
#include "contour/weed_lines.h"
#include "pdf/pdf_comp.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"
#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double mm = 72 / 25.4;  // points

struct TPt {
    double X, Y;
};

// Outlines as dense point lists, from the sink calls or the script lines.
struct TSampled {
    std::vector<std::vector<TPt>> Outlines;
    int Lines = 0, Curves = 0;

    void Move(double x, double y) { Outlines.push_back({{x, y}}); }
    void Line(double x, double y)
    {
        ++Lines;
        const TPt a = Outlines.back().back();
        for (int i = 1; i <= 20; ++i)
            Outlines.back().push_back({a.X + (x - a.X) * i / 20, a.Y + (y - a.Y) * i / 20});
    }
    void Curve(double x1, double y1, double x2, double y2, double x, double y)
    {
        ++Curves;
        const TPt a = Outlines.back().back();
        for (int i = 1; i <= 40; ++i) {
            const double t = i / 40.0, u = 1 - t;
            Outlines.back().push_back({u * u * u * a.X + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x,
                                       u * u * u * a.Y + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y});
        }
    }
};

class TSample_Sink final : public TPage_Path_Sink {
public:
    TSampled S;
    void Begin_Path() noexcept override {}
    void Move_To(float x, float y) noexcept override { S.Move(x, y); }
    void Line_To(float x, float y) noexcept override { S.Line(x, y); }
    void Curve_To(float x1, float y1, float x2, float y2, float x, float y) noexcept override
    {
        S.Curve(x1, y1, x2, y2, x, y);
    }
    void Close_Path() noexcept override {}
    void Stroke_Color(std::uint8_t, std::uint8_t, std::uint8_t) noexcept override {}
    void Fill_Color(std::uint8_t, std::uint8_t, std::uint8_t) noexcept override {}
    void Paint(TPaint_Kind) noexcept override {}
};

TSampled Sample_Script(const std::vector<std::string>& lines)
{
    TSampled s;
    for (const std::string& l : lines) {
        double v[6];
        if (std::sscanf(l.c_str(), "ctx.moveTo(%lf, %lf);", &v[0], &v[1]) == 2)
            s.Move(v[0], v[1]);
        else if (std::sscanf(l.c_str(), "ctx.lineTo(%lf, %lf);", &v[0], &v[1]) == 2)
            s.Line(v[0], v[1]);
        else if (std::sscanf(l.c_str(), "ctx.bezierCurveTo(%lf, %lf, %lf, %lf, %lf, %lf);", &v[0], &v[1], &v[2], &v[3],
                             &v[4], &v[5]) == 6)
            s.Curve(v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    return s;
}

// The largest distance of the outlines' points from where they should be.
double Worst(const TSampled& s, const std::function<double(TPt)>& error)
{
    double worst = 0;
    for (const auto& outline : s.Outlines)
        for (const TPt& p : outline)
            worst = std::max(worst, std::fabs(error(p)));
    return worst;
}

// Distance from p to the rectangle [x0, x1] x [y0, y1] (0 inside).
double Rect_Distance(TPt p, double x0, double y0, double x1, double y1)
{
    const double dx = std::max({x0 - p.X, 0.0, p.X - x1}), dy = std::max({y0 - p.Y, 0.0, p.Y - y1});
    return std::hypot(dx, dy);
}

TEST(Curve_Fit, CirclesAndCornersWithinTheTolerance)
{
    const struct {
        const char* name;
        double radius;  // 0: a square of side 40
        int points;
        double tolerance;
        int most_segments;
    } cases[] = {
        {"circle from a fine polygon", 20, 720, 0.05, 12},
        {"circle, coarse tolerance", 50, 2000, 0.5, 8},
        {"square", 0, 4, 0.05, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TFit_Pt> poly;
        if (c.radius > 0)
            for (int i = 0; i < c.points; ++i)
                poly.push_back({100 + c.radius * std::cos(2 * M_PI * i / c.points),
                                100 + c.radius * std::sin(2 * M_PI * i / c.points)});
        else
            poly = {{80, 80}, {120, 80}, {120, 120}, {80, 120}};
        TSample_Sink sink;
        const int segments = Fit_Closed_Outline(poly, c.tolerance, 1, sink);
        EXPECT_GE(segments, 1);
        EXPECT_LE(segments, c.most_segments);
        if (c.radius > 0) {
            // The polygon's chords lie inside the circle by up to r(1 - cos(pi/n)).
            const double chord_gap = c.radius * (1 - std::cos(M_PI / c.points));
            EXPECT_LE(Worst(sink.S, [&](TPt p) { return std::hypot(p.X - 100, p.Y - 100) - c.radius; }),
                      c.tolerance + chord_gap);
            EXPECT_EQ(sink.S.Lines, 0);
        } else {
            EXPECT_EQ(sink.S.Lines, 4);
            EXPECT_LE(Worst(sink.S, [](TPt p) { return std::min({std::fabs(p.X - 80), std::fabs(p.X - 120),
                                                                 std::fabs(p.Y - 80), std::fabs(p.Y - 120)}); }),
                      1e-9);
        }
    }
    TSample_Sink none;
    EXPECT_EQ(Fit_Closed_Outline({{0, 0}, {1, 1}, {0, 0}}, 0.1, 1, none), 0);
}

// Squares of side 10 mm, in clip units.
ClipperLib::Path Square_mm(double x, double y, double side = 10)
{
    auto p = [](double a, double b) { return To_Clip(a * mm, b * mm); };
    return {p(x, y), p(x + side, y), p(x + side, y + side), p(x, y + side)};
}

TEST(Contour_Build, MergingHolesAndSpecks)
{
    const ClipperLib::Paths two = {Square_mm(0, 0), Square_mm(20, 0)};  // 10 mm apart
    const struct {
        const char* name;
        ClipperLib::Paths area;
        TContour_Settings settings;
        int outlines, holes, dropped, holes_left;
    } cases[] = {
        {"apart at 4 mm", two, {.Offset_mm = 4}, 2, 0, 0, 0},
        {"merged at 6 mm", two, {.Offset_mm = 6}, 1, 0, 0, 0},
        // A frame of 30 mm with a 20 mm window: a hole of 400 mm2.
        {"large hole cut",
         {Square_mm(0, 0, 30), [] { auto h = Square_mm(5, 5, 20); std::reverse(h.begin(), h.end()); return h; }()},
         {.Min_Hole_mm2 = 100},
         1, 1, 0, 0},
        {"small hole left",
         {Square_mm(0, 0, 30), [] { auto h = Square_mm(5, 5, 20); std::reverse(h.begin(), h.end()); return h; }()},
         {.Min_Hole_mm2 = 500},
         1, 0, 0, 1},
        {"speck dropped", {Square_mm(0, 0), Square_mm(50, 50, 0.5)}, {.Min_Size_mm = 1}, 1, 0, 1, 0},
        {"nothing", {}, {}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TContour_Count n;
        const ClipperLib::Paths out = Build_Contours(c.area, c.settings, &n);
        EXPECT_EQ(n.Outlines, c.outlines);
        EXPECT_EQ(n.Holes, c.holes);
        EXPECT_EQ(n.Small_Dropped, c.dropped);
        EXPECT_EQ(n.Holes_Left, c.holes_left);
        EXPECT_EQ(static_cast<int>(out.size()), c.outlines + c.holes);
    }
}

class Contour_Page : public ::testing::Test {
protected:
    TPDF_Fixture Pdf;
    std::unique_ptr<TPDF_Comp> Comp = std::make_unique<TPDF_Comp>();
    std::unique_ptr<TPDF_Doc> Doc = Comp->New_Doc({595, 842});

    TContour_Result Contour(const std::string& content, const TContour_Settings& settings,
                            std::function<bool(const std::string&)> is_art = [](const std::string&) { return true; })
    {
        Pdf.Add_Page(300, 200).Contents = {content};
        EXPECT_TRUE(Doc->Load_From_Stream(Pdf.Bytes()));
        TContour_Result r;
        EXPECT_TRUE(Contour_Script(*Doc->Page(), settings, is_art, 72, r));
        EXPECT_EQ(r.Fault, "");
        return r;
    }
};

// The page frame has y downward from the top: the fixture's content is
// y upward from the bottom of a 200 pt page.
TEST_F(Contour_Page, VectorArtAtTheOffsetWithinATenthOfAMillimetre)
{
    TFix_Content c;
    c.Fill_Cmyk(0, 0, 0, 1).Rect(50, 50, 20 * mm, 10 * mm).Fill();  // a filled block
    c.Stroke_Gray(0).Raw("4 w").Move(200, 60).Line(260, 60).Stroke();  // a 4 pt line, round-capped contour
    const TContour_Result r = Contour(c.Str(), {.Offset_mm = 2});
    ASSERT_EQ(r.Count.Outlines, 2);
    const TSampled s = Sample_Script(r.Lines);
    ASSERT_EQ(s.Outlines.size(), 2u);
    const double x0 = 50, x1 = 50 + 20 * mm, y0 = 200 - 50 - 10 * mm, y1 = 150;
    auto error = [&](TPt p) {
        if (p.X < 150)
            return Rect_Distance(p, x0, y0, x1, y1) - 2 * mm;
        // The line's band is 2 pt either side of the segment, then the offset.
        return Rect_Distance(p, 200, 140, 260, 140) - (2 + 2 * mm);
    };
    EXPECT_LE(Worst(s, error), 0.1 * mm);
    EXPECT_GT(s.Curves, 0);  // the round corners
}

TEST_F(Contour_Page, RasterArtWithinAMaskPixel)
{
    // The fixture's image is 2 x 2: red, green, blue and white. Drawn 40 pt
    // wide, its white quarter is paper: the art is an L of three squares.
    TFix_Content c;
    c.Raw("q 40 0 0 40 100 100 cm /Im1 Do Q");
    const TContour_Result r = Contour(c.Str(), {.Mask_Dpi = 300});
    ASSERT_EQ(r.Count.Outlines, 1);
    const TSampled s = Sample_Script(r.Lines);
    const double pixel = 72.0 / 300;
    // Every point on the L's edge: on the square [100,140] x [60,100] but
    // for the white quarter's two inner edges.
    double x_min = 1e9, x_max = -1e9, y_min = 1e9, y_max = -1e9;
    for (const auto& o : s.Outlines)
        for (const TPt& p : o) {
            x_min = std::min(x_min, p.X);
            x_max = std::max(x_max, p.X);
            y_min = std::min(y_min, p.Y);
            y_max = std::max(y_max, p.Y);
        }
    EXPECT_NEAR(x_min, 100, pixel);
    EXPECT_NEAR(x_max, 140, pixel);
    EXPECT_NEAR(y_min, 60, pixel);
    EXPECT_NEAR(y_max, 100, pixel);
    // No point inside the white quarter, none far from the L's edges.
    auto error = [&](TPt p) {
        const double to_outer = std::min({std::fabs(p.X - 100), std::fabs(p.X - 140), std::fabs(p.Y - 60),
                                          std::fabs(p.Y - 100)});
        const double to_inner = std::min(std::fabs(p.X - 120), std::fabs(p.Y - 80));
        return std::min(to_outer, to_inner);
    };
    EXPECT_LE(Worst(s, error), pixel);
}

TEST_F(Contour_Page, OnlyArtLayersCount)
{
    const int marks = Pdf.Add_Layer("Regmark");
    const int qr = Pdf.Add_Layer("QRCode");
    TFix_Content c;
    c.Fill_Gray(0).Rect(20, 20, 30, 30).Fill();
    c.Layer(marks).Rect(100, 20, 30, 30).Fill().End();
    c.Layer(qr).Rect(200, 20, 30, 30).Fill().End();
    const TContour_Result r = Contour(c.Str(), {}, [](const std::string& layer) { return layer != "Regmark"; });
    EXPECT_EQ(r.Count.Outlines, 1);
    // The layers are as the file has them afterwards.
    EXPECT_TRUE(Doc->Page()->Layers()->Layer_At(1)->Is_Visible());
}

TEST_F(Contour_Page, APageWithoutArtHasNoContour)
{
    const TContour_Result r = Contour("", {});
    EXPECT_TRUE(r.Lines.empty());
    EXPECT_EQ(r.Count.Outlines, 0);
}

}  // namespace

namespace {

std::vector<TFit_Pt> Square_Pts(double x, double y, double side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

TEST(Weed_Lines, BoxAtTheMarginAndLinesThroughWideGapsOnly)
{
    // Three 10 mm squares: two side by side 6 mm apart, one below 1 mm from
    // the first row.
    const std::vector<std::vector<TFit_Pt>> objects = {
        Square_Pts(0, 0, 10 * mm), Square_Pts(16 * mm, 0, 10 * mm), Square_Pts(0, 11 * mm, 10 * mm)};
    const TWeed_Result box_only = Weed_Cuts(objects, {.Margin_mm = 5});
    ASSERT_EQ(box_only.Box.size(), 4u);
    EXPECT_NEAR(box_only.Box[0].X, -5 * mm, 1e-9);
    EXPECT_NEAR(box_only.Box[0].Y, -5 * mm, 1e-9);
    EXPECT_NEAR(box_only.Box[2].X, 31 * mm, 1e-9);
    EXPECT_NEAR(box_only.Box[2].Y, 26 * mm, 1e-9);
    EXPECT_TRUE(box_only.Lines.empty());

    const TWeed_Result lines = Weed_Cuts(objects, {.Margin_mm = 5, .Lines = true, .Min_Gap_mm = 2});
    // The 6 mm gap between the columns gets a line; the 1 mm gap between
    // the rows is too narrow.
    ASSERT_EQ(lines.Lines.size(), 1u);
    EXPECT_NEAR(lines.Lines[0].first.X, 13 * mm, 1e-9);
    EXPECT_NEAR(lines.Lines[0].second.X, 13 * mm, 1e-9);
    EXPECT_NEAR(lines.Lines[0].first.Y, -5 * mm, 1e-9);
    EXPECT_NEAR(lines.Lines[0].second.Y, 26 * mm, 1e-9);
    // No line touches an object: every object lies off each line by half
    // a gap at least.
    for (const auto& line : lines.Lines)
        for (const auto& obj : objects)
            for (const TFit_Pt& p : obj)
                EXPECT_GE(std::fabs(p.X - line.first.X), 1 * mm);

    EXPECT_TRUE(Weed_Cuts({}, {.Lines = true}).Box.empty());
}

}  // namespace
