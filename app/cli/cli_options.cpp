// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_options.h"

#include "app/cli/cli_cutter_options.h"
#include "app/cli/hot_folder.h"
#include "app/file_kind.h"

#include "output/job_send.h"
#include "output/out_format.h"
#include "output/plot_read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

// A millimetre value: a plain decimal with "." whatever the locale, not
// negative, and small enough to mean something on a sheet.
bool Parse_Mm(const std::string& text, float& out)
{
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return false;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v > 100000)
        return false;
    out = static_cast<float>(v);
    return true;
}

bool Parse_Page(const std::string& text, int& out)
{
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1)
        return false;
    out = v;
    return true;
}

// Curve resolution and stitch length: 0 would ask the writers for endless
// points or stitches, so only lengths above it are taken.
bool Parse_Length(const std::string& text, float& out)
{
    float v = 0;
    if (!Parse_Mm(text, v) || v <= 0)
        return false;
    out = v;
    return true;
}

// A whole number from first to last, written without sign or blanks.
bool Parse_Entry(const std::string& text, int first, int last, int& out)
{
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size() || v < first ||
        v > last)
        return false;
    out = v;
    return true;
}

void Add_Format(TCli_Options& o, int entry)
{
    if (std::find(o.Formats.begin(), o.Formats.end(), entry) == o.Formats.end())
        o.Formats.push_back(entry);
    std::sort(o.Formats.begin(), o.Formats.end());
}

// An entry of the output format list by number, by short name, or "all".
bool Parse_Format(const std::string& text, TCli_Options& o)
{
    const int count = static_cast<int>(Out_Presets.size());
    if (text == "all") {
        for (int e = 0; e < count; ++e)
            Add_Format(o, e);
        return true;
    }
    int entry = -1;
    for (int e = 0; e < count; ++e)
        if (text == Out_Presets[static_cast<std::size_t>(e)].Name)
            entry = e;
    if (entry < 0 && !Parse_Entry(text, 0, count - 1, entry))
        return false;
    Add_Format(o, entry);
    return true;
}

bool Parse_Route(const std::string& text, TRoute_Style& out)
{
    const TRoute_Style_Row* r = Route_Style_Named(text);
    if (r)
        out = r->Style;
    return r != nullptr;
}

// "none, tsp, ... or best" from the route table; with mark, the style a
// bare command line routes with says so.
std::string Route_Choices(bool mark)
{
    const TRoute_Style by_default = TCli_Options{}.Route;
    std::string text;
    for (std::size_t i = 0; i < Route_Styles.size(); ++i) {
        if (i > 0)
            text += i + 1 == Route_Styles.size() ? " or " : ", ";
        text += Route_Styles[i].Name;
        if (mark && Route_Styles[i].Style == by_default)
            text += " (default)";
    }
    return text;
}

bool Parse_Rotate(const std::string& text, int& out)
{
    if (text != "90" && text != "180" && text != "270")
        return false;
    out = std::stoi(text);
    return true;
}

bool Parse_Flip(const std::string& text, TCli_Options& o)
{
    if (text != "h" && text != "v" && text != "hv" && text != "vh")
        return false;
    o.Flip_H = text.find('h') != std::string::npos;
    o.Flip_V = text.find('v') != std::string::npos;
    return true;
}

// A count of worker processes: 1 to 256.
bool Parse_Jobs(const std::string& text, int& out) { return Parse_Entry(text, 1, 256, out); }

// Seconds as a plain decimal above 0.
bool Parse_Seconds(const std::string& text, float& out) { return Parse_Length(text, out); }

using TFlag_Action = std::function<void(TCli_Options&)>;
// Returns false when the value is not acceptable.
using TValue_Action = std::function<bool(TCli_Options&, const std::string&)>;

const std::map<std::string, TFlag_Action>& Flags()
{
    static const std::map<std::string, TFlag_Action> flags{
        {"--help", [](TCli_Options& o) { o.Help = true; }},
        {"-h", [](TCli_Options& o) { o.Help = true; }},
        {"--no-same-obj", [](TCli_Options& o) { o.Same_Obj = false; }},
        {"--no-small-obj", [](TCli_Options& o) { o.Small_Obj = false; }},
        {"--no-adjust-start", [](TCli_Options& o) { o.Adjust_Start = false; }},
        {"--no-line", [](TCli_Options& o) { o.Line = false; }},
        {"--no-curve", [](TCli_Options& o) { o.Curve = false; }},
        {"--no-near", [](TCli_Options& o) { o.Near = false; }},
        {"--include-fill", [](TCli_Options& o) { o.Include_Fill = true; }},
        {"--print-source", [](TCli_Options& o) { o.Print_Source = true; }},
        {"--quiet", [](TCli_Options& o) { o.Quiet = true; }},
        {"--verbose", [](TCli_Options& o) { o.Verbose = true; }},
        {"--whole-only", [](TCli_Options& o) { o.Whole_Only = true; }},
    };
    return flags;
}

