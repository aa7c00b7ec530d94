// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/save_plot.h"

#include "core/text_format.h"
#include "core/time_lap.h"
#include "core/file_write.h"
#include "output/cutter_lists.h"
#include "output/job_report.h"
#include "output/plot_writers.h"
#include "output/writer_common.h"
#include "output/writer_dst.h"
#include "output/writer_pdf_layers.h"
#include "output/writer_plt_merged.h"
#include "output/writer_plt_pen.h"

#include <array>

namespace {

void Report_Time(const TPDF_PathCore& core, const char* what, TTime_Lap& lap)
{
    float ms = lap.Lap_Ms();
    core.Debug_Msg(mcMsg, "");
    core.Debug_Msg(mcMsg, std::string("  Rendering for ") + what + " (" + Fmt("%4.1f", ms) + "ms)");
}

TError Save_PDF(TPDF_PathCore& core, const std::string& file_name)
{
    TTime_Lap lap;
    lap.Lap_Start();
    TLayer_PDF doc(Doc_Page_Size(core));
    // The mark layer always gets this name, whatever the page called it.
    if (!core.Regs_.empty())
        Write_PDF_Layer(core, core.Regs_, doc, "myKissCutMark");
    if (!core.ObjHs_.empty())
        Write_PDF_Layer(core, core.ObjHs_, doc, core.Layer_HalfCut);
    if (!core.ObjFs_.empty())
        Write_PDF_Layer(core, core.ObjFs_, doc, core.Layer_FlexCut);
    TError error = doc.Save(file_name);
    Report_Time(core, "Plotter", lap);
    return error;
}

TError Save_Stitch(TPDF_PathCore& core, const std::string& file_name, float stitch_len, TStrings* plan)
{
    const TfPt size = Doc_Page_Size(core);
    TTime_Lap lap;
    lap.Lap_Start();
    TError error;
    // Only the half-cut layer is stitched; marks and full cut are not.
    if (!core.ObjHs_.empty())
        error = Render_Stitch(core, core.ObjHs_, file_name, size.X, size.Y, stitch_len, plan);
    Report_Time(core, "Stitch", lap);
    return error;
}

// Whether saving format writes a file: every output format does but the
// stitch file, which is written only for a half cut with objects.
bool Writes_File(const TPDF_PathCore& core, TOut_Format format)
{
    switch (format) {
    case ofPDF:
    case ofGPGL:
    case ofDMPL:
    case ofPLT:
    case ofPLT_Pen:
    case ofPLT_Tarvex:
    case ofTSF:
    case ofMPF:
        return true;
    case ofDST:
        return !core.ObjHs_.empty();
    default:
        return false;
    }
}

// What saving format from the lists as they are will leave on disk.
TSave_Result Save_Outcome(const TPDF_PathCore& core, TOut_Format format)
{
    TSave_Result r;
    r.Written = Writes_File(core, format);
    const bool output = r.Written || format == ofDST;
    r.Nothing_To_Cut = output && Nothing_To_Cut(core, format);
    if (r.Nothing_To_Cut)
        r.Note = Nothing_To_Cut_Text(core, format);
    else if (!output)
        r.Note = "not an output format";
    return r;
}

}  // namespace

double Tarvex_Fidelity(float curve_param)
{
    double fid = static_cast<double>(100.63L - 25.316L * curve_param);
    if (fid > 100)
        fid = 100;
    if (fid < 50)
        fid = 50;
    return fid;
}

bool Save_Plot(TPDF_PathCore& core, TOut_Format format, const std::string& file_name, std::uint8_t curve_flag,
               float curve_param, TPlot_Unit unit, std::string* error, TStrings* stitch_plan, TSave_Result* result)
{
    TError failed;
    TSave_Result done = Save_Outcome(core, format);
    switch (format) {
    case ofPDF:
        failed = Save_PDF(core, file_name);
        break;
    case ofGPGL:
    case ofDMPL:
    case ofPLT:
    case ofPLT_Pen:
    case ofPLT_Tarvex:
    case ofTSF: {
        TStrings lines;
        Render_Plot(core, format, lines, curve_flag, curve_param, unit);
        failed = Write_Lines(file_name, lines);
        break;
    }
    case ofDST:
        failed = Save_Stitch(core, file_name, curve_param, stitch_plan);
        break;
    case ofMPF: {
        TStrings lines;
        Write_Report(core, lines);
        Render_Plot(core, ofMPF, lines, curve_flag, curve_param, unit);
        failed = Write_Lines(file_name, lines);
        break;
    }
    default:
        break;  // not a format that is written
    }
    if (failed) {
        core.Debug_Msg(mcMsg, "  Save Error : " + failed.Message);
        if (error)
            *error = failed.Message;
        if (result)
            result->Error = std::move(failed);
        return false;
    }
    if (done.Written)
        core.Debug_Msg(mcMsg, "  Saved : " + file_name);
    else
        core.Debug_Msg(mcMsg, "  Not Saved : " + file_name + " (" + done.Note + ")");
    if (result)
        *result = std::move(done);
    return true;
}

