// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/eps_writer.h"

#include "core/text_format.h"
#include "pdf/page_paths.h"

#include <cmath>

namespace {

// A number with at most four decimals and no trailing zeros.
std::string Num(float v)
{
    if (!std::isfinite(v))
        v = 0;
    std::string s = Fmt("%.4f", static_cast<double>(v));
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

// Writes each block's path once per paint, since a PostScript paint
// consumes the current path.
class TEps_Sink : public TPage_Path_Sink {
public:
    std::string Out;

    void Begin_Path() noexcept override { Guard([&] { Path_.clear(); }); }
    void Move_To(float x, float y) noexcept override
    {
        Guard([&] { Path_ += Num(x) + " " + Num(y) + " m\n"; });
    }
    void Line_To(float x, float y) noexcept override
    {
        Guard([&] { Path_ += Num(x) + " " + Num(y) + " l\n"; });
    }
    void Curve_To(float x1, float y1, float x2, float y2, float x, float y) noexcept override
    {
        Guard([&] {
            Path_ += Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2) + " " + Num(x) + " " + Num(y) + " c\n";
        });
    }
    void Close_Path() noexcept override { Guard([&] { Path_ += "h\n"; }); }
    void Stroke_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept override { Color_ = Rgb(r, g, b); }
    void Fill_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept override { Color_ = Rgb(r, g, b); }
    void Paint(TPaint_Kind kind) noexcept override
    {
        if (kind != tpFill && kind != tpStroke)
            return;
        Guard([&] { Out += "newpath\n" + Path_ + Color_ + (kind == tpFill ? " f\n" : " s\n"); });
    }
    bool Failed() const { return Failed_; }

private:
    std::string Path_, Color_ = "0 0 0";
    bool Failed_ = false;

    static std::string Rgb(int r, int g, int b)
    {
        return Num(r / 255.0f) + " " + Num(g / 255.0f) + " " + Num(b / 255.0f);
    }
    template <typename F>
    void Guard(F f) noexcept
    {
        if (Failed_)
            return;
        try {
            f();
        } catch (...) {
            Failed_ = true;
        }
    }
};

}  // namespace

std::string Eps_Of_Page(fz_context* ctx, fz_page* page, std::string* error)
{
    fz_rect bounds = fz_empty_rect;
    fz_try(ctx) bounds = fz_bound_page(ctx, page);
    fz_catch(ctx)
    {
        if (error)
            *error = fz_caught_message(ctx);
        return {};
    }
    float w = bounds.x1 - bounds.x0, h = bounds.y1 - bounds.y0;
    TEps_Sink sink;
    // The walk gives y downward from the top-left corner; PostScript has
    // y upward, so the whole drawing is flipped once.
    bool ok = Walk_Page_Paths(ctx, page, fz_identity, sink, error);
    if (sink.Failed() || (!ok && sink.Out.empty()))
        return {};
    std::string eps;
    eps += "%!PS-Adobe-3.0 EPSF-3.0\n";
    eps += "%%Creator: vantrel\n";
    eps += Fmt("%%%%BoundingBox: 0 0 %d %d\n", static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
    eps += "%%HiResBoundingBox: 0 0 " + Num(w) + " " + Num(h) + "\n";
    eps += "%%Pages: 1\n%%EndComments\n";
    eps += "%%BeginProlog\n";
    eps += "/m { moveto } bind def /l { lineto } bind def /c { curveto } bind def /h { closepath } bind def\n";
    eps += "/f { setrgbcolor fill } bind def /s { setrgbcolor stroke } bind def\n";
    eps += "%%EndProlog\n%%Page: 1 1\n";
    eps += "save\n0 " + Num(h) + " translate 1 -1 scale\n";
    eps += sink.Out;
    eps += "restore\nshowpage\n%%EOF\n";
    return eps;
}