struct TValue_Option {
    const char* What;  // what the value should be, for the error line
    TValue_Action Apply;
};

const std::map<std::string, TValue_Option>& Value_Options()
{
    static const std::string route_choices = Route_Choices(false);
    static const std::map<std::string, TValue_Option> opts{
        {"--page", {"a page number from 1", [](TCli_Options& o, const std::string& v) { return Parse_Page(v, o.Page); }}},
        {"--half-cut", {"a layer name", [](TCli_Options& o, const std::string& v) { o.Half_Cut = v; return true; }}},
        {"--full-cut", {"a layer name", [](TCli_Options& o, const std::string& v) { o.Full_Cut = v; return true; }}},
        {"--route", {route_choices.c_str(), [](TCli_Options& o, const std::string& v) { return Parse_Route(v, o.Route); }}},
        {"--route-time", {"a number of seconds above 0, at most 3600",
                          [](TCli_Options& o, const std::string& v) { return Parse_Length(v, o.Route_Time_S) && o.Route_Time_S <= 3600; }}},
        {"--small-obj", {"a length in mm", [](TCli_Options& o, const std::string& v) { return Parse_Mm(v, o.Small_Obj_Mm); }}},
        {"--line", {"a length in mm", [](TCli_Options& o, const std::string& v) { return Parse_Mm(v, o.Line_Mm); }}},
        {"--curve", {"a length in mm", [](TCli_Options& o, const std::string& v) { return Parse_Mm(v, o.Curve_Mm); }}},
        {"--near", {"a length in mm", [](TCli_Options& o, const std::string& v) { return Parse_Mm(v, o.Near_Mm); }}},
        {"--rotate", {"90, 180 or 270", [](TCli_Options& o, const std::string& v) { return Parse_Rotate(v, o.Rotate); }}},
        {"--flip", {"h, v or hv", [](TCli_Options& o, const std::string& v) { return Parse_Flip(v, o); }}},
        {"--format", {"an entry 0 to 8, pdf, gpgl, dmpl, plt-pen, plt-merged, tsf, dst, gpgl-2032, mpf or all",
                      [](TCli_Options& o, const std::string& v) { return Parse_Format(v, o); }}},
        {"--out", {"a file name", [](TCli_Options& o, const std::string& v) { o.Out = v; return !v.empty(); }}},
        {"--out-dir", {"a folder name", [](TCli_Options& o, const std::string& v) { o.Out_Dir = v; return !v.empty(); }}},
        {"--curve-res", {"a length in mm above 0", [](TCli_Options& o, const std::string& v) { return Parse_Length(v, o.Curve_Res_Mm); }}},
        {"--stitch", {"a length in mm above 0", [](TCli_Options& o, const std::string& v) { return Parse_Length(v, o.Stitch_Mm); }}},
        {"--overlay", {"a plot file name", [](TCli_Options& o, const std::string& v) { o.Overlay = v; return !v.empty(); }}},
        {"--overlay-preset", {"an entry 0 to 5", [](TCli_Options& o, const std::string& v) {
             return Parse_Entry(v, 0, Plot_Scale_Count - 1, o.Overlay_Preset); }}},
        {"--jobs", {"a number of workers from 1 to 256", [](TCli_Options& o, const std::string& v) { return Parse_Jobs(v, o.Jobs); }}},
        {"--watch", {"a folder name", [](TCli_Options& o, const std::string& v) { o.Watch = v; return !v.empty(); }}},
        {"--done", {"a folder name", [](TCli_Options& o, const std::string& v) { o.Done_Dir = v; return !v.empty(); }}},
        {"--failed", {"a folder name", [](TCli_Options& o, const std::string& v) { o.Failed_Dir = v; return !v.empty(); }}},
        {"--settle", {"seconds above 0", [](TCli_Options& o, const std::string& v) {
             o.Settle_Given = true;
             return Parse_Seconds(v, o.Settle_Sec); }}},
        {"--claim-timeout", {"seconds, at least 10 (claims are refreshed every 2 s)",
                             [](TCli_Options& o, const std::string& v) {
             return Parse_Seconds(v, o.Claim_Timeout_Sec) &&
                    o.Claim_Timeout_Sec >= static_cast<float>(Hot_Min_Claim_Timeout.count()); }}},
        {"--incomplete-timeout", {"seconds above 0", [](TCli_Options& o, const std::string& v) {
             return Parse_Seconds(v, o.Incomplete_Timeout_Sec); }}},
        {"--file-timeout", {"seconds, 0 for no limit", [](TCli_Options& o, const std::string& v) {
             return v == "0" ? (o.File_Timeout_Sec = 0, true) : Parse_Seconds(v, o.File_Timeout_Sec); }}},
        {"--report", {"json", [](TCli_Options& o, const std::string& v) { o.Report_Json = true; return v == "json"; }}},
        {"--report-file", {"a file name", [](TCli_Options& o, const std::string& v) { o.Report_File = v; return !v.empty(); }}},
    };
    return opts;
}

