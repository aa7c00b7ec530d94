// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/reg_marks.h"

#include "convert/pipeline.h"
#include "convert/script_reader.h"
#include "core/cut_sources.h"
#include "core/units.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The marks are read silently: the core's message and page events are
// held back for the step and put back however it ends.
class TSilent_Core {
public:
    explicit TSilent_Core(TPDF_PathCore& core)
        : Core_(core), Debug_(std::exchange(core.OnDebug, nullptr)), Page_(std::exchange(core.OnPage, nullptr))
    {
    }
    ~TSilent_Core()
    {
        Core_.OnDebug = std::move(Debug_);
        Core_.OnPage = std::move(Page_);
    }
    TSilent_Core(const TSilent_Core&) = delete;
    TSilent_Core& operator=(const TSilent_Core&) = delete;

private:
    TPDF_PathCore& Core_;
    TPDF_PathCore::TOnDebug Debug_;
    TPDF_PathCore::TOnPage Page_;
};

// Filled marks (the usual black squares) have to stay objects, so fill
// regions are kept for the one pipeline run of the marks.
void Run_Mark_Pipeline(TPDF_PathCore& core, TObj_List& list)
{
    const TCoreOptions saved = core.Options;
    core.Options.Include(coLoad_Inc_FillObj);
    Run_Pipeline(core, list, 0.2f, core.Text);
    core.Options = saved;
}

// Every layer visible exactly when (or exactly unless) it is the mark layer.
void Show_Layers(TPDF_Layers& layers, const std::string& mark_upper, bool only_mark)
{
    for (int i = 0; i < layers.Count(); ++i) {
        TPDF_Layer* layer = layers.Layer_At(i);
        bool is_mark = Upper_Utf8(layer->Layer_Name) == mark_upper;
        layer->Set_Visible(is_mark == only_mark);
    }
}

}  // namespace

std::string Find_Reg_Mark_Layer(const TPDF_Layers& layers)
{
    for (const char* name : Reg_Mark_Layer_Names)
        if (layers.Exists(name))
            return name;
    return {};
}

void Measure_Reg_Marks(const TObj_List& marks, TReg_Info& reg)
{
    if (marks.empty())
        return;
    // Origin: the top-left corner of the mark that lies left of and above
    // all earlier ones.
    reg.Origin = {marks[0]->Box.Left, marks[0]->Box.Top};
    for (std::size_t i = 1; i < marks.size(); ++i) {
        const TfRect& b = marks[i]->Box;
        if (b.Left <= reg.Origin.X && b.Top <= reg.Origin.Y)
            reg.Origin = {b.Left, b.Top};
    }

    // Mark size: the first square mark larger than 2 mm.
    for (const auto& m : marks) {
        float w = m->Box.Right - m->Box.Left;
        float h = m->Box.Bottom - m->Box.Top;
        if (std::fabs(w - h) < 0.1f && Pt_To_Mm(w) > 2.0f && reg.Mark_Size.X == 0) {
            reg.Mark_Size = {w, h};
        }
    }

    // Extent: corner to corner of the marks; once they span more than five
    // mark sizes they sit at the sheet's corners, and the far mark's own
    // size is left out.
    TfRect u = marks[0]->Box;
    for (const auto& m : marks) {
        u.Left = std::min(u.Left, m->Box.Left);
        u.Top = std::min(u.Top, m->Box.Top);
        u.Right = std::max(u.Right, m->Box.Right);
        u.Bottom = std::max(u.Bottom, m->Box.Bottom);
    }
    TfPt e{u.Right - u.Left, u.Bottom - u.Top};
    if (reg.Mark_Size.X * 5 < e.X)
        e.X -= reg.Mark_Size.X;
    if (reg.Mark_Size.Y * 5 < e.Y)
        e.Y -= reg.Mark_Size.Y;
    reg.Extent = e;
}

THalf_Cut_Pick Auto_Half_Cut(const std::vector<std::string>& visible, const std::string& half_cut,
                             const std::string& full_cut,
                             const std::function<std::vector<std::string>()>& colorants,
                             const std::vector<std::string>& spot_names)
{
    for (std::size_t i = 0; i < visible.size(); ++i)
        if (Same_Layer_Name(visible[i], half_cut) && !Same_Layer_Name(visible[i], full_cut))
            return {static_cast<int>(i), hrNamed, {}};
    if (colorants && !spot_names.empty())
        if (const auto spot = Pick_Spot(colorants(), spot_names, full_cut))
            return {-1, hrSpot, *spot};
    const auto is_mark = [](const std::string& name) {
        for (const char* mark : Reg_Mark_Layer_Names)
            if (Same_Layer_Name(name, mark))
                return true;
        return false;
    };
    for (std::size_t i = 0; i < visible.size(); ++i)
        if (!Same_Layer_Name(visible[i], full_cut) && !is_mark(visible[i]) && !Is_QR_Layer_Name(visible[i]))
            return {static_cast<int>(i), hrFirst, {}};
    return {};
}

std::string Half_Cut_Pick_Text(THalf_Cut_Rule rule)
{
    switch (rule) {
    case hrNamed: return "Half Cut chosen automatically: the layer named as the half-cut setting";
    case hrFirst: return "Half Cut chosen automatically: the first layer without marks, QR code or full cut";
    case hrSpot: return "Half Cut chosen automatically: a spot colour named as a kiss cut";
    default: return {};
    }
}

void Read_Reg_Marks(TPDF_PathCore& core, TObj_List& list, TReg_Info& reg)
{
    TPDF_Page* page = core.Doc()->Page();
    // The size of the page being read, not of the one read before: the
    // core's Page_Size is only refreshed once the cut layers are read.
    reg.Origin = {0, 0};
    reg.Mark_Size = {0, 0};
    reg.Extent = page->Get_Size();
    core.Objs_Clear(list);

    TPDF_Layers& layers = *page->Layers();
    const std::string mark = Find_Reg_Mark_Layer(layers);
    if (mark.empty())
        return;
    const std::string mark_upper = Upper_Utf8(mark);
    {
        TSilent_Core silent(core);
        Show_Layers(layers, mark_upper, true);
        page->Layer_Script(mark, core.Text, 72);
        if (!page->Script_Fault.empty())
            core.Note_Page_Fault(page->Script_Fault);
        Keep_Script_Lines(core.Text);
        Run_Mark_Pipeline(core, list);
        Measure_Reg_Marks(list, reg);
    }
    Show_Layers(layers, mark_upper, false);
}
