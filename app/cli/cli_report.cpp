// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_report.h"

#include "app/cli/cli_options.h"
#include "convert/made_cuts.h"
#include "convert/page_loader.h"

#include "core/file_write.h"
#include "core/path_core.h"
#include "core/units.h"
#include "output/cut_sequence.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"
#include "qr/converter/qr_page.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const char* Route_Name(TRoute_Style style)
{
    for (const auto& r : Route_Styles)
        if (r.Style == style)
            return r.Name;
    return "tsp";
}

// Figures to a thousandth: the float noise of points turned into mm
// (4.9999895) says nothing a reader or a script could use.
double Round3(double v) { return std::round(v * 1000) / 1000; }

double Mm(float pt) { return Round3(Pt_To_Mm(pt)); }

json Mm_Pair(TfPt p) { return json::array({Mm(p.X), Mm(p.Y)}); }

// A setting as the user wrote it: the float it is kept in, widened to
// double, would say 0.009999999776482582 for 0.01. The shortest text that
// gives the float back is the number the user gave.
double As_Given(float v)
{
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::strtod(std::string(buf, end).c_str(), nullptr) : double(v);
}

// A path that is not UTF-8 cannot be told in JSON as it is: beside its
// display form (bad bytes as U+FFFD) it gets every byte outside printable
// ASCII, and "%", as %XX, from which the name is recovered exactly.
bool Is_Utf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size())
            return false;
        for (int k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        // Overlong forms and surrogates are not UTF-8 either.
        if ((n == 2 && c < 0xC2) || (n == 3 && c == 0xE0 && static_cast<unsigned char>(s[i + 1]) < 0xA0) ||
            (n == 3 && c == 0xED && static_cast<unsigned char>(s[i + 1]) >= 0xA0) ||
            (n == 4 && (c > 0xF4 || (c == 0xF0 && static_cast<unsigned char>(s[i + 1]) < 0x90) ||
                        (c == 0xF4 && static_cast<unsigned char>(s[i + 1]) >= 0x90))))
            return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Percent_Escaped(const std::string& s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c > 0x20 && c < 0x7F && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Adds key (the path) and, when it is not UTF-8, key + "_escaped".
void Put_Path(json& entry, const char* key, const std::string& path)
{
    entry[key] = path;
    if (!Is_Utf8(path))
        entry[std::string(key) + "_escaped"] = Percent_Escaped(path);
}

// Object counts and lengths of the page as read, after the optimization
// passes, and after the route step.
json Pass(const TReport& r)
{
    return {{"objects", r.Obj_Count},
            {"cut_length_mm", Round3(r.Obj_Len)},
            {"travel_mm", Round3(r.Move_Len)},
            {"total_length_mm", Round3(r.Total_Len)},
            {"efficiency", Round3(r.Efficiency)},
            {"estimated_time_s", Round3(r.Print_Time)}};
}

json Cutter_Settings(const TCutter_Options& c)
{
    json pens = json::array();
    for (TColor p : c.Pen_Color)
        pens.push_back(Color_To_Hex(p));
    return {{"overcut_mm", As_Given(c.Overcut_Mm)},
            {"blade_offset_mm", As_Given(c.Blade_Offset_Mm)},
            {"blade_angle_deg", As_Given(c.Blade_Angle)},
            {"pens", pens},
            {"nearest_pen", c.Nearest_Pen},
            {"send", c.Send_Device.empty() ? json(nullptr) : json(c.Send_Device)}};
}

json Mode_Settings(const TCut_Mode& m)
{
    return {{"mode", Mode_Kind_Name(m.Mode)},
            {"passes", m.Passes},
            {"speed", m.Speed > 0 ? json(m.Speed) : json(nullptr)},
            {"force", m.Force > 0 ? json(m.Force) : json(nullptr)}};
}

// Only when they differ from the defaults: a report of default settings
// stays as it was.
void Put_Cut_Modes(json& settings, const TCut_Modes& m)
{
    if (m == TCut_Modes{})
        return;
    settings["cut_modes"] = {{"half_cut", Mode_Settings(m.Half)},
                             {"full_cut", Mode_Settings(m.Full)},
                             {"perforation_mm", {As_Given(m.Perf_Cut_Mm), As_Given(m.Perf_Tie_Mm)}},
                             {"knife_tool", m.Cut_Tool},
                             {"crease_tool", m.Crease_Tool},
                             {"draw_pen", m.Draw_Pen}};
}

json Spot_Names(const TSpot_Names& names)
{
    return {{"half", names.Half_Cut}, {"full", names.Full_Cut}, {"perforation", names.Perforation},
            {"crease", names.Crease}};
}

json Settings(const TCli_Options& o)
{
    json half = o.Half_Cut ? json(*o.Half_Cut) : json(nullptr);
    json s = {{"page", o.Page},
            {"half_cut", half},
            {"full_cut", o.Full_Cut ? json(*o.Full_Cut) : json("FlexCut")},
            {"perf_cut", o.Perf_Cut ? json(*o.Perf_Cut) : json(nullptr)},
            {"crease_cut", o.Crease_Cut ? json(*o.Crease_Cut) : json(nullptr)},
            {"spot_names", Spot_Names(o.Spot_Names)},
            {"route", Route_Name(o.Route)},
            {"same_obj", o.Same_Obj},
            {"small_obj", o.Small_Obj},
            {"small_obj_mm", As_Given(o.Small_Obj_Mm)},
            {"adjust_start", o.Adjust_Start},
            {"line", o.Line},
            {"line_mm", As_Given(o.Line_Mm)},
            {"curve", o.Curve},
            {"curve_mm", As_Given(o.Curve_Mm)},
            {"near", o.Near},
            {"near_mm", As_Given(o.Near_Mm)},
            {"include_fill", o.Include_Fill},
            {"rotate", o.Rotate},
            {"flip_h", o.Flip_H},
            {"flip_v", o.Flip_V},
            {"curve_res_mm", As_Given(o.Curve_Res_Mm)},
            {"stitch_mm", As_Given(o.Stitch_Mm)},
            {"cutter", Cutter_Settings(o.Cutter)}};
    Put_Cut_Modes(s, o.Modes);
    return s;
}

json Passes(const TReports& r)
{
    return {{"source", Pass(r.Source)}, {"optimized", Pass(r.Optimized)}, {"routed", Pass(r.Routed)}};
}

// Where a list was read from: a layer or a spot colour.
json Source(const std::string& source)
{
    if (Is_Spot_Source(source))
        return {{"kind", "spot"}, {"name", Spot_Of(source)}};
    return {{"kind", "layer"}, {"name", source}};
}

// "layer" keeps the source as given (a layer name or "spot:NAME") for
// readers that know only layers. A list cut in a mode of its own gets what
// the mode makes of it: the length the tool is down, the travel and the
// time, passes and perforation counted.
json Cut_List(TPDF_PathCore& core, const std::string& source, const TObj_List& list, const TReports& figures,
              const TCut_Mode& mode = {})
{
    json entry = {{"layer", source},
                  {"source", Source(source)},
                  {"found", !list.empty() || Source_On_Page(core, source)},
                  {"objects", list.size()},
                  {"passes", Passes(figures)}};
    if (!mode.Is_Plain()) {
        const TMode_Figures f =
            Mode_Figures(list, mode, Perforation_Of(core.Cut_Modes, core.Warn_Angle), core.Reg.Origin);
        json m = Mode_Settings(mode);
        m["knife_down_mm"] = Round3(f.Knife_Mm);
        m["travel_mm"] = Round3(f.Travel_Mm);
        m["estimated_time_s"] = Round3(f.Time_S);
        entry["cut_mode"] = m;
    }
    return entry;
}

// The perforation and crease lists, null on pages that have none.
json Extra_List(TPDF_PathCore& core, const std::string& source, const TObj_List& list, const TReports& figures,
                const TCut_Mode& mode)
{
    return source.empty() ? json(nullptr) : Cut_List(core, source, list, figures, mode);
}

// The page's QR text, null when the page holds no readable code (or it
// could not be read: then a warning says why, as for a text cut short).
json Qr_Text(TPDF_PathCore& core, std::vector<std::string>& warnings)
{
    std::string message;
    const std::string text = Read_Page_QR(core.Doc() ? core.Doc()->FileName : std::string(), &message);
    if (!message.empty())
        warnings.push_back(message);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return nullptr;
    return text;
}

json Page_Entry(TPDF_PathCore& core, THalf_Cut_Rule rule, std::vector<std::string>& warnings)
{
    const TPDF_Layers& layers = *core.Doc()->Page()->Layers();
    json half = Cut_List(core, core.Layer_HalfCut, core.ObjHs_, core.Half_Reports, core.Cut_Modes.Half);
    half["automatic"] = rule != hrNone;
    const TMade_Result& made = core.Made_Result;
    if (core.Made.Contour) {
        const std::string text = Contour_Source_Text(core.Made);
        half["layer"] = text;
        half["source"] = {{"kind", "contour"}, {"name", text}};
        half["found"] = !core.ObjHs_.empty();
        half["contour"] = {{"offset_mm", As_Given(core.Made.Contour_Set.Offset_mm)},
                           {"outlines", made.Outlines},
                           {"holes", made.Holes},
                           {"small_dropped", made.Small_Dropped},
                           {"holes_left", made.Holes_Left}};
    }
    if (made.Weed_Box)
        half["weeding"] = {{"margin_mm", As_Given(core.Made.Weed_Set.Margin_mm)}, {"lines", made.Weed_Lines}};
    json page = {{"size_mm", Mm_Pair(core.Page_Size)},
                 {"layers", layers.Names},
                 {"half_cut", half},
                 {"full_cut", Cut_List(core, core.Layer_FlexCut, core.ObjFs_, core.Full_Reports, core.Cut_Modes.Full)},
                 {"perforation", Extra_List(core, core.Perf_Source, core.ObjPs_, core.Perf_Reports, core.Cut_Modes.Perf)},
                 {"crease", Extra_List(core, core.Crease_Source, core.ObjCs_, core.Crease_Reports, core.Cut_Modes.Crease)},
                 {"registration", {{"found", !core.Regs_.empty()}, {"objects", core.Regs_.size()},
                                   {"origin_mm", Mm_Pair(core.Reg.Origin)}, {"mark_size_mm", Mm_Pair(core.Reg.Mark_Size)},
                                   {"extent_mm", Mm_Pair(core.Reg.Extent)}}},
                 // The half cut's figures under their older name.
                 {"passes", Passes(core.Half_Reports)},
                 {"qr_text", Qr_Text(core, warnings)},
                 {"incomplete", core.Page_Faults}};
    // Only when made: a report of a page as it comes stays as it was.
    if (made.Marks_Added)
        page["registration"]["added"] = true;
    return page;
}

json Outputs(const std::vector<TSaved_File>& saved)
{
    json list = json::array();
    for (const TSaved_File& f : saved) {
        std::error_code ec;
        const auto bytes = fs::file_size(f.Path, ec);
        json entry = {{"format", f.Format}, {"bytes", ec ? json(nullptr) : json(bytes)}};
        Put_Path(entry, "path", f.Path);
        list.push_back(entry);
    }
    return list;
}

}  // namespace

json Report_Entry(const TCli_Options& opts, TPDF_PathCore* core, const TFile_Outcome& outcome)
{
    std::vector<std::string> warnings = outcome.Warnings;
    const json page = core ? Page_Entry(*core, outcome.Half_Cut_Rule, warnings) : json(nullptr);
    json entry = {{"exit", outcome.Exit},
                  {"converted", outcome.Exit == 0},
                  {"settings", Settings(opts)},
                  {"page", page},
                  {"outputs", Outputs(outcome.Saved)},
                  {"warnings", warnings},
                  {"errors", outcome.Errors}};
    Put_Path(entry, "input", opts.File);
    return entry;
}
void TCli_Report::Add_Worker(int order, const std::string& path, const std::string& file, int exit, const std::string& output)
{
    std::ifstream in(path);
    const json doc = json::parse(in, nullptr, false);
    if (!doc.is_discarded() && doc.contains("files") && doc["files"].is_array() && !doc["files"].empty()) {
        for (const json& entry : doc["files"])
            Add(entry, order);
        return;
    }
    Add({{"input", file},
         {"exit", exit},
         {"converted", false},
         {"settings", nullptr},
         {"page", nullptr},
         {"outputs", json::array()},
         {"warnings", json::array()},
         {"errors", json::array({output.empty() ? "the conversion ended without a report" : output})}},
        order);
}

json TCli_Report::Document() const
{
    int converted = 0;
    json files = json::array();
    for (const auto& [order, f] : Files_) {
        converted += f.value("converted", false) ? 1 : 0;
        files.push_back(f);
    }
    const int not_started = static_cast<int>(Not_Started_.size());
    json names = json::array();
    for (const std::string& file : Not_Started_) {
        json entry;
        Put_Path(entry, "input", file);
        names.push_back(entry);
    }
    return {{"program", "vantrel-cli"},
            {"files", files},
            {"not_started", names},
            {"summary", {{"files", static_cast<int>(Files_.size()) + not_started},
                         {"converted", converted},
                         {"failed", static_cast<int>(Files_.size()) - converted},
                         {"not_started", not_started}}}};
}

TError TCli_Report::Write(const TCli_Options& opts, std::ostream& out) const
{
    // Names from documents need not be UTF-8: replaced, never a failure.
    const std::string text = Document().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (!opts.Report_File) {
        out << text << std::flush;
        return {};
    }
    return Write_File(*opts.Report_File, text);
}