// Takes an option's value (from the next argument when it was not given
// with "=") into value and applies it.
bool Apply_Value(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::optional<std::string>& value, const char* what,
                 const std::function<bool(const std::string&)>& apply, std::string& error)
{
    if (!value) {
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs " + what;
            return false;
        }
        value = args[++i];
    }
    if (!apply(*value)) {
        error = "bad value for " + name + ": \"" + *value + "\" (expected " + what + ")";
        return false;
    }
    return true;
}

// Options of the run as a whole, not handed on to a batch's workers.
bool Is_Run_Option(const std::string& name)
{
    static const std::set<std::string> run{"--jobs",        "--watch",  "--done",        "--failed",
                                           "--settle",      "--claim-timeout", "--incomplete-timeout",
                                           "--file-timeout", "--report", "--report-file", "--quiet"};
    return run.count(name) > 0;
}

// Applies one option (with its value when it takes one); i is advanced past
// a value given as the next argument.
bool Apply_Option(const std::vector<std::string>& args, std::size_t& i, TCli_Options& o, std::string& error)
{
    std::string name = args[i];
    std::optional<std::string> value;
    if (auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name.resize(eq);
    }

    auto f = Flags().find(name);
    auto cf = Cutter_Cli_Flags().find(name);
    if (f != Flags().end() || cf != Cutter_Cli_Flags().end()) {
        if (value) {
            error = "option " + name + " takes no value";
            return false;
        }
        if (f != Flags().end())
            f->second(o);
        else
            cf->second(o.Cutter);
        if (!Is_Run_Option(name))
            o.File_Args.push_back(name);
        return true;
    }
    std::function<bool(const std::string&)> apply;
    const char* what = nullptr;
    if (auto v = Value_Options().find(name); v != Value_Options().end()) {
        what = v->second.What;
        apply = [&o, v](const std::string& text) { return v->second.Apply(o, text); };
    } else if (auto c = Cutter_Cli_Options().find(name); c != Cutter_Cli_Options().end()) {
        what = c->second.What;
        apply = [&o, c](const std::string& text) { return c->second.Apply(o.Cutter, text); };
    } else {
        error = "unknown option: " + name + " (see --help)";
        return false;
    }
    if (!Apply_Value(args, i, name, value, what, apply, error))
        return false;
    if (!Is_Run_Option(name))
        o.File_Args.push_back(name + "=" + *value);
    return true;
}

// Where the saved files go only means something with a format, and one
// file name cannot take several formats.
bool Check_Save_Options(const TCli_Options& o, std::string& error)
{
    const char* place = o.Out ? "--out" : o.Out_Dir ? "--out-dir" : nullptr;
    if (o.Out && o.Out_Dir)
        error = "--out and --out-dir cannot be given together";
    else if (place && o.Formats.empty())
        error = std::string(place) + " needs --format";
    else if (o.Out && o.Formats.size() > 1)
        error = "--out names one file; use --out-dir to save several formats";
    else if (!o.Cutter.Send_Device.empty() && o.Formats.size() != 1)
        error = "--send needs exactly one --format";
    else if (!o.Cutter.Send_Device.empty() && (o.Files.size() > 1 || o.Watch))
        // Workers side by side would mix their jobs on the one cable.
        error = "--send takes one file, not a batch or --watch";
    else if (!o.Cutter.Send_Device.empty()) {
        // A regular file named by mistake would be overwritten by the job.
        if (std::string why = Send_Device_Problem(o.Cutter.Send_Device); !why.empty())
            error = "bad value for --send: " + why;
    }
    return error.empty();
}

