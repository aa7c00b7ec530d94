// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/save_plot.h"

#include "core/text_format.h"
#include "core/time_lap.h"
#include "core/file_write.h"
#include "output/cutter_lists.h"
#include "output/mode_commands.h"
#include "output/job_report.h"
#include "output/plot_writers.h"
#include "output/save_job.h"
#include "output/writer_common.h"
#include "output/writer_dst.h"
#include "output/writer_pdf_layers.h"
#include "output/writer_plt_merged.h"
#include "output/writer_plt_pen.h"
#include "pdf/art_under_layers.h"
#include "pdf/pdf_date.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_page.h"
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

// The layer a cut list is written to in the layered PDF, and the spot
// colour it was read from.
const std::string& Layer_Name(const TPlot_Frame& f, TList_Role role)
{
    switch (role) {
    case lrHalf_Cut: return f.Layer_HalfCut;
    case lrPerforation: return f.Layer_PerfCut;
    case lrCrease: return f.Layer_Crease;
    default: return f.Layer_FlexCut;
    }
}

const TSpot_Ink& Ink_Of(const TPlot_Frame& f, TList_Role role)
{
    switch (role) {
    case lrHalf_Cut: return f.Half_Ink;
    case lrPerforation: return f.Perf_Ink;
    case lrCrease: return f.Crease_Ink;
    default: return f.Full_Ink;
    }
}

// The layered PDF shows the lists as the page has them, whatever their
// modes: a cut layer read back from it is the same list again.
std::string PDF_Bytes(const TSave_Job& job)
{
    const TPlot_Frame& f = job.Frame;
    TLayer_PDF doc(f.Doc_Size);
    // The mark layer always gets this name, whatever the page called it.
    // Marks added to be printed are filled, as the reader expects them.
    if (!job.Regs->empty() && job.Art_Doc)
        doc.Add_Layer("myKissCutMark", PDF_Filled_Ops(*job.Regs, f.Doc_Size.Y));
    else if (!job.Regs->empty())
        Write_PDF_Layer(f, *job.Regs, doc, "myKissCutMark");
    // A list read from a spot colour is written in that colour, on a layer
    // of its name: a print RIP finds its cut lines where the customer put
    // them.
    for (const TCut_List& c : job.Cuts)
        if (!c.List->empty())
            Write_PDF_Layer(f, *c.List, doc, Layer_Name(f, c.Role), Ink_Of(f, c.Role));
    return doc.Bytes(Pdf_Date(std::time(nullptr)));
}

// The cut lists of a job with the geometry of their modes (perforation,
// passes), made as copies where a mode changes it.
struct TMode_Lists {
    std::vector<TObj_List> Made;
    TCut_Sequence Cuts;
};

TMode_Lists Mode_Lists(const TCut_Sequence& cuts, const TPerforation& perf)
{
    TMode_Lists m;
    m.Made.reserve(cuts.size());
    m.Cuts = cuts;
    for (TCut_List& c : m.Cuts)
        if (Changes_Paths(c.Mode)) {
            m.Made.push_back(Mode_Objs(*c.List, c.Mode, perf));
            c.List = &m.Made.back();
        }
    return m;
}

void Stitch_Job(TSave_Job& job, const TCut_Sequence& cuts)
{
    // Only the half-cut layer is stitched; marks and full cut are not.
    const TObj_List* half = nullptr;
    for (const TCut_List& c : cuts)
        if (c.Role == lrHalf_Cut)
            half = c.List;
    if (!half || half->empty())
        return;
    const TPlot_Frame& f = job.Frame;
    job.Failed = Stitch_Bytes(*half, job.Req.File, f.Doc_Size.X, f.Doc_Size.Y, f.Stitch_Mm, job.Bytes,
                              job.Want_Plan ? &job.Plan : nullptr);
    job.Has_Plan = job.Want_Plan && !job.Failed;
    job.Write = !job.Failed && !job.Bytes.empty();
}

void Append(TStrings& lines, TStrings more)
{
    for (std::string& line : more)
        lines.push_back(std::move(line));
}

