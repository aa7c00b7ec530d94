// SPDX-License-Identifier: AGPL-3.0-or-later
// The options of reading the page: which page, the cut layers, the route
// and the clean-up passes of the window's optimise panel.
#include "app/cli/cli_option_rows.h"
#include "app/cli/cli_option_values.h"

#include "app/common/num_text.h"

#include <algorithm>
#include <limits>

namespace {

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

bool Read_Route(const std::string& text, TRoute_Style& out)
{
    const TRoute_Style_Row* r = Route_Style_Named(text);
    if (r)
        out = r->Style;
    return r != nullptr;
}

// A layer name: any text, even none.
bool Take_Text(std::optional<std::string>& field, const std::string& text)
{
    field = text;
    return true;
}

// "perforation=PerfCutContour,Perf": the names of a kind, most wanted
// first, in place of the table's.
bool Read_Spot_Names(const std::string& text, TSpot_Names& names)
{
    static const std::pair<const char*, TCut_Kind> Kinds[] = {
        {"half", ckHalf_Cut}, {"full", ckFull_Cut}, {"perforation", ckPerforation}, {"crease", ckCrease}};
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string kind = text.substr(0, eq);
    const auto row = std::find_if(std::begin(Kinds), std::end(Kinds), [&](const auto& k) { return kind == k.first; });
    if (row == std::end(Kinds))
        return false;
    // "crease=" leaves the kind without names: it is never chosen by itself.
    std::vector<std::string> list;
    const std::string rest = text.substr(eq + 1);
    for (std::size_t start = 0; !rest.empty() && start <= rest.size();) {
        const auto comma = std::min(rest.find(',', start), rest.size());
        const std::string name = Trim_Text(rest.substr(start, comma - start));
        if (Colorant_Key(name).empty())
            return false;
        list.push_back(name);
        start = comma + 1;
    }
    names.Of(row->second) = std::move(list);
    return true;
}

bool Read_Rotate(const std::string& text, int& out)
{
    if (text != "90" && text != "180" && text != "270")
        return false;
    out = std::stoi(text);
    return true;
}

bool Read_Flip(const std::string& text, TCli_Options& o)
{
    if (text != "h" && text != "v" && text != "hv" && text != "vh")
        return false;
    o.Flip_H = text.find('h') != std::string::npos;
    o.Flip_V = text.find('v') != std::string::npos;
    return true;
}

// A clean-up pass: the flag that turns it off and the distance it works with.
void Add_Pass(std::vector<TCli_Option_Row>& rows, const char* name, const char* off_help, bool TCli_Options::*on,
              const char* mm_help, float TCli_Options::*mm)
{
    rows.push_back(Cli_Flag(csMain, std::string("--no-") + name, off_help, [on](TCli_Options& o) { o.*on = false; }));
    if (mm)
        rows.push_back(Cli_Value(csMain, std::string("--") + name, "MM", "a length in mm", mm_help,
                                 [mm](TCli_Options& o, const std::string& v) { return Read_Mm(v, o.*mm); }));
}

}  // namespace

std::vector<TCli_Option_Row> Cli_Reading_Rows()
{
    using O = TCli_Options;
    using S = const std::string;
    std::vector<TCli_Option_Row> rows{
        Cli_Value(csMain, "--page", "N", "a page number from 1", "page to read (1 = first, the default)",
                  [](O& o, S& v) { return Read_Whole(v, 1, std::numeric_limits<int>::max(), o.Page); }),
        Cli_Value(csMain, "--half-cut", "NAME", "a layer name",
                  "layer of the half-cut paths, or spot:NAME for the\n"
                  "paths in a spot colour (default: the first visible\n"
                  "layer of the page once the marks are read)",
                  [](O& o, S& v) { return Take_Text(o.Half_Cut, v); }),
        Cli_Value(csMain, "--full-cut", "NAME", "a layer name", "layer of the full-cut paths, or spot:NAME\n"
                  "(default FlexCut)",
                  [](O& o, S& v) { return Take_Text(o.Full_Cut, v); }),
        Cli_Value(csMain, "--perf-cut", "NAME", "a layer name",
                  "layer of the perforation paths, or spot:NAME\n"
                  "(default: a spot colour named for perforation)",
                  [](O& o, S& v) { return Take_Text(o.Perf_Cut, v); }),
        Cli_Value(csMain, "--crease-cut", "NAME", "a layer name",
                  "layer of the crease lines, or spot:NAME\n"
                  "(default: a spot colour named for creasing)",
                  [](O& o, S& v) { return Take_Text(o.Crease_Cut, v); }),
        Cli_Value(csMain, "--spot-names", "KIND=NAMES",
                  "half, full, perforation or crease, \"=\" and spot colour names apart by commas",
                  "the spot colour names of a kind of cut, most\n"
                  "wanted first (KIND: half, full, perforation, crease)",
                  [](O& o, S& v) { return Read_Spot_Names(v, o.Spot_Names); }),
        Cli_Value(csMain, "--route", "STYLE", Route_Choices(false), "cutting order: " + Route_Choices(true),
                  [](O& o, S& v) { return Read_Route(v, o.Route); }),
        Cli_Value(csMain, "--route-time", "S", "a number of seconds above 0, at most 3600",
                  "seconds the best route may search (default 2)",
                  [](O& o, S& v) { return Read_Above_Zero(v, o.Route_Time_S) && o.Route_Time_S <= 3600; }),
    };
    Add_Pass(rows, "same-obj", "keep duplicate objects", &O::Same_Obj, nullptr, nullptr);
    Add_Pass(rows, "small-obj", "keep small objects", &O::Small_Obj,
             "size below which an object is small (default 0.1)", &O::Small_Obj_Mm);
    Add_Pass(rows, "adjust-start", "keep the start points of closed objects", &O::Adjust_Start, nullptr, nullptr);
    Add_Pass(rows, "line", "do not look for lines lying on other lines", &O::Line,
             "distance of lines taken as lying on each other (0.2)", &O::Line_Mm);
    Add_Pass(rows, "curve", "do not look for curves lying along other curves", &O::Curve,
             "distance of curves taken as lying along each other (1.0)", &O::Curve_Mm);
    Add_Pass(rows, "near", "do not look for objects near each other", &O::Near, "distance of objects taken as near (5.0)",
             &O::Near_Mm);
    rows.insert(
        rows.end(),
        {
            Cli_Flag(csMain, "--include-fill", "keep filled objects as cut objects", [](O& o) { o.Include_Fill = true; }),
            Cli_Value(csMain, "--rotate", "DEG", "90, 180 or 270",
                      "turn the page by 90, 180 or 270 degrees clockwise",
                      [](O& o, S& v) { return Read_Rotate(v, o.Rotate); }),
            Cli_Value(csMain, "--flip", "h|v|hv", "h, v or hv",
                      "mirror the page left to right, top to bottom or both\n"
                      "(mirroring comes before turning)",
                      [](O& o, S& v) { return Read_Flip(v, o); }),
            Cli_Flag(csMain, "--print-source", "also print the page's content stream and scripts",
                     [](O& o) { o.Print_Source = true; }),
            Cli_Flag(csMain, "--help", "show this text", [](O& o) { o.Help = true; }),
        });
    rows.back().Short = "-h";
    return rows;
}