// Two files of one batch whose results would get one name (same name in
// the output folder, or the same file twice): the second would replace
// the first.
bool Check_Distinct_Outputs(const TCli_Options& o, std::string& error)
{
    if (o.Files.size() < 2 || o.Formats.empty())
        return true;
    std::map<std::string, std::string> seen;
    for (const std::string& file : o.Files) {
        const std::string base = Strip_Ext(File_Base_Name(file));
        const std::string key = o.Out_Dir ? base : file.substr(0, file.size() - File_Base_Name(file).size()) + base;
        auto [it, fresh] = seen.emplace(key, file);
        if (!fresh) {
            error = "\"" + it->second + "\" and \"" + file + "\" would be saved under one name";
            return false;
        }
    }
    return true;
}

// The hot folder takes its files from the folder, and the batch options
// mean nothing without it.
bool Check_Run_Options(const TCli_Options& o, std::string& error)
{
    if (o.Watch && !o.Files.empty())
        error = "--watch takes its files from the folder; no file can be given with it";
    else if (o.Watch && !o.Out_Dir)
        error = "--watch needs --out-dir and --format";
    else if (!o.Watch && (o.Done_Dir || o.Failed_Dir))
        error = std::string(o.Done_Dir ? "--done" : "--failed") + " needs --watch";
    else if (!o.Watch && o.Settle_Given)
        error = "--settle needs --watch";
    else if (o.Out && (o.Files.size() > 1 || o.Watch))
        error = "--out names one file; use --out-dir with several files";
    else if (o.Report_Json && o.Report_File)
        error = "--report json and --report-file cannot be given together";
    return error.empty() && Check_Distinct_Outputs(o, error);
}

}  // namespace

bool Parse_Cli_Args(const std::vector<std::string>& args, TCli_Options& opts, std::string& error)
{
    opts = TCli_Options{};
    error.clear();
    bool only_files = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!only_files && a == "--") {
            only_files = true;
            continue;
        }
        if (!only_files && a.size() > 1 && a[0] == '-') {
            if (!Apply_Option(args, i, opts, error))
                return false;
            continue;
        }
        opts.Files.push_back(a);
    }
    if (!opts.Files.empty())
        opts.File = opts.Files.front();
    if (opts.Help)
        return true;
    if (opts.Files.empty() && !opts.Watch) {
        error = "no file given (usage: vantrel-cli FILE... [--page N] [options], see --help)";
        return false;
    }
    return Check_Save_Options(opts, error) && Check_Run_Options(opts, error);
}

