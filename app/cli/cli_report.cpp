// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_report.h"

#include "app/cli/cli_options.h"

#include "core/file_write.h"
#include "core/path_core.h"
#include "core/units.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"
#include "qr/converter/qr_text.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const char* Route_Name(TRoute_Style style)
{
    for (const TRoute_Name& r : Route_Names)
        if (r.Style == style)
            return r.Name;
    return "tsp";
}

// Figures to a thousandth: the float noise of points turned into mm
// (4.9999895) says nothing a reader or a script could use.
double Round3(double v) { return std::round(v * 1000) / 1000; }

double Mm(float pt) { return Round3(Pt_To_Mm(pt)); }

json Mm_Pair(TfPt p) { return json::array({Mm(p.X), Mm(p.Y)}); }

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
    return {{"overcut_mm", c.Overcut_Mm},
            {"blade_offset_mm", c.Blade_Offset_Mm},
            {"blade_angle_deg", c.Blade_Angle},
            {"pens", pens},
            {"nearest_pen", c.Nearest_Pen},
            {"send", c.Send_Device.empty() ? json(nullptr) : json(c.Send_Device)}};
}

json Settings(const TCli_Options& o)
{
    json half = o.Half_Cut ? json(*o.Half_Cut) : json(nullptr);
    return {{"page", o.Page},
            {"half_cut", half},
            {"full_cut", o.Full_Cut ? json(*o.Full_Cut) : json("FlexCut")},
            {"route", Route_Name(o.Route)},
            {"same_obj", o.Same_Obj},
            {"small_obj", o.Small_Obj},
            {"small_obj_mm", o.Small_Obj_Mm},
            {"adjust_start", o.Adjust_Start},
            {"line", o.Line},
            {"line_mm", o.Line_Mm},
            {"curve", o.Curve},
            {"curve_mm", o.Curve_Mm},
            {"near", o.Near},
            {"near_mm", o.Near_Mm},
            {"include_fill", o.Include_Fill},
            {"rotate", o.Rotate},
            {"flip_h", o.Flip_H},
            {"flip_v", o.Flip_V},
            {"curve_res_mm", o.Curve_Res_Mm},
            {"stitch_mm", o.Stitch_Mm},
            {"cutter", Cutter_Settings(o.Cutter)}};
}

json Page_Entry(TPDF_PathCore& core)
{
    const TPDF_Layers& layers = *core.Doc()->Page()->Layers();
    return {{"size_mm", Mm_Pair(core.Page_Size)},
            {"layers", layers.Names},
            {"half_cut", {{"layer", core.Layer_HalfCut}, {"found", layers.Exists(core.Layer_HalfCut)},
                          {"objects", core.ObjHs_.size()}}},
            {"full_cut", {{"layer", core.Layer_FlexCut}, {"found", layers.Exists(core.Layer_FlexCut)},
                          {"objects", core.ObjFs_.size()}}},
            {"registration", {{"found", !core.Regs_.empty()}, {"objects", core.Regs_.size()},
                              {"origin_mm", Mm_Pair(core.Reg.Origin)}, {"mark_size_mm", Mm_Pair(core.Reg.Mark_Size)},
                              {"extent_mm", Mm_Pair(core.Reg.Extent)}}},
            {"passes", {{"source", Pass(core.Reports.Source)}, {"optimized", Pass(core.Reports.Optimized)},
                        {"routed", Pass(core.Reports.Routed)}}},
            {"qr_text", Read_Page_QR(core)},
            {"incomplete", core.Page_Faults}};
}

json Outputs(const std::vector<TSaved_File>& saved)
{
    json list = json::array();
    for (const TSaved_File& f : saved) {
        std::error_code ec;
        const auto bytes = fs::file_size(f.Path, ec);
        list.push_back({{"path", f.Path}, {"format", f.Format}, {"bytes", ec ? json(nullptr) : json(bytes)}});
    }
    return list;
}

}  // namespace

json Report_Entry(const TCli_Options& opts, TPDF_PathCore* core, const TFile_Outcome& outcome)
{
    return {{"input", opts.File},
            {"exit", outcome.Exit},
            {"converted", outcome.Exit == 0},
            {"settings", Settings(opts)},
            {"page", core ? Page_Entry(*core) : json(nullptr)},
            {"outputs", Outputs(outcome.Saved)},
            {"warnings", outcome.Warnings},
            {"errors", outcome.Errors}};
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
    return {{"program", "vantrel-cli"},
            {"files", files},
            {"summary", {{"files", Files_.size()},
                         {"converted", converted},
                         {"failed", static_cast<int>(Files_.size()) - converted}}}};
}

bool TCli_Report::Write(const TCli_Options& opts, std::ostream& out, std::string& error) const
{
    // Names from documents need not be UTF-8: replaced, never a failure.
    const std::string text = Document().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (!opts.Report_File) {
        out << text << std::flush;
        return true;
    }
    if (TError e = Write_File(*opts.Report_File, text)) {
        error = e.Message;
        return false;
    }
    return true;
}
