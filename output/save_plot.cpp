// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/save_plot.h"

#include "core/text_format.h"
#include "core/time_lap.h"
#include "core/file_write.h"
#include "output/cutter_lists.h"
#include "output/job_report.h"
#include "output/plot_writers.h"
#include "output/save_job.h"
#include "output/writer_common.h"
#include "output/writer_dst.h"
#include "output/writer_pdf_layers.h"
#include "output/writer_plt_merged.h"
#include "output/writer_plt_pen.h"
#include "pdf/pdf_date.h"
#include "pdf/pdf_doc.h"
#include "qr/converter/qr_page.h"

#include <array>
#include <ctime>
#include <mutex>
#include <utility>

namespace {

void Time_Lines(TSave_Msgs& msgs, const char* what, TTime_Lap& lap)
{
    float ms = lap.Lap_Ms();
    msgs.emplace_back(mcMsg, "");
    msgs.emplace_back(mcMsg, std::string("  Rendering for ") + what + " (" + Fmt("%4.1f", ms) + "ms)");
}

void Send(const TPDF_PathCore& core, const TSave_Msgs& msgs)
{
    for (const auto& [code, text] : msgs)
        core.Debug_Msg(code, text);
}

std::string PDF_Bytes(const TPDF_PathCore& core, const TSave_Job& job)
{
    TLayer_PDF doc(job.Doc_Size);
    // The mark layer always gets this name, whatever the page called it.
    if (!job.Regs->empty())
        Write_PDF_Layer(core, *job.Regs, doc, "myKissCutMark");
    if (!job.ObjHs->empty())
        Write_PDF_Layer(core, *job.ObjHs, doc, core.Layer_HalfCut);
    if (!job.ObjFs->empty())
        Write_PDF_Layer(core, *job.ObjFs, doc, core.Layer_FlexCut);
    return doc.Bytes(Pdf_Date(std::time(nullptr)));
}

void Stitch_Job(TSave_Job& job)
{
    // Only the half-cut layer is stitched; marks and full cut are not.
    if (job.ObjHs->empty())
        return;
    job.Failed = Stitch_Bytes(*job.ObjHs, job.Req.File, job.Doc_Size.X, job.Doc_Size.Y, job.Req.Curve_Param,
                              job.Bytes, job.Want_Plan ? &job.Plan : nullptr);
    job.Has_Plan = job.Want_Plan && !job.Failed;
    job.Write = !job.Failed && !job.Bytes.empty();
}

// The lines of a plotter-language file from the given lists; messages go to
// msgs. Changes nothing: the marks' order and the cutter paths are the
// caller's.
void Render_Lines(const TPDF_PathCore& core, const TSave_Job& job, TStrings& lines, TSave_Msgs& msgs)
{
    const TOut_Format format = job.Req.Format;
    const float curve_param = job.Req.Curve_Param;
    const TPlot_Unit unit = job.Req.Unit;
    auto Each = [&](std::initializer_list<const TObj_List*> lists, auto&& write) {
        for (const TObj_List* l : lists)
            if (!l->empty())
                write(*l);
    };
    switch (format) {
    case ofGPGL:
        lines.clear();
        Each({job.Regs, job.ObjHs, job.ObjFs}, [&](const TObj_List& l) { Write_GPGL(core, l, lines, unit); });
        break;
    case ofDMPL:
        lines.clear();
        Each({job.ObjHs, job.ObjFs}, [&](const TObj_List& l) { Write_DMPL(core, l, lines, curve_param, unit); });
        break;
    case ofPLT:
        lines.clear();
        Each({job.ObjHs, job.ObjFs}, [&](const TObj_List& l) { Write_PLT_UD(core, l, lines, curve_param, unit); });
        break;
    case ofPLT_Pen: {
        lines.clear();
        TPen_Table pens = Pen_Table_Default;
        pens.Pen_Color = core.Cutter.Pen_Color;
        pens.Nearest = core.Cutter.Nearest_Pen;
        if (const std::string text = Pen_Settings_Text(core.Cutter); !text.empty())
            msgs.emplace_back(mcMsg, text);
        pens.Page_W = core.Page_Size.X;
        pens.Page_H = core.Page_Size.Y;
        pens.Dpi = static_cast<float>(Unit_Dpi(unit));
        Each({job.ObjHs, job.ObjFs}, [&](const TObj_List& l) { Write_PLT_Pen(core, l, lines, pens); });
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
        Each({job.Regs, job.ObjHs, job.ObjFs},
             [&](const TObj_List& l) { Write_PLT_Tarvex(core, l, lines, opt); });
        lines.push_back("PG");
        break;
    }
    case ofTSF:
        lines.clear();
        Each({job.ObjHs, job.ObjFs}, [&](const TObj_List& l) { Write_TSF(core, l, lines, unit); });
        break;
    case ofMPF:
        // Appends to the report already in lines.
        Each({job.ObjHs, job.ObjFs}, [&](const TObj_List& l) { Write_MPF_Body(core, l, lines, unit); });
        break;
    default:
        break;
    }
}

bool Is_Line_Format(TOut_Format format)
{
    switch (format) {
    case ofGPGL:
    case ofDMPL:
    case ofPLT:
    case ofPLT_Pen:
    case ofPLT_Tarvex:
    case ofTSF:
        return true;
    default:
        return false;
    }
}

// Whether saving format writes a file: every output format does but the
// stitch file, which is written only for a half cut with objects.
bool Writes_File(const TPDF_PathCore& core, TOut_Format format)
{
    if (format == ofDST)
        return !core.ObjHs_.empty();
    return Is_Line_Format(format) || format == ofPDF || format == ofMPF;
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

TSave_Job Prepare_Save_Job(TPDF_PathCore& core, const TSave_Request& req, bool want_plan)
{
    TSave_Job job;
    job.Req = req;
    job.Want_Plan = want_plan;
    job.Done = Save_Outcome(core, req.Format);
    job.Regs = &core.Regs_;
    job.ObjHs = &core.ObjHs_;
    job.ObjFs = &core.ObjFs_;
    if (req.Format == ofPDF || req.Format == ofDST || req.Format == ofMPF)
        job.Doc_Size = Doc_Page_Size(core);
    if (req.Format == ofMPF && core.Doc())
        job.Doc_File = core.Doc()->FileName;
    return job;
}

void Render_Save_Job(const TPDF_PathCore& core, TSave_Job& job)
{
    TTime_Lap lap;
    lap.Lap_Start();
    const TOut_Format format = job.Req.Format;
    if (format == ofPDF) {
        job.Bytes = PDF_Bytes(core, job);
        job.Write = true;
        Time_Lines(job.Msgs, "Plotter", lap);
    } else if (format == ofDST) {
        Stitch_Job(job);
        Time_Lines(job.Msgs, "Stitch", lap);
    } else if (Is_Line_Format(format) || format == ofMPF) {
        TStrings lines;
        if (format == ofMPF) {
            // The report reads the page's code from the file with a PDF
            // reader of its own, which may say why it could not.
            std::string message;
            std::string qr;
            {
                // The QR reader library is loaded once and shared: one
                // reading at a time, should two MPF files be saved at once.
                static std::mutex qr_lock;
                std::lock_guard hold(qr_lock);
                qr = Read_Page_QR(job.Doc_File, &message);
            }
            if (!message.empty())
                job.Msgs.emplace_back(mcMsg, "  " + message);
            Write_Report(core, job.Doc_Size, qr, lines);
        }
        Render_Lines(core, job, lines, job.Msgs);
        Time_Lines(job.Msgs, "Plotter", lap);
        job.Lines = std::move(lines);
        job.Write = true;
    }
}

namespace {

void Keep_Bytes(TSave_Job& job)
{
    if (job.Req.Keep_Bytes && job.Write)
        job.Kept = job.Bytes.empty() ? Join_Lines_CRLF(job.Lines) : job.Bytes;
}

}  // namespace

void Stage_Save_Job(TSave_Job& job)
{
    if (job.Failed || !job.Write)
        return;
    Keep_Bytes(job);
    job.Failed = job.Bytes.empty() ? Stage_Lines(job.Req.File, job.Lines, job.Staged)
                                   : Stage_File(job.Req.File, job.Bytes, job.Staged);
    std::string().swap(job.Bytes);
    TStrings().swap(job.Lines);
}

bool Finish_Save_Job(TPDF_PathCore& core, TSave_Job& job, std::string* error, TStrings* stitch_plan,
                     TSave_Result* result)
{
    Send(core, job.Msgs);
    TError failed = std::move(job.Failed);
    if (!failed && !job.Staged.Temp.empty())
        failed = Commit_File(job.Staged);
    else if (!failed && job.Write) {
        Keep_Bytes(job);
        failed = job.Bytes.empty() ? Write_Lines(job.Req.File, job.Lines) : Write_File(job.Req.File, job.Bytes);
    }
    std::string().swap(job.Bytes);
    TStrings().swap(job.Lines);
    if (stitch_plan && job.Has_Plan)
        *stitch_plan = std::move(job.Plan);
    if (failed) {
        // An error line: a caller that reports the failure itself (the
        // command line, on standard error) leaves it out of its log.
        core.Debug_Msg(mcErr, "  Save Error : " + failed.Message);
        if (error)
            *error = failed.Message;
        if (result)
            result->Error = std::move(failed);
        return false;
    }
    if (job.Done.Written)
        core.Debug_Msg(mcMsg, "  Saved : " + job.Req.File);
    else
        core.Debug_Msg(mcMsg, "  Not Saved : " + job.Req.File + " (" + job.Done.Note + ")");
    if (result) {
        *result = std::move(job.Done);
        if (result->Written)
            result->Bytes = std::move(job.Kept);
    }
    return true;
}

bool Save_Plot(TPDF_PathCore& core, TOut_Format format, const std::string& file_name, std::uint8_t curve_flag,
               float curve_param, TPlot_Unit unit, std::string* error, TStrings* stitch_plan, TSave_Result* result)
{
    return Save_Plot(core, {format, file_name, curve_flag, curve_param, unit}, error, stitch_plan, result);
}

bool Save_Plot(TPDF_PathCore& core, const TSave_Request& req, std::string* error, TStrings* stitch_plan,
               TSave_Result* result)
{
    const TOut_Format format = req.Format;
    TSave_Job job = Prepare_Save_Job(core, req, stitch_plan != nullptr);
    if (Is_Line_Format(format)) {
        // The plotter formats write the marks in corner order for the
        // merged-run PLT, and the cutter paths while they are rendered.
        if (format == ofPLT_Tarvex)
            Order_Marks(core.Regs_);
        const TCutter_Lists cutter(core, format);
        if (format == ofPLT_Tarvex)
            Order_Marks(core.Regs_);
        Render_Save_Job(core, job);
    } else {
        Render_Save_Job(core, job);
    }
    return Finish_Save_Job(core, job, error, stitch_plan, result);
}

void Render_Plot(TPDF_PathCore& core, TOut_Format format, TStrings& lines, std::uint8_t curve_flag, float curve_param,
                 TPlot_Unit unit)
{
    TTime_Lap lap;
    lap.Lap_Start();
    // The marks are put in corner order in the core's own list, as without
    // cutter paths; the copies below then keep that order.
    if (format == ofPLT_Tarvex)
        Order_Marks(core.Regs_);
    const TCutter_Lists cutter(core, format);
    if (format == ofPLT_Tarvex)
        Order_Marks(core.Regs_);
    TSave_Job job;
    job.Req = {format, {}, curve_flag, curve_param, unit};
    job.Regs = &core.Regs_;
    job.ObjHs = &core.ObjHs_;
    job.ObjFs = &core.ObjFs_;
    Render_Lines(core, job, lines, job.Msgs);
    Send(core, job.Msgs);
    TSave_Msgs time;
    Time_Lines(time, "Plotter", lap);
    Send(core, time);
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
