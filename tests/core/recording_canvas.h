// SPDX-License-Identifier: AGPL-3.0-or-later
// A canvas that writes down every drawing call with the pen, brush and font
// colour in force, for the tests of the core's view drawing. Text is 6
// pixels a character wide and 10 high.
#pragma once

#include "core/canvas.h"

#include <string>
#include <vector>

enum TCanvas_Call_Kind { ccLine, ccPolyline, ccRectangle, ccEllipse, ccFill_Rect, ccPixel, ccText };

struct TCanvas_Call {
    TCanvas_Call_Kind Kind;
    std::vector<TiPt> Pts;  // line ends, polyline points, the pixel, the text corner
    TiRect Rect;
    std::string Text;
    TColor Color = 0;       // pen colour; font colour for text; pixel colour
    int Width = 1;
    TColor Brush = 0;
    TBrush_Style Brush_Style = bsSolid;
    TColor Edge = 0;        // the edge in force
    int Edge_Width = 0;     // 0: none
    bool Dashed = false;    // thin lines dashed (a perforated list)
};

class TRecording_Canvas : public TCanvas {
public:
    explicit TRecording_Canvas(TiRect clip = {0, 0, 400, 300}) : Clip_(clip) {}

    std::vector<TCanvas_Call> Calls;

    void Set_Pen(TColor color, int width) override
    {
        Pen_ = color;
        Width_ = width;
    }
    void Set_Brush(TColor color, TBrush_Style style) override
    {
        Brush_ = color;
        Style_ = style;
    }
    void Set_Font_Color(TColor color) override { Font_ = color; }
    void Move_To(TiPt p) override { Cur_ = p; }
    void Line_To(TiPt p) override
    {
        Add(ccLine).Pts = {Cur_, p};
        Cur_ = p;
    }
    void Polyline(const std::vector<TiPt>& pts) override { Add(ccPolyline).Pts = pts; }
    void Rectangle(const TiRect& r) override { Add(ccRectangle).Rect = r; }
    void Ellipse(const TiRect& r) override { Add(ccEllipse).Rect = r; }
    void Fill_Rect(const TiRect& r) override { Add(ccFill_Rect).Rect = r; }
    void Set_Pixel(TiPt p, TColor color) override
    {
        TCanvas_Call& c = Add(ccPixel);
        c.Pts = {p};
        c.Color = color;
    }
    void Text_Out(TiPt p, const std::string& text) override
    {
        TCanvas_Call& c = Add(ccText);
        c.Pts = {p};
        c.Text = text;
        c.Color = Font_;
    }
    TiPt Text_Extent(const std::string& text) override { return {6 * static_cast<int>(text.size()), 10}; }
    TiRect Clip_Rect() const override { return Clip_; }
    void Set_Edge(TColor color, int width) override
    {
        Edge_ = color;
        Edge_Width_ = width;
    }
    void Set_Dash(bool dashed) override { Dash_ = dashed; }

    std::vector<TCanvas_Call> Of_Kind(TCanvas_Call_Kind kind) const
    {
        std::vector<TCanvas_Call> out;
        for (const auto& c : Calls)
            if (c.Kind == kind)
                out.push_back(c);
        return out;
    }
    std::vector<TCanvas_Call> In_Color(TCanvas_Call_Kind kind, TColor color) const
    {
        std::vector<TCanvas_Call> out;
        for (const auto& c : Calls)
            if (c.Kind == kind && c.Color == color)
                out.push_back(c);
        return out;
    }

private:
    TCanvas_Call& Add(TCanvas_Call_Kind kind)
    {
        TCanvas_Call c{kind, {}, {}, {}, Pen_, Width_, Brush_, Style_, Edge_, Edge_Width_, Dash_};
        Calls.push_back(c);
        return Calls.back();
    }

    TiRect Clip_;
    TiPt Cur_;
    TColor Pen_ = 0, Brush_ = 0xFFFFFF, Font_ = 0;
    int Width_ = 1;
    TBrush_Style Style_ = bsSolid;
    TColor Edge_ = 0;
    int Edge_Width_ = 0;
    bool Dash_ = false;
};
