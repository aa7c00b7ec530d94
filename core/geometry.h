// Value types and geometry functions of the page frame.
//
// All geometry is held in page points (1/72 inch) as float: x to the right,
// y downward, origin at the top-left corner of the page as read.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TfPt {
    float X = 0, Y = 0;
    bool operator==(const TfPt&) const = default;
};

struct TdPt {
    double X = 0, Y = 0;
    bool operator==(const TdPt&) const = default;
};

// Top is the smaller y.
struct TfRect {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TfRect&) const = default;
};

struct TfSeg {
    TfPt A, B;
};

using TfPt_ArrayD = std::vector<TfPt>;
using TdPt_ArrayD = std::vector<TdPt>;
using TBool_ArrayD = std::vector<bool>;

// Colour with red in the low byte, green in the second, blue in the third.
using TColor = std::uint32_t;

// Distance computed in extended precision, rounded to float.
float Pt_Dist(TfPt p, TfPt q);
bool Pt_Near(TfPt p, TfPt q, float tol_mm);
bool Pt_On_Seg(TfPt p, const TfSeg& s, float tol_mm);
bool Seg_Continues(const TfSeg& s1, const TfSeg& s2, float tol);
TfPt Seg_Lerp(const TfSeg& s, float t);
TfSeg Seg_Ordered(TfPt p, TfPt q);
void Pts_Order(TfPt& a, TfPt& b);

TfRect Rect_Union(const TfRect& r, const TfRect& s);
TfRect Rect_Extend(const TfRect& r, TfPt p);
bool Rect_Inside(const TfRect& r, const TfRect& s, float tol);
bool Rect_Touch(const TfRect& r, const TfRect& s, float tol);
bool Rect_Encloses(const TfRect& r, const TfRect& s);
TfPt Rect_Center(const TfRect& r);

// "#RRGGBB" in upper case.
std::string Color_To_Hex(TColor c);
// "%4.1f,%4.1f"
std::string Pt_To_Str(TfPt p);

// Screen coordinates are pinned to +-Screen_Far pixels: far beyond any
// control, and far enough from the int range that the drawing code may add
// its few pixels of marks and text without overflowing.
inline constexpr int Screen_Far = 1 << 30;

// Maps page points to view pixels and back; Round is halves to even.
struct TView_Xform {
    float Dx = 0, Dy = 0, Zoom = 1;
};
struct TiPt {
    int X = 0, Y = 0;
    bool operator==(const TiPt&) const = default;
};
// The pixel of p * zoom + d rounded in extended precision; see Pixel_Of.
int Pixel_Of_Extended(float p, float zoom, float d);

// Pixel_Of_Extended, mostly without extended precision: the product of two
// floats is exact in double, and below 2^22 the double sum is within 2^-31
// of the exact one, so its nearest integer is the extended one's unless the
// sum lies about that near a half. Only such sums, large ones and undefined
// ones take the extended way. Inline: a redraw converts every point of the
// page.
inline int Pixel_Of(float p, float zoom, float d)
{
    const double v = static_cast<double>(p) * zoom + d;
    if (v < 0x1p22 && v > -0x1p22) {
        // Adding and taking away 1.5 * 2^52 rounds to an integer, halves to
        // even, in the default rounding mode.
        const double r = (v + 0x1.8p52) - 0x1.8p52;
        const double off = v > r ? v - r : r - v;
        if (off - 0.5 > 0x1p-28 || 0.5 - off > 0x1p-28)
            return static_cast<int>(r);
    }
    return Pixel_Of_Extended(p, zoom, d);
}

inline TiPt To_Screen(const TView_Xform& x, TfPt p)
{
    return {Pixel_Of(p.X, x.Zoom, x.Dx), Pixel_Of(p.Y, x.Zoom, x.Dy)};
}
TfPt From_Screen(const TView_Xform& x, TiPt q);
