// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_run.h"

#include "app/cli/batch_run.h"
#include "app/cli/cli_report.h"
#include "app/cli/cli_save.h"
#include "app/cli/cli_send.h"
#include "app/cli/output_clash.h"
#include "app/cli/progress_line.h"
#include "app/common/file_kind.h"
#include "convert/page_loader.h"
#include "convert/reg_marks.h"
#include "core/cut_sources.h"
#include "core/one_line_text.h"
#include "core/path_core.h"
#include "core/text_format.h"
#include "core/units.h"
#include "output/plot_overlay_cli.h"
#include "pdf/pdf_comp.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_lib.h"
#include "pdf/pdf_page.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>
#include <set>
#include <ostream>

namespace {

void Fail(std::ostream& err, const std::string& line) { err << "vantrel-cli: " << line << std::endl; }

std::string Mm_Pair(TfPt p, const char* sep) { return Fmt("%.2f%s%.2f mm", Pt_To_Mm(p.X), sep, Pt_To_Mm(p.Y)); }

// Layer names are the file's text: kept to their line of the result.
std::string Join(const std::vector<std::string>& names)
{
    std::string s;
    for (const auto& n : names)
        s += (s.empty() ? "" : ", ") + Shown_Name(n);
    return s;
}

// Warnings met while reading, each printed once on err as "warning: ...".
class TWarnings {
public:
    // Each warning is also kept in *kept when given.
    explicit TWarnings(std::ostream& err, std::vector<std::string>* kept = nullptr) : Err_(err), Kept_(kept) {}
    // True when the message was a warning (and is now printed, or was before).
    bool Take(TMsg_Code code, const std::string& text)
    {
        if (!Is_Warning(code))
            return false;
        if (Seen_.insert(text).second) {
            Err_ << "warning: " << text << std::endl;
            if (Kept_)
                Kept_->push_back(text);
        }
        return true;
    }

private:
    std::ostream& Err_;
    std::vector<std::string>* Kept_;
    std::set<std::string> Seen_;
};

// Wires the core as the main window does: messages to out as they come
// (flushed, so a long page shows progress; the step on the terminal's
// progress line too), warnings to err, and the half-cut layer taken from
// the page's visible layers unless the user named one. Error lines are
// left out: the run says each failure once, as its error line on err.
void Wire_Core(TPDF_PathCore& core, const TCli_Options& opts, std::ostream& out, TWarnings& warnings,
               TProgress_Line& progress, THalf_Cut_Rule& rule)
{
    core.OnDebug = [&out, &warnings, &progress, name = File_Base_Name(opts.File)](TMsg_Code code, const std::string& text) {
        if (warnings.Take(code, text) || code == mcErr)
            return;
        progress.Clear();
        out << text << std::endl;
        // The latest message tells the step in hand.
        const std::string line = One_Line_Text(text);
        const auto first = line.find_first_not_of(' ');
        progress.Show(name + ": " + (first == std::string::npos ? std::string() : line.substr(first)));
    };
    core.Comp()->OnDebug = [&warnings](TPDF_Doc*, TMsg_Code code, const std::string& text) { warnings.Take(code, text); };
    core.Comp()->OnWarning = [&out](const std::string& text, const std::string& caption) {
        out << caption << ": " << text << std::endl;
    };
    if (opts.Half_Cut) {
        // A name holding a NUL cannot be typed; the messages show the NUL
        // as "\0", and a --half-cut given in that form takes that layer.
        core.OnPageLayer = [&core](TPDF_Page* page) {
            const TPDF_Layers& layers = *page->Layers();
            if (layers.Exists(core.Layer_HalfCut))
                return;
            const std::string wanted = Upper_Utf8(core.Layer_HalfCut);
            for (const std::string& name : layers.Names)
                if (name.find('\0') != std::string::npos && Upper_Utf8(Shown_Name(name)) == wanted) {
                    core.Layer_HalfCut = name;
                    return;
                }
        };
    } else {
        core.OnPageLayer = [&core, &rule](TPDF_Page* page) {
            std::vector<std::string> names;
            page->Layers()->Visible_Names(names, "");
            const THalf_Cut_Pick pick = Auto_Half_Cut(names, core.Layer_HalfCut, core.Layer_FlexCut,
                                                      [&] { return Page_Colorants(core); }, core.Spot_Names.Half_Cut);
            rule = pick.Rule;
            if (pick.Rule == hrSpot)
                core.Layer_HalfCut = Spot_Source(pick.Spot);
            else if (pick.Index >= 0)
                core.Layer_HalfCut = names[static_cast<std::size_t>(pick.Index)];
        };
    }
    if (!opts.Full_Cut) {
        // Without a full-cut layer of the setting's name, a spot colour
        // named as a through cut is the full cut.
        auto half_hook = std::move(core.OnPageLayer);
        core.OnPageLayer = [&core, half_hook = std::move(half_hook)](TPDF_Page* page) {
            if (half_hook)
                half_hook(page);
            if (Is_Spot_Source(core.Layer_FlexCut) || page->Layers()->Exists(core.Layer_FlexCut))
                return;
            if (const auto spot = Pick_Spot(Page_Colorants(core), core.Spot_Names.Full_Cut, core.Layer_HalfCut))
                core.Layer_FlexCut = Spot_Source(*spot);
        };
    }
}

void Print_Cut_List(std::ostream& out, const char* label, TPDF_PathCore& core, const std::string& source,
                    const TObj_List& list)
{
    const bool spot = Is_Spot_Source(source);
    out << label << " : " << (spot ? "spot colour " + Shown_Name(Spot_Of(source)) : Shown_Name(source));
    if (list.empty() && !Source_On_Page(core, source))
        out << (spot ? " - no such spot colour on this page" : " - no such layer on this page");
    else
        out << " - " << list.size() << (list.size() == 1 ? " object" : " objects");
    out << "\n";
}

void Print_Result(std::ostream& out, TPDF_PathCore& core, THalf_Cut_Rule rule)
{
    const TPDF_Layers& layers = *core.Doc()->Page()->Layers();
    const std::string mark = Find_Reg_Mark_Layer(layers);
    out << "\n";
    if (mark.empty() || core.Regs_.empty()) {
        out << "Registration : not found (no marks on a layer named mySummaCutMark, myKissCutMark or blackmark)\n";
    } else {
        // Content outside every layer is read with the marks too, so this
        // counts objects, not necessarily marks.
        out << "Registration : layer " << mark << ", " << core.Regs_.size()
            << (core.Regs_.size() == 1 ? " object" : " objects") << "\n";
    }
    out << "  Origin    : " << Mm_Pair(core.Reg.Origin, ", ") << "\n";
    out << "  Mark Size : " << Mm_Pair(core.Reg.Mark_Size, " x ") << "\n";
    out << "  Extent    : " << Mm_Pair(core.Reg.Extent, " x ") << "\n";
    out << "Layers : " << (layers.Names.empty() ? "none" : Join(layers.Names)) << "\n";
    Print_Cut_List(out, "Half Cut", core, core.Layer_HalfCut, core.ObjHs_);
    if (rule != hrNone)
        out << "  " << Half_Cut_Pick_Text(rule) << "\n";
    Print_Cut_List(out, "Full Cut", core, core.Layer_FlexCut, core.ObjFs_);
    // Most pages have neither: their lines are left out then.
    if (!core.Perf_Source.empty())
        Print_Cut_List(out, "Perforation", core, core.Perf_Source, core.ObjPs_);
    if (!core.Crease_Source.empty())
        Print_Cut_List(out, "Crease", core, core.Crease_Source, core.ObjCs_);
    out.flush();
}

// Loads the file and reads the page asked for; the load's error, in the
// command line's words, when it could not.
TError Load(TPDF_PathCore& core, const TCli_Options& opts)
{
    if (Load_Doc(core, opts.File, nullptr, true, opts.Page) || !core.Load_Error)
        return {};
    TError e = core.Load_Error;
    if (e.Kind == TError_Kind::No_Such_Page) {
        const int count = core.Doc()->PageCount();
        e.Message = "no page " + std::to_string(opts.Page) + " in \"" + opts.File + "\" (it has " +
                    std::to_string(count) + (count == 1 ? " page)" : " pages)");
    } else {
        e.Message = "cannot read \"" + opts.File + "\": " + e.Message;
    }
    return e;
}

// Why a document cannot count as whole, or empty: content of the page not
// read in full, or a cross-reference the PDF library had to rebuild (a file
// cut off before its end, still being copied).
std::string Not_Whole(const TPDF_PathCore& core)
{
    if (!core.Page_Faults.empty())
        return "the page was not read in full (" + One_Line_Text(core.Page_Faults.front()) + ")";
    if (core.Doc() && core.Doc()->Lib()->Was_Repaired())
        return "the document is damaged or incomplete (its cross-reference had to be repaired)";
    return {};
}

}  // namespace

