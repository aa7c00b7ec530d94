// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_run.h"

#include "app/cli/cli_save.h"
#include "app/cli/cli_send.h"

#include "core/one_line_text.h"
#include "core/page_loader.h"
#include "core/path_core.h"
#include "core/reg_marks.h"
#include "core/text_format.h"
#include "core/units.h"
#include "output/plot_overlay_cli.h"
#include "pdf/pdf_comp.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"

#include <filesystem>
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
        s += (s.empty() ? "" : ", ") + One_Line_Text(n);
    return s;
}

// Warnings met while reading, each printed once on err as "warning: ...".
class TWarnings {
public:
    explicit TWarnings(std::ostream& err) : Err_(err) {}
    // True when line was a warning (and is now printed, or was before).
    bool Take(const std::string& line)
    {
        if (!Is_Warning_Line(line))
            return false;
        const std::string text(Warning_Text(line));
        if (Seen_.insert(text).second)
            Err_ << "warning: " << text << std::endl;
        return true;
    }

private:
    std::ostream& Err_;
    std::set<std::string> Seen_;
};

// Wires the core as the main window does: messages to out as they come
// (flushed, so a long page shows progress), warnings to err, and the
// half-cut layer taken from the page's visible layers unless the user named
// one.
void Wire_Core(TPDF_PathCore& core, const TCli_Options& opts, std::ostream& out, TWarnings& warnings)
{
    core.OnDebug = [&out, &warnings](TMsg_Code, const std::string& text) {
        if (!warnings.Take(text))
            out << text << std::endl;
    };
    core.Comp()->OnDebug = [&warnings](TPDF_Doc*, const std::string& text) { warnings.Take(text); };
    core.Comp()->OnWarning = [&out](const std::string& text, const std::string& caption) {
        out << caption << ": " << text << std::endl;
    };
    if (!opts.Half_Cut) {
        core.OnPageLayer = [&core](TPDF_Page* page) {
            std::vector<std::string> names;
            page->Layers()->Visible_Names(names, "");
            const int pick = Auto_Half_Cut(names, core.Layer_FlexCut);
            if (pick >= 0)
                core.Layer_HalfCut = names[pick];
        };
    }
}

void Print_Cut_List(std::ostream& out, const char* label, const std::string& layer, const TObj_List& list,
                    const TPDF_Layers& layers)
{
    out << label << " : " << One_Line_Text(layer);
    if (!layers.Exists(layer))
        out << " - no such layer on this page";
    else
        out << " - " << list.size() << (list.size() == 1 ? " object" : " objects");
    out << "\n";
}

void Print_Result(std::ostream& out, TPDF_PathCore& core)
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
    Print_Cut_List(out, "Half Cut", core.Layer_HalfCut, core.ObjHs_, layers);
    Print_Cut_List(out, "Full Cut", core.Layer_FlexCut, core.ObjFs_, layers);
    out.flush();
}

// Loads the file and reads the page asked for; false with a reason.
bool Load(TPDF_PathCore& core, const TCli_Options& opts, std::string& reason)
{
    if (Load_Doc(core, opts.File, nullptr, true, opts.Page) || !core.Load_Error)
        return true;
    const TError& e = core.Load_Error;
    if (e.Kind == TError_Kind::No_Such_Page) {
        const int count = core.Doc()->PageCount();
        reason = "no page " + std::to_string(opts.Page) + " in \"" + opts.File + "\" (it has " +
                 std::to_string(count) + (count == 1 ? " page)" : " pages)");
    } else {
        reason = "cannot read \"" + opts.File + "\": " + e.Message;
    }
    return false;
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
    std::error_code ec;
    if (!std::filesystem::exists(opts.File, ec)) {
        Fail(err, "file not found: \"" + opts.File + "\"");
        return Cli_Failed;
    }
    if (!std::filesystem::is_regular_file(opts.File, ec)) {
        Fail(err, "not a file: \"" + opts.File + "\"");
        return Cli_Failed;
    }

    TPDF_PathCore core;
    TWarnings warnings(err);
    Apply_Cli_Settings(opts, core);
    Wire_Core(core, opts, out, warnings);
    if (!Load(core, opts, error)) {
        out.flush();
        Fail(err, error);
        return Cli_Failed;
    }
    Print_Result(out, core);
    // Saving comes before the overlay, so that one run can lay a file it
    // has just written over the page.
    std::vector<std::string> empty;
    if (!Cli_Save(core, opts, out, error, &empty) ||
        (!opts.Cutter.Send_Device.empty() &&
         !Cli_Send(opts.Cutter, Cli_Save_Name(opts, opts.Formats.front(), core.Layer_HalfCut, {}), out, error)) ||
        (opts.Overlay && !Cli_Overlay(core, *opts.Overlay, opts.Overlay_Preset, out, error))) {
        out.flush();
        Fail(err, error);
        return Cli_Failed;
    }
    out.flush();
    for (const std::string& warning : empty)
        Fail(err, "warning: " + warning);
    // A page read in part outweighs an empty job: it may be empty for that.
    if (!core.Page_Faults.empty())
        return Cli_Page_Incomplete;
    return empty.empty() ? Cli_Ok : Cli_Nothing_To_Cut;
}