// The lines of a plotter-language file from the given lists; messages go to
// msgs. Changes nothing: the marks' order and the cutter paths are the
// caller's.
void Render_Lines(const TPlot_Frame& frame, TOut_Format format, const TObj_List& regs, const TCut_Sequence& cuts,
                  TStrings& lines, TSave_Msgs& msgs)
{
    const TPlot_Unit unit = frame.Unit;
    // The tool in use from list to list; 0 the machine's own.
    int tool = 0;
    auto Setup = [&](const TCut_List& c) { return Mode_Commands(format, c.Mode, frame.Modes, tool); };
    auto Each = [&](auto&& write) {
        for (const TCut_List& c : cuts)
            if (!c.List->empty())
                write(c);
    };
    switch (format) {
    case ofGPGL:
        lines.clear();
        if (!regs.empty())
            Write_GPGL(frame, regs, lines, unit);
        Each([&](const TCut_List& c) {
            Append(lines, Setup(c));
            Write_GPGL(frame, *c.List, lines, unit);
        });
        break;
    case ofDMPL:
        lines.clear();
        Each([&](const TCut_List& c) {
            // A tool of the mode's own takes the place of the pen line.
            const bool own_tool = Tool_Of(c.Mode.Mode, frame.Modes) != 0;
            Append(lines, Setup(c));
            Write_DMPL(frame, *c.List, own_tool ? lrOther : c.Role, lines, frame.Curve_Res_Mm, unit);
        });
        break;
    case ofPLT:
        lines.clear();
        Each([&](const TCut_List& c) {
            Append(lines, Setup(c));
            Write_PLT_UD(frame, *c.List, lines, frame.Curve_Res_Mm, unit);
        });
        break;
    case ofPLT_Pen: {
        lines.clear();
        TPen_Table pens = Pen_Table_Default;
        pens.Pen_Color = frame.Cutter.Pen_Color;
        pens.Nearest = frame.Cutter.Nearest_Pen;
        if (const std::string text = Pen_Settings_Text(frame.Cutter); !text.empty())
            msgs.emplace_back(mcMsg, text);
        pens.Page_W = frame.Page_Size.X;
        pens.Page_H = frame.Page_Size.Y;
        pens.Dpi = static_cast<float>(Unit_Dpi(unit));
        Each([&](const TCut_List& c) {
            TPen_Table list_pens = pens;
            list_pens.Tool = Tool_Of(c.Mode.Mode, frame.Modes);
            Write_PLT_Pen(frame, *c.List, lines, list_pens, Setup(c));
        });
        break;
    }
    case ofPLT_Tarvex: {
        TTarvex_Options opt = Tarvex_Options_Default();
        opt.Page_W = frame.Page_Size.X;
        opt.Page_H = frame.Page_Size.Y;
        opt.Dpi = static_cast<float>(Unit_Dpi(unit));
        opt.Curve_Fidelity = frame.Fidelity;
        lines.clear();
        lines.push_back("IN;PA;SP1;SP1");
        if (!regs.empty())
            Write_PLT_Tarvex(regs, lines, opt);
        Each([&](const TCut_List& c) {
            // The list's set-up goes in the header line each list starts with.
            TTarvex_Options list_opt = opt;
            for (const std::string& cmd : Setup(c))
                list_opt.Header += (list_opt.Header.empty() ? "" : ";") + cmd;
            Write_PLT_Tarvex(*c.List, lines, list_opt);
        });
        lines.push_back("PG");
        break;
    }
    case ofTSF:
        lines.clear();
        Each([&](const TCut_List& c) { Write_TSF(frame, *c.List, lines, unit); });
        break;
    case ofMPF:
        // Appends to the report already in lines.
        Each([&](const TCut_List& c) { Write_MPF_Body(frame, *c.List, lines, unit); });
        break;
    default:
        break;
    }
}

TObj_List Copy_In_Order(const TObj_List& list, const std::vector<size_t>& order)
{
    TObj_List copy;
    copy.reserve(order.size());
    for (size_t i : order)
        copy.push_back(std::make_unique<TPath_Obj>(*list[i]));
    return copy;
}