namespace {

// One file read, saved and reported; the exit status, with the files
// written, warnings and errors gathered in outcome for the report.
int Run_One(const TCli_Options& opts, std::ostream& out, std::ostream& err, TFile_Outcome& outcome,
            std::unique_ptr<TPDF_PathCore>& core_out)
{
    auto fail = [&](int code, const std::string& line) {
        out.flush();
        Fail(err, line);
        outcome.Errors.push_back(line);
        return code;
    };
    std::error_code ec;
    if (!std::filesystem::exists(opts.File, ec))
        return fail(Cli_Failed, "file not found: \"" + opts.File + "\"");
    if (!std::filesystem::is_regular_file(opts.File, ec))
        return fail(Cli_Failed, "not a file: \"" + opts.File + "\"");

    core_out = std::make_unique<TPDF_PathCore>();
    TPDF_PathCore& core = *core_out;
    TWarnings warnings(err, &outcome.Warnings);
    TProgress_Line progress(err, STDERR_FILENO, opts.Quiet);
    Apply_Cli_Settings(opts, core);
    Wire_Core(core, opts, out, warnings, progress, outcome.Half_Cut_Rule);
    if (const TError error = Load(core, opts)) {
        core_out.reset();
        return fail(Cli_Failed, error.Message);
    }
    progress.Clear();
    if (opts.Whole_Only) {
        if (std::string why = Not_Whole(core); !why.empty()) {
            Print_Result(out, core, outcome.Half_Cut_Rule);
            return fail(Cli_Page_Incomplete, "nothing saved: " + why);
        }
    }
    // The stitch file's name follows the half-cut layer, known only now.
    if (const TError clash = Output_Clash(opts, core.Layer_HalfCut))
        return fail(Cli_Bad_Usage, clash.Message);
    Print_Result(out, core, outcome.Half_Cut_Rule);
    // Saving comes before the overlay, so that one run can lay a file it
    // has just written over the page.
    std::vector<std::string> empty;
    const bool sending = !opts.Cutter.Send_Device.empty();
    std::optional<std::string> job;
    if (const TError error = Cli_Save(core, opts, out, &empty, &outcome.Saved, sending ? &job : nullptr))
        return fail(Cli_Failed, error.Message);
    // Only the bytes this run wrote go to the cutter; a file of an earlier
    // run under the same name, a job with nothing to cut, or the part of a
    // page that could be read (a wrong cut ruins material) never does.
    const bool page_whole = core.Page_Faults.empty();
    if (sending && job && page_whole)
        if (const TError error = Cli_Send(opts.Cutter, outcome.Saved.front().Path, *job, out))
            return fail(Cli_Failed, error.Message);
    if (sending && (!job || !page_whole))
        out << "- Not Sent : " << opts.Cutter.Send_Device << " ("
            << (page_whole ? "no job with cut paths was written" : "the page was not read in full") << ")"
            << std::endl;
    std::string error;
    if (opts.Overlay && !Cli_Overlay(core, *opts.Overlay, opts.Overlay_Preset, out, error))
        return fail(Cli_Failed, error);
    out.flush();
    for (const std::string& warning : empty) {
        Fail(err, "warning: " + warning);
        outcome.Warnings.push_back(warning);
    }
    // A page read in part outweighs an empty job: it may be empty for that.
    if (!page_whole)
        return Cli_Page_Incomplete;
    if (sending && !job && empty.empty())
        return fail(Cli_Failed, "nothing was sent to " + opts.Cutter.Send_Device);
    return empty.empty() ? Cli_Ok : Cli_Nothing_To_Cut;
}

}  // namespace

int Run_Cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    TCli_Options opts;
    std::string error;
    if (!Parse_Cli_Args(args, opts, error)) {
        Fail(err, error);
        return Cli_Bad_Usage;
    }
    if (opts.Help) {
        out << Cli_Usage();
        return Cli_Ok;
    }
    // Before anything is read: a typo must never cost a source document.
    if (const TError clash = Output_Clash(opts, opts.Half_Cut)) {
        Fail(err, clash.Message);
        return Cli_Bad_Usage;
    }
    if (opts.Watch)
        return Run_Watch(opts, out, err);
    if (opts.Files.size() > 1)
        return Run_Batch(opts, out, err);

    // With the report on standard output, the messages go to error.
    std::ostream& text = opts.Report_Json ? err : out;
    TFile_Outcome outcome;
    std::unique_ptr<TPDF_PathCore> core;
    outcome.Exit = Run_One(opts, text, err, outcome, core);
    if (!opts.Report_Json && !opts.Report_File)
        return outcome.Exit;
    TCli_Report report;
    report.Add(Report_Entry(opts, core.get(), outcome));
    if (const TError written = report.Write(opts, out)) {
        Fail(err, written.Message);
        return Cli_Failed;
    }
    return outcome.Exit;
}
