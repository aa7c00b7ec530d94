// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/made_cuts.h"

#include "contour/art_bounds.h"
#include "contour/contour_page.h"
#include "contour/weed_lines.h"
#include "convert/pipeline.h"
#include "convert/reg_marks.h"
#include "convert/script_reader.h"
#include "core/text_format.h"
#include "core/units.h"
#include "pdf/canvas_script.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The pipeline runs of the weeding cuts and the marks say nothing: the
// messages of the page are those of its cut lists.
class TQuiet_Core {
public:
    explicit TQuiet_Core(TPDF_PathCore& core) : Core_(core), Debug_(std::exchange(core.OnDebug, nullptr)) {}
    ~TQuiet_Core() { Core_.OnDebug = std::move(Debug_); }
    TQuiet_Core(const TQuiet_Core&) = delete;
    TQuiet_Core& operator=(const TQuiet_Core&) = delete;

private:
    TPDF_PathCore& Core_;
    TPDF_PathCore::TOnDebug Debug_;
};

bool Named_In(const std::vector<std::string>& names, const std::string& layer)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return Same_Layer_Name(n, layer); });
}

// How far the box reaches past the page's edges (0 when it lies on it).
float Off_Page(const TfRect& box, TfPt page)
{
    return std::max({0.0f, -box.Left, -box.Top, box.Right - page.X, box.Bottom - page.Y});
}

float Off_Page(const TObj_List& list, TfPt page)
{
    float worst = 0;
    for (const auto& obj : list)
        worst = std::max(worst, Off_Page(obj->Box, page));
    return worst;
}

// The page's own tolerance for a line drawn on its edge.
constexpr float Edge_Slack = 0.01f;  // points

std::string Mm_Text(float mm) { return Fmt("%.2f", double(mm)); }

void Contour_Figures(TMade_Result& r, const TContour_Count& n)
{
    r.Outlines = n.Outlines;
    r.Holes = n.Holes;
    r.Small_Dropped = n.Small_Dropped;
    r.Holes_Left = n.Holes_Left;
}

std::string No_Contour_Text(const TPDF_PathCore& core, const TContour_Count& n)
{
    if (n.Small_Dropped > 0)
        return "no contour cut: every shape of the art is smaller than " +
               Mm_Text(core.Made.Contour_Set.Min_Size_mm) + " mm";
    return "no contour cut: nothing is printed on the page's art layers";
}

// A path sink that draws into canvas script lines with the pipeline's
// paint lines, so the made cuts are read as a layer's would be.
class TScript_Drawing {
public:
    TScript_Drawing() : Sink_(New_Canvas_Writer(Text_)) {}

    void Poly(const std::vector<TFit_Pt>& pts, bool closed, bool fill)
    {
        Sink_->Begin_Path();
        for (std::size_t i = 0; i < pts.size(); ++i)
            if (i == 0)
                Sink_->Move_To(float(pts[i].X), float(pts[i].Y));
            else
                Sink_->Line_To(float(pts[i].X), float(pts[i].Y));
        if (closed)
            Sink_->Close_Path();
        if (fill) {
            Sink_->Fill_Color(0, 0, 0);
            Sink_->Paint(tpFill);
        } else {
            Sink_->Stroke_Color(0, 0, 0);
            Sink_->Paint(tpStroke);
        }
    }
    TStrings Lines()
    {
        TStrings lines = Split_Text_Lines(Text_, false);
        Keep_Script_Lines(lines);
        return lines;
    }

private:
    std::string Text_;
    std::unique_ptr<TPage_Path_Sink> Sink_;
};