// A plotter-language file of the job's lists: the merged-run PLT writes the
// marks in its corner order (kept in the job for the caller), and a cutting
// machine's language gets the cutter paths of the lists when the settings
// change them, made here as copies, over the runs of the lists' modes.
void Render_Plotter(TSave_Job& job, TStrings& lines)
{
    const TOut_Format format = job.Req.Format;
    const TObj_List* regs = job.Regs;
    TObj_List ordered;
    if (format == ofPLT_Tarvex) {
        job.Mark_Order = Merged_Mark_Order(*job.Regs);
        ordered = Copy_In_Order(*job.Regs, job.Mark_Order);
        regs = &ordered;
    }
    const TMode_Lists modes = Mode_Lists(job.Cuts, job.Frame.Perforation);
    TCut_Sequence cuts = modes.Cuts;
    TCutter_Lists cut;
    if (Takes_Cutter_Paths(format) && job.Frame.Cutter.Changes_Paths()) {
        TStrings log;
        cut = Make_Cutter_Lists(*regs, cuts, job.Frame.Cutter, log);
        for (std::string& line : log)
            job.Msgs.emplace_back(mcMsg, std::move(line));
        // The marks' cutter paths go in the writer's corner order as well.
        if (format == ofPLT_Tarvex)
            Order_Marks(cut.Regs);
        regs = &cut.Regs;
        for (size_t i = 0; i < cuts.size(); ++i)
            cuts[i].List = &cut.Cuts[i];
    }
    Render_Lines(job.Frame, format, *regs, cuts, lines, job.Msgs);
}

// The figures of the lists cut in a mode of their own, and a warning,
// once per file, for the settings the format cannot carry.
void Warn_Modes(TSave_Job& job)
{
    const TPlot_Frame& f = job.Frame;
    for (const TCut_List& c : job.Cuts)
        if (!c.List->empty() && !c.Mode.Is_Plain())
            job.Msgs.emplace_back(
                mcMsg, Mode_Text(c, f.Modes, Mode_Figures(*c.List, c.Mode, f.Perforation, f.Reg.Origin)));
    if (std::string text = Mode_Warning(job.Req.Format, job.Cuts); !text.empty())
        job.Msgs.emplace_back(mcWarn, std::move(text));
}

