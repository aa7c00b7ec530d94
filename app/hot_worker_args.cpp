// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/hot_worker_args.h"

#include "app/cli/cli_options.h"
#include "output/out_format.h"

#include <cstdio>

namespace {

// Numbers as the command line reads them: "." and enough digits that the
// float read back is the one written.
std::string Num(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

std::string Colour(TColor c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF),
                  unsigned((c >> 16) & 0xFF));
    return buf;
}

// The cut modes only where they differ from the defaults, as the cutter's.
void Add_Mode_Args(const TCut_Modes& m, std::vector<std::string>& a)
{
    const TCut_Modes d;
    if (m.Half.Mode != d.Half.Mode)
        a.insert(a.end(), {"--half-mode", Mode_Kind_Name(m.Half.Mode)});
    if (m.Full.Mode != d.Full.Mode)
        a.insert(a.end(), {"--full-mode", Mode_Kind_Name(m.Full.Mode)});
    if (m.Full.Passes != d.Full.Passes)
        a.insert(a.end(), {"--passes", std::to_string(m.Full.Passes)});
    if (m.Full.Speed > 0)
        a.insert(a.end(), {"--speed", std::to_string(m.Full.Speed)});
    if (m.Full.Force > 0)
        a.insert(a.end(), {"--force", std::to_string(m.Full.Force)});
    if (m.Perf_Cut_Mm != d.Perf_Cut_Mm || m.Perf_Tie_Mm != d.Perf_Tie_Mm)
        a.insert(a.end(), {"--perforation", Num(m.Perf_Cut_Mm) + "," + Num(m.Perf_Tie_Mm)});
    if (m.Cut_Tool != d.Cut_Tool)
        a.insert(a.end(), {"--knife-tool", std::to_string(m.Cut_Tool)});
    if (m.Crease_Tool != d.Crease_Tool)
        a.insert(a.end(), {"--crease-tool", std::to_string(m.Crease_Tool)});
    if (m.Draw_Pen != d.Draw_Pen)
        a.insert(a.end(), {"--draw-pen", std::to_string(m.Draw_Pen)});
}

// The spot colour names of a kind only where Setup changed them.
void Add_Spot_Args(const TSpot_Names& names, std::vector<std::string>& a)
{
    const TSpot_Names d;
    const std::pair<TCut_Kind, const char*> kinds[] = {
        {ckHalf_Cut, "half"}, {ckFull_Cut, "full"}, {ckPerforation, "perforation"}, {ckCrease, "crease"}};
    for (const auto& [kind, key] : kinds) {
        if (names.Of(kind) == d.Of(kind))
            continue;
        std::string list;
        for (const std::string& n : names.Of(kind))
            list += (list.empty() ? "" : ",") + n;
        a.insert(a.end(), {"--spot-names", std::string(key) + "=" + list});
    }
}

}  // namespace

std::vector<std::string> Hot_Worker_Args(const THot_Job_Settings& s, const std::string& out_dir)
{
    std::vector<std::string> a{"--quiet"};
    for (const auto& r : Route_Styles)
        if (r.Style == s.Route)
            a.insert(a.end(), {"--route", r.Name});
    const std::pair<bool, const char*> passes[] = {{s.Same_Obj, "--no-same-obj"}, {s.Small_Obj, "--no-small-obj"},
                                                   {s.Adjust_Start, "--no-adjust-start"}, {s.Line, "--no-line"},
                                                   {s.Curve, "--no-curve"}, {s.Near, "--no-near"}};
    for (const auto& [on, off] : passes)
        if (!on)
            a.push_back(off);
    a.insert(a.end(), {"--small-obj", Num(s.Small_Obj_Mm), "--line", Num(s.Line_Mm), "--curve", Num(s.Curve_Mm),
                       "--near", Num(s.Near_Mm)});
    if (s.Include_Fill)
        a.push_back("--include-fill");
    a.insert(a.end(), {"--format", std::to_string(s.Format), "--out-dir", out_dir});
    if (s.Format >= 0 && s.Format < int(Out_Presets.size())) {
        const TPreset_Param param = Out_Presets[std::size_t(s.Format)].Param;
        if (param == ppCurve_Res)
            a.insert(a.end(), {"--curve-res", Num(s.Param)});
        else if (param == ppStitch_Len)
            a.insert(a.end(), {"--stitch", Num(s.Param)});
    }
    // The cutter's settings only where they differ from none, so that a
    // plain job is written exactly as the command line writes it.
    const TCutter_Options& c = s.Cutter;
    if (c.Overcut_Mm > 0)
        a.insert(a.end(), {"--overcut", Num(c.Overcut_Mm)});
    if (c.Blade_Offset_Mm > 0)
        a.insert(a.end(), {"--blade-offset", Num(c.Blade_Offset_Mm), "--blade-angle", Num(c.Blade_Angle)});
    const auto& pens = Default_Pen_Colors();
    for (std::size_t i = 0; i < pens.size(); ++i)
        if (c.Pen_Color[i] != pens[i])
            a.insert(a.end(), {"--pen", std::to_string(i + 1) + "=" + Colour(c.Pen_Color[i])});
    if (c.Nearest_Pen)
        a.push_back("--nearest-pen");
    Add_Mode_Args(s.Modes, a);
    Add_Spot_Args(s.Spot_Names, a);
    return a;
}
