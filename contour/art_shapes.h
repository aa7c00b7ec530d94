// The area a page's vector art paints, collected from its paths: a filled
// path's inside, a stroked path's band of its line width. Each painted path
// is made a set of simple polygons of its own first (its own winding
// settled), so that the union of all of them is exactly what prints.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "contour/clip_units.h"
#include "pdf/page_paths.h"

class TArt_Shapes final : public TPage_Path_Sink {
public:
    // flatness: the largest distance, in points, of a curve's polygon from
    // the curve.
    explicit TArt_Shapes(double flatness) : Flatness_(flatness) {}

    // Everything painted so far; false after running out of memory.
    const ClipperLib::Paths& Area() const { return Area_; }
    bool Failed() const { return Failed_; }

    void Begin_Path() noexcept override;
    void Move_To(float x, float y) noexcept override;
    void Line_To(float x, float y) noexcept override;
    void Curve_To(float x1, float y1, float x2, float y2, float x, float y) noexcept override;
    void Close_Path() noexcept override;
    void Stroke_Color(std::uint8_t, std::uint8_t, std::uint8_t) noexcept override {}
    void Fill_Color(std::uint8_t, std::uint8_t, std::uint8_t) noexcept override {}
    void Stroke_Width(float width) noexcept override { Width_ = width; }
    void Paint(TPaint_Kind kind) noexcept override;

private:
    struct TSub {
        ClipperLib::Path Points;
        bool Closed = false;
    };
    double Flatness_;
    std::vector<TSub> Subs_;
    double X_ = 0, Y_ = 0;
    float Width_ = 0;
    ClipperLib::Paths Area_;
    bool Failed_ = false;

    void Add_Point(double x, double y);
    void Fill();
    void Stroke();
};