void Render_Plot(TPDF_PathCore& core, TOut_Format format, TStrings& lines, std::uint8_t, float curve_param,
                 TPlot_Unit unit)
{
    TTime_Lap lap;
    lap.Lap_Start();
    // The marks are put in corner order in the core's own list, as without
    // cutter paths; the copies below then keep that order.
    if (format == ofPLT_Tarvex)
        Order_Marks(core.Regs_);
    const TCutter_Lists cutter(core, format);
    auto Each = [&](std::initializer_list<TObj_List*> lists, auto&& write) {
        for (TObj_List* l : lists)
            if (!l->empty())
                write(*l);
    };
    switch (format) {
    case ofGPGL:
        lines.clear();
        Each({&core.Regs_, &core.ObjHs_, &core.ObjFs_}, [&](TObj_List& l) { Write_GPGL(core, l, lines, unit); });
        break;
    case ofDMPL:
        lines.clear();
        Each({&core.ObjHs_, &core.ObjFs_}, [&](TObj_List& l) { Write_DMPL(core, l, lines, curve_param, unit); });
        break;
    case ofPLT:
        lines.clear();
        Each({&core.ObjHs_, &core.ObjFs_}, [&](TObj_List& l) { Write_PLT_UD(core, l, lines, curve_param, unit); });
        break;
    case ofPLT_Pen: {
        lines.clear();
        TPen_Table pens = Pen_Table_Default;
        pens.Pen_Color = core.Cutter.Pen_Color;
        pens.Nearest = core.Cutter.Nearest_Pen;
        if (const std::string text = Pen_Settings_Text(core.Cutter); !text.empty())
            core.Debug_Msg(mcMsg, text);
        pens.Page_W = core.Page_Size.X;
        pens.Page_H = core.Page_Size.Y;
        pens.Dpi = static_cast<float>(Unit_Dpi(unit));
        Each({&core.ObjHs_, &core.ObjFs_}, [&](TObj_List& l) { Write_PLT_Pen(core, l, lines, pens); });
        break;
    }
    case ofPLT_Tarvex: {
        TTarvex_Options opt = Tarvex_Options_Default();
        opt.Page_W = core.Page_Size.X;
        opt.Page_H = core.Page_Size.Y;
        opt.Dpi = static_cast<float>(Unit_Dpi(unit));
        opt.Curve_Fidelity = Tarvex_Fidelity(curve_param);
        lines.clear();
        lines.push_back("IN;PA;SP1;SP1");
        Order_Marks(core.Regs_);
        Each({&core.Regs_, &core.ObjHs_, &core.ObjFs_},
             [&](TObj_List& l) { Write_PLT_Tarvex(core, l, lines, opt); });
        lines.push_back("PG");
        break;
    }
    case ofTSF:
        lines.clear();
        Each({&core.ObjHs_, &core.ObjFs_}, [&](TObj_List& l) { Write_TSF(core, l, lines, unit); });
        break;
    case ofMPF:
        // Appends to the report already in lines.
        Each({&core.ObjHs_, &core.ObjFs_}, [&](TObj_List& l) { Write_MPF_Body(core, l, lines, unit); });
        break;
    default:
        break;
    }
    Report_Time(core, "Plotter", lap);
}

void Order_Marks(TObj_List& list)
{
    if (list.size() != 4)
        return;
    float sx = 0, sy = 0;
    for (const auto& o : list) {
        sx += o->Center.X;
        sy += o->Center.Y;
    }
    const TfPt c{sx / 4, sy / 4};
    std::array<std::unique_ptr<TPath_Obj>*, 4> slot{};
    for (auto& o : list) {
        float dx = o->Center.X - c.X, dy = o->Center.Y - c.Y;
        // y grows downward: slot 0 right-bottom, 1 left-bottom, 2 left-top,
        // 3 right-top.
        int s = dx > 0 ? (dy > 0 ? 0 : 3) : (dy > 0 ? 1 : 2);
        if (slot[s])
            return;  // two marks share a quadrant: keep the list as it is
        slot[s] = &o;
    }
    TObj_List ordered;
    for (auto* p : slot)
        ordered.push_back(std::move(*p));
    list = std::move(ordered);
}