// Whether saving format writes a file: every output format does but the
// stitch file, which is written only for a half cut with objects.
bool Writes_File(const TPDF_PathCore& core, TOut_Format format)
{
    if (format == ofDST)
        return !core.ObjHs_.empty();
    return Out_Format_Info(format).Plotter_Lines || format == ofPDF || format == ofMPF;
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

TfPt Doc_Page_Size(const TPDF_PathCore& core)
{
    if (core.Doc() && core.Doc()->Page()) {
        TfPt size = core.Doc()->Page()->Get_Size();
        if (size.X > 0 && size.Y > 0)
            return size;
    }
    return core.Page_Size;
}

TPlot_Frame Plot_Frame_Of(const TPDF_PathCore& core, const TSave_Request& req)
{
    TPlot_Frame f;
    f.Reg = core.Reg;
    f.Page_Size = core.Page_Size;
    f.Doc_Size = Doc_Page_Size(core);
    if (core.Doc())
        f.Doc_File = core.Doc()->FileName;
    f.Num_Format = core.Save_Num_Format;
    f.Unit = req.Unit;
    switch (Out_Format_Info(req.Format).Curve) {
    case cuCurve_Res:
        f.Curve_Res_Mm = req.Curve_Param;
        break;
    case cuFidelity:
        f.Fidelity = Tarvex_Fidelity(req.Curve_Param);
        break;
    case cuStitch_Len:
        f.Stitch_Mm = req.Curve_Param;
        break;
    case cuNone:
        break;
    }
    f.Cutter = core.Cutter;
    f.Layer_HalfCut = core.Layer_HalfCut;
    f.Layer_FlexCut = core.Layer_FlexCut;
    f.Modes = core.Cut_Modes;
    f.Perforation = Perforation_Of(core.Cut_Modes, core.Warn_Angle);
    f.Half_Ink = core.Half_Ink;
    f.Full_Ink = core.Full_Ink;
    f.Layer_PerfCut = core.Perf_Source;
    f.Layer_Crease = core.Crease_Source;
    f.Perf_Ink = core.Perf_Ink;
    f.Crease_Ink = core.Crease_Ink;
    return f;
}

TSave_Job Prepare_Save_Job(const TPDF_PathCore& core, const TSave_Request& req, bool want_plan)
{
    TSave_Job job;
    job.Req = req;
    job.Want_Plan = want_plan;
    job.Done = Save_Outcome(core, req.Format);
    job.Frame = Plot_Frame_Of(core, req);
    job.Regs = &core.Regs_;
    job.Cuts = Cut_Sequence(core.ObjHs_, core.ObjPs_, core.ObjCs_, core.ObjFs_, core.Cut_Modes);
    if (req.Format == ofPDF && core.Made_Result.Marks_Added && core.Doc()) {
        TPDF_Doc& doc = *core.Doc();
        job.Art_Page = doc.Page()->Page_No();
        // A turned page lives only in the loaded document, not in the file.
        if (core.Doc_Turned || !core.Doc_Bytes) {
            auto bytes = std::make_shared<std::vector<unsigned char>>();
            if (doc.Save_To_Stream(*bytes))
                job.Art_Doc = std::move(bytes);
        } else {
            job.Art_Doc = core.Doc_Bytes;
        }
    }
    return job;
}

void Render_Save_Job(TSave_Job& job)
{
    TTime_Lap lap;
    lap.Lap_Start();
    const TOut_Format format = job.Req.Format;
    if (format == ofPDF) {
        job.Bytes = PDF_Bytes(job);
        if (job.Art_Doc)
            job.Failed = Put_Art_Under_Layers(*job.Art_Doc, job.Art_Page, job.Bytes);
        job.Write = !job.Failed;
        Time_Lines(job.Msgs, "Plotter", lap);
    } else if (format == ofDST) {
        Warn_Modes(job);
        const TMode_Lists modes = Mode_Lists(job.Cuts, job.Frame.Perforation);
        Stitch_Job(job, modes.Cuts);
        Time_Lines(job.Msgs, "Stitch", lap);
    } else if (Out_Format_Info(format).Plotter_Lines) {
        TStrings lines;
        Warn_Modes(job);
        Render_Plotter(job, lines);
        Time_Lines(job.Msgs, "Plotter", lap);
        job.Lines = std::move(lines);
        job.Write = true;
    } else if (format == ofMPF) {
        TStrings lines;
        // The report reads the page's code from the file with a PDF reader
        // of its own, which may say why it could not.
        std::string message;
        std::string qr;
        {
            // The QR reader library is loaded once and shared: one reading
            // at a time, should two MPF files be saved at once.
            static std::mutex qr_lock;
            std::lock_guard hold(qr_lock);
            qr = Read_Page_QR(job.Frame.Doc_File, &message);
        }
        if (!message.empty())
            job.Msgs.emplace_back(mcMsg, "  " + message);
        Write_Report(job.Frame.Reg, job.Frame.Doc_Size, qr, lines);
        Warn_Modes(job);
        const TMode_Lists modes = Mode_Lists(job.Cuts, job.Frame.Perforation);
        Render_Lines(job.Frame, format, *job.Regs, modes.Cuts, lines, job.Msgs);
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
    // The marks keep the merged-run PLT's order, as every later save and
    // the view see them, whether or not the file could be written.
    if (!job.Mark_Order.empty())
        Apply_Mark_Order(core.Regs_, job.Mark_Order);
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
    TSave_Job job = Prepare_Save_Job(core, req, stitch_plan != nullptr);
    Render_Save_Job(job);
    return Finish_Save_Job(core, job, error, stitch_plan, result);
}

void Render_Plot(TPDF_PathCore& core, TOut_Format format, TStrings& lines, std::uint8_t curve_flag, float curve_param,
                 TPlot_Unit unit)
{
    TTime_Lap lap;
    lap.Lap_Start();
    TSave_Job job;
    job.Req = {format, {}, curve_flag, curve_param, unit};
    job.Frame = Plot_Frame_Of(core, job.Req);
    job.Regs = &core.Regs_;
    job.Cuts = Cut_Sequence(core.ObjHs_, core.ObjPs_, core.ObjCs_, core.ObjFs_, core.Cut_Modes);
    Warn_Modes(job);
    if (Out_Format_Info(format).Plotter_Lines) {
        Render_Plotter(job, lines);
    } else {
        const TMode_Lists modes = Mode_Lists(job.Cuts, job.Frame.Perforation);
        Render_Lines(job.Frame, format, *job.Regs, modes.Cuts, lines, job.Msgs);
    }
    if (!job.Mark_Order.empty())
        Apply_Mark_Order(core.Regs_, job.Mark_Order);
    Send(core, job.Msgs);
    TSave_Msgs time;
    Time_Lines(time, "Plotter", lap);
    Send(core, time);
}

void Order_Marks(TObj_List& list)
{
    Apply_Mark_Order(list, Merged_Mark_Order(list));
}