std::vector<TFit_Pt> Rect_Pts(const TfRect& r)
{
    return {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
}

// The cut objects as their boxes: the weeding cuts keep clear of the
// objects' extents, so their boxes are all they need of them.
std::vector<std::vector<TFit_Pt>> Cut_Boxes(const TPDF_PathCore& core)
{
    std::vector<std::vector<TFit_Pt>> boxes;
    for (const TObj_List* list : {&core.ObjHs_, &core.ObjFs_, &core.ObjPs_, &core.ObjCs_})
        for (const auto& obj : *list)
            boxes.push_back(Rect_Pts(obj->Box));
    return boxes;
}

void Make_Weeding(TPDF_PathCore& core)
{
    TMade_Result& r = core.Made_Result;
    const TWeed_Result weed = Weed_Cuts(Cut_Boxes(core), core.Made.Weed_Set);
    if (weed.Box.empty()) {
        r.Error = "no weeding cuts: there are no cut objects to weed around";
        return;
    }
    const TfRect box{float(weed.Box[0].X), float(weed.Box[0].Y), float(weed.Box[2].X), float(weed.Box[2].Y)};
    if (const float off = Off_Page(box, core.Page_Size); off > Edge_Slack) {
        r.Error = "no weeding cuts: the box " + Mm_Text(core.Made.Weed_Set.Margin_mm) + " mm around the cut objects runs " +
                  Fmt("%.1f", double(Pt_To_Mm(off))) + " mm off the page";
        return;
    }
    TScript_Drawing drawing;
    for (const auto& [a, b] : weed.Lines)
        drawing.Poly({a, b}, false, false);
    drawing.Poly(weed.Box, true, false);
    TObj_List cuts;
    {
        TQuiet_Core quiet(core);
        const TReports kept = core.Reports;
        Run_Pipeline(core, cuts, 0.2f, drawing.Lines());
        core.Reports = kept;
    }
    r.Weed_Box = true;
    r.Weed_Lines = static_cast<int>(weed.Lines.size());
    for (auto& obj : cuts)
        core.ObjHs_.push_back(std::move(obj));
    TPDF_PathCore::Objs_Set_Owner(core.ObjHs_, &core.ObjHs_);
}

void Add_Marks(TPDF_PathCore& core, TPDF_Page& page)
{
    TMade_Result& r = core.Made_Result;
    const TArt_Box art = Art_Box(page, core.Made.Contour_Set, Art_Layer_Test(core));
    if (!art.Fault.empty())
        core.Note_Page_Fault(art.Fault);
    bool any = art.Any;
    TfRect content = art.Box;
    for (const TObj_List* list : {&core.ObjHs_, &core.ObjFs_, &core.ObjPs_, &core.ObjCs_})
        for (const auto& obj : *list) {
            content = any ? Rect_Union(content, obj->Box) : obj->Box;
            any = true;
        }
    if (!any) {
        r.Error = "no registration marks added: nothing is printed or cut on the page";
        return;
    }
    std::array<TfRect, 4> marks;
    if (const TError e = Place_Added_Marks(content, core.Page_Size, core.Made.Marks, marks)) {
        r.Error = "no registration marks added: " + e.Message;
        return;
    }
    TScript_Drawing drawing;
    for (const TfRect& m : marks)
        drawing.Poly(Rect_Pts(m), true, true);
    {
        TQuiet_Core quiet(core);
        const TReports kept = core.Reports;
        Read_Mark_Lines(core, drawing.Lines(), core.Regs_, core.Reg);
        core.Reports = kept;
    }
    r.Marks_Added = !core.Regs_.empty();
}

}  // namespace

std::function<bool(const std::string& layer)> Art_Layer_Test(const TPDF_PathCore& core)
{
    const std::vector<std::string> cut_layers = {core.Layer_HalfCut, core.Layer_FlexCut, core.Layer_PerfCut,
                                                 core.Layer_Crease};
    return [made = core.Made, cut_layers](const std::string& layer) {
        if (Named_In(made.Art_Skip, layer))
            return false;
        if (!made.Art_Layers.empty())
            return Named_In(made.Art_Layers, layer);
        for (const char* mark : Reg_Mark_Layer_Names)
            if (Same_Layer_Name(layer, mark))
                return false;
        return !Named_In(cut_layers, layer);
    };
}

void Read_Contour_Cut(TPDF_PathCore& core, TPDF_Page& page, TObj_List& list, TReports& figures, bool keep)
{
    figures = {};
    TMade_Result& r = core.Made_Result;
    TContour_Result contour;
    if (!Contour_Script(page, core.Made.Contour_Set, Art_Layer_Test(core), 72, contour)) {
        r.Error = "no contour cut: the page's art could not be read (out of memory)";
        return;
    }
    Contour_Figures(r, contour.Count);
    if (!contour.Fault.empty())
        core.Note_Page_Fault(contour.Fault);
    TStrings lines = std::move(contour.Lines);
    Keep_Script_Lines(lines);
    if (lines.empty()) {
        r.Error = No_Contour_Text(core, contour.Count);
        return;
    }
    if (keep)
        core.Text.insert(core.Text.end(), lines.begin(), lines.end());
    Run_Pipeline(core, list, 0.2f, std::move(lines));
    figures = core.Reports;
    // A contour past the page's edge cannot be cut where the art prints:
    // the offset is too large, or the art (an opaque background) reaches
    // the edge and leaves no room around it.
    if (const float off = Off_Page(list, core.Page_Size); off > Edge_Slack)
        r.Error = "no contour cut: the contour " + Mm_Text(core.Made.Contour_Set.Offset_mm) + " mm around the art runs " +
                  Fmt("%.1f", double(Pt_To_Mm(off))) +
                  " mm off the page (a smaller offset, or art that does not reach the page's edge, such as an image "
                  "without transparency or white around it)";
}

void Make_Weeding_And_Marks(TPDF_PathCore& core, TPDF_Page& page)
{
    if (!core.Made_Result.Error.empty())
        return;
    if (core.Made.Weed)
        Make_Weeding(core);
    if (core.Made_Result.Error.empty() && core.Made.Add_Marks && core.Regs_.empty())
        Add_Marks(core, page);
}

std::string Contour_Source_Text(const TMade_Cuts& made)
{
    return "contour " + Mm_Text(made.Contour_Set.Offset_mm) + " mm";
}