std::string Cli_Usage()
{
    return "Usage: vantrel-cli FILE [--page N] [options]\n"
           "       vantrel-cli FILE --format ENTRY [--out PATH | --out-dir DIR] [options]\n"
           "       vantrel-cli FILE... [--jobs N] [options]\n"
           "       vantrel-cli --watch IN --out-dir OUT --format ENTRY [--done DIR] [--failed DIR]\n"
           "\n"
           "Reads one page of a PDF or AI file as the main window does and prints\n"
           "the messages of every step, the registration marks found (origin, mark\n"
           "size and extent in mm) and the layers of the page. With --format it then\n"
           "saves the page as the main window's save button does.\n"
           "\n"
           "Options (defaults are the main window's at start-up):\n"
           "  --page N             page to read (1 = first, the default)\n"
           "  --half-cut NAME      layer of the half-cut paths (default: the first\n"
           "                       visible layer of the page once the marks are read)\n"
           "  --full-cut NAME      layer of the full-cut paths (default FlexCut)\n"
           "  --route STYLE        cutting order: " + Route_Choices(true) + "\n"
           "  --route-time S       seconds the best route may search (default 2)\n"
           "  --no-same-obj        keep duplicate objects\n"
           "  --no-small-obj       keep small objects\n"
           "  --small-obj MM       size below which an object is small (default 0.1)\n"
           "  --no-adjust-start    keep the start points of closed objects\n"
           "  --no-line            do not look for lines lying on other lines\n"
           "  --line MM            distance of lines taken as lying on each other (0.2)\n"
           "  --no-curve           do not look for curves lying along other curves\n"
           "  --curve MM           distance of curves taken as lying along each other (1.0)\n"
           "  --no-near            do not look for objects near each other\n"
           "  --near MM            distance of objects taken as near (5.0)\n"
           "  --include-fill       keep filled objects as cut objects\n"
           "  --rotate DEG         turn the page by 90, 180 or 270 degrees clockwise\n"
           "  --flip h|v|hv        mirror the page left to right, top to bottom or both\n"
           "                       (mirroring comes before turning)\n"
           "  --print-source       also print the page's content stream and scripts\n"
           "  --help               show this text\n"
           "\n"
           "Saving:\n"
           "  --format ENTRY       entry of the window's output format list, by number\n"
           "                       or name: 0 pdf, 1 gpgl, 2 dmpl, 3 plt-pen, 4 plt-merged,\n"
           "                       5 tsf, 6 dst, 7 gpgl-2032, 8 mpf; \"all\" saves every\n"
           "                       format (the option can be given more than once)\n"
           "  --out PATH           file to write (one format only); without it the file\n"
           "                       is named as the window names it, next to FILE\n"
           "  --out-dir DIR        folder for the files, named as the window names them\n"
           "                       (created when missing). plt-pen and plt-merged share\n"
           "                       a name: saved in one run, the second gets its format\n"
           "                       name added (card_plot_plt-merged.plt)\n"
           "  --curve-res MM       curve resolution of dmpl, plt-pen, plt-merged and tsf\n"
           "                       (default 0.01)\n"
           "  --stitch MM          stitch length of dst (default 2.50)\n"
           "\n"
           "Overlay:\n"
           "  --overlay PLOTFILE   read a GPGL, DMPL, PLT or TSF file over the page (after\n"
           "                       saving) and print its object count and extent\n"
           "  --overlay-preset N   plot-scale entry used to read it: 0 none, 1 GPGL,\n"
           "                       2 DMPL, 3 PLT LC340DR, 4 PLT Tarvex-F (default), 5 TSF\n"
           "\n" +
           Cutter_Cli_Usage() +
           "\n"
           "Batch and hot folder:\n"
           "  FILE...              several files are converted in parallel, one per worker\n"
           "                       process; each file's messages are printed together,\n"
           "                       under \"==> FILE <==\", then one summary line. Files\n"
           "                       whose results would get one name are refused\n"
           "  --jobs N             workers at a time (default: one per processor)\n"
           "  --watch IN           convert every file whose name ends in .pdf or .ai\n"
           "                       (any case) dropped into IN until SIGINT or SIGTERM,\n"
           "                       which end the run after the files in hand; needs\n"
           "                       --out-dir and --format. A file is read once it has\n"
           "                       stopped growing and ends with its end-of-file marker,\n"
           "                       claimed by a rename into IN/.vantrel-claims (so several\n"
           "                       watchers never convert a file twice) and then moved to\n"
           "                       the done or the failed folder; a failed file gets\n"
           "                       FILE.log with its messages. A file whose outputs'\n"
           "                       names are taken is converted as NAME-2 (NAME-3, ...)\n"
           "  --done DIR           folder of the converted files (default IN/done)\n"
           "  --failed DIR         folder of the failed files (default IN/failed)\n"
           "  --settle SEC         time a file must stay unchanged before it is read\n"
           "                       (default 2)\n"
           "  --claim-timeout SEC  age after which the claim of a watcher that died is\n"
           "                       taken back (default 600, at least 10; live claims are\n"
           "                       refreshed every 2 s)\n"
           "  --incomplete-timeout SEC\n"
           "                       time an incomplete document (no end-of-file marker, a\n"
           "                       damaged cross-reference, page content cut off) is left\n"
           "                       in IN to change before it is failed (default 300)\n"
           "  --file-timeout SEC   time one file of a batch or hot folder may take before\n"
           "                       it is stopped and failed (default 1800, 0: no limit)\n"
           "  --whole-only         save and send nothing unless the document and the page\n"
           "                       were read whole (exit status 3 otherwise); the hot\n"
           "                       folder's workers run with it\n"
           "  --quiet              no progress line on the terminal\n"
           "  --verbose            also print the writers' diagnostics (the stitch\n"
           "                       plan of dst: one line per stitch run)\n"
           "\n"
           "Report:\n"
           "  --report json        one JSON document on standard output for the whole\n"
           "                       call (the messages then go to standard error)\n"
           "  --report-file PATH   the same document written into PATH\n"
           "\n"
           "Options also take the form --name=VALUE. Errors are reported on one line\n"
           "on standard error; warnings met while reading the document (a damaged\n"
           "content stream, a missing font, a repaired file) once each as\n"
           "\"warning: ...\" lines there.\n"
           "\n"
           "Exit status (of several files: 0 when every file gave 0, else 1):\n"
           "  0  the page was read and every file asked for was written\n"
           "  1  a file could not be read or written (one that cannot be written is\n"
           "     left as it was), there is no such page, or --send could not deliver\n"
           "     the whole job (stopped, timed out or no such device)\n"
           "  2  a bad command line\n"
           "  3  the page content could not be read in full: the report and the files\n"
           "     hold only what could be read\n"
           "  4  the files were saved, but the cut layers of a format held nothing to\n"
           "     cut (no such layer on the page, or only fills on it); a warning on\n"
           "     standard error names the layers. Such a file holds only the format's\n"
           "     fixed lines; a dst file is then not written at all (\"- Plotter Not\n"
           "     Saved\")\n";
}
