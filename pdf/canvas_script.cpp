// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/canvas_script.h"

#include "pdf/page_paths.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace {

// Coordinates beyond this are meaningless on a page (about 350 km) and are
// clamped so that every number stays a short plain decimal.
constexpr double Coord_Limit = 1e9;

// Writes v with four decimals, trailing zeros (and a bare point) dropped,
// "." as separator whatever the locale. Four decimals of a point is finer
// than any tool resolution and round-trips through the reader's Single.
char* Put_Num(char* p, float value)
{
    double v = value;
    if (std::isnan(v))
        v = 0;
    if (v > Coord_Limit)
        v = Coord_Limit;
    if (v < -Coord_Limit)
        v = -Coord_Limit;
    std::int64_t n = static_cast<std::int64_t>(std::nearbyint(v * 10000.0));
    if (n < 0) {
        *p++ = '-';
        n = -n;
    }
    std::int64_t whole = n / 10000;
    int frac = static_cast<int>(n % 10000);
    p = std::to_chars(p, p + 20, whole).ptr;
    if (frac) {
        *p++ = '.';
        char d[4];
        for (int i = 3; i >= 0; i--) {
            d[i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        int len = 4;
        while (d[len - 1] == '0')
            len--;
        for (int i = 0; i < len; i++)
            *p++ = d[i];
    }
    return p;
}

char* Put(char* p, const char* s)
{
    while (*s)
        *p++ = *s++;
    return p;
}

char* Put_Hex(char* p, std::uint8_t v)
{
    static const char digits[] = "0123456789ABCDEF";
    *p++ = digits[v >> 4];
    *p++ = digits[v & 15];
    return p;
}

class TCanvas_Writer final : public TPage_Path_Sink {
public:
    explicit TCanvas_Writer(std::string& out) : Out_(out) {}
    bool Failed() const { return Failed_; }

    void Begin_Path() noexcept override { Line("ctx.beginPath();\n"); }
    void Move_To(float x, float y) noexcept override { Points("ctx.moveTo(", {x, y}, 2); }
    void Line_To(float x, float y) noexcept override { Points("ctx.lineTo(", {x, y}, 2); }
    void Curve_To(float x1, float y1, float x2, float y2, float x, float y) noexcept override
    {
        Points("ctx.bezierCurveTo(", {x1, y1, x2, y2, x, y}, 6);
    }
    void Close_Path() noexcept override { Line("ctx.closePath();\n"); }
    void Stroke_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept override
    {
        Style("ctx.strokeStyle = \"#", r, g, b);
    }
    void Fill_Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept override
    {
        Style("ctx.fillStyle = \"#", r, g, b);
    }
    void Paint(TPaint_Kind kind) noexcept override
    {
        switch (kind) {
        case tpFill: Line("ctx.fill(); <!-- NoClipping -->\n"); break;
        case tpStroke: Line("ctx.stroke(); <!-- NoClipping -->\n"); break;
        case tpClip_Fill: Line("ctx.fill(); <!-- ClippingPath -->\n"); break;
        case tpClip_Stroke: Line("ctx.stroke(); <!-- ClippingPath -->\n"); break;
        }
    }

private:
    std::string& Out_;
    bool Failed_ = false;

    void Append(const char* s, std::size_t n) noexcept
    {
        if (Failed_)
            return;
        try {
            Out_.append(s, n);
        } catch (...) {
            Failed_ = true;
        }
    }
    void Line(const char* s) noexcept { Append(s, std::char_traits<char>::length(s)); }

    struct TSix {
        float v[6];
    };
    void Points(const char* head, TSix v, int n) noexcept
    {
        // 6 numbers of at most 22 characters each plus the words.
        char buf[200];
        char* p = Put(buf, head);
        for (int i = 0; i < n; i++) {
            if (i)
                p = Put(p, ", ");
            p = Put_Num(p, v.v[i]);
        }
        p = Put(p, ");\n");
        Append(buf, static_cast<std::size_t>(p - buf));
    }
    void Style(const char* head, std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept
    {
        char buf[48];
        char* p = Put(buf, head);
        p = Put_Hex(Put_Hex(Put_Hex(p, r), g), b);
        p = Put(p, "\";\n");
        Append(buf, static_cast<std::size_t>(p - buf));
    }
};

}  // namespace

std::unique_ptr<TPage_Path_Sink> New_Canvas_Writer(std::string& out) { return std::make_unique<TCanvas_Writer>(out); }

std::string Canvas_Script_Of_Page(fz_context* ctx, fz_page* page, float dpi, std::string* error, bool* complete,
                                  const TSpot_Pick* spot)
{
    // The script is built in a buffer kept from call to call and copied out
    // once at its final size: growing a fresh string by doubling makes the
    // allocator hand large blocks back to the system and fault them in again
    // on every call, which costs more than the writing itself.
    constexpr std::size_t Keep_Limit = 64u << 20;
    constexpr std::size_t Keep_Size = 8u << 20;
    thread_local std::string scratch;
    scratch.clear();
    if (!(dpi > 0))
        dpi = 72;
    TCanvas_Writer writer(scratch);
    std::string message;
    const bool whole = Walk_Page_Paths(ctx, page, fz_scale(dpi / 72, dpi / 72), writer, &message, spot);
    if (complete)
        *complete = whole && !writer.Failed();
    if (writer.Failed())
        message = message.empty() ? "out of memory" : "out of memory; " + message;
    if (error)
        *error = message;
    // A large page's script is handed over whole instead of copied: a copy
    // would hold it twice, and the buffer kept after it would hold it for
    // the rest of the run.
    if (scratch.size() > Keep_Size)
        return std::exchange(scratch, std::string());
    std::string text;
    try {
        text = scratch;
    } catch (...) {
        if (error)
            *error = "out of memory";
    }
    if (scratch.capacity() > Keep_Limit)
        std::string().swap(scratch);
    return text;
}
