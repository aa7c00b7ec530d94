// The route styles and the one table that names them: the command line's
// name, the entry text of the window's route list and the label of the
// routed summary line. Every place that shows or reads a style goes
// through this table, so a new style is one row here plus its router.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// rsRoute_Best comes after the first four so that their values (and the
// window's list indexes) stay as they are.
enum TRoute_Style : std::uint8_t { rsRoute_None, rsRoute_TSP, rsRoute_TSPOpt, rsRoute_YMin, rsRoute_Best };

struct TRoute_Style_Row {
    TRoute_Style Style;
    const char* Name;          // on the command line and in the JSON report
    const char* List_Text;     // entry of the window's route list
    const char* Report_Label;  // start of the pipeline's routed summary line
};

// In enum order: a row's index is its entry's index in the window's list.
inline constexpr std::array<TRoute_Style_Row, 5> Route_Styles{{
    {rsRoute_None, "none", "Route None", "  None : "},
    {rsRoute_TSP, "tsp", "Route TSP", "  TSP  : "},
    {rsRoute_TSPOpt, "tspopt", "Route TSPOpt", "  TSPOpt : "},
    {rsRoute_YMin, "ymin", "Route Ymin", "  Ymin : "},
    {rsRoute_Best, "best", "Route Best", "  Best : "},
}};

// The row of a style; the first row for a value outside the enum.
constexpr const TRoute_Style_Row& Route_Style_Row(TRoute_Style style)
{
    for (const auto& r : Route_Styles)
        if (r.Style == style)
            return r;
    return Route_Styles[0];
}

// The row whose command-line name is name exactly; null for any other text.
constexpr const TRoute_Style_Row* Route_Style_Named(std::string_view name)
{
    for (const auto& r : Route_Styles)
        if (name == r.Name)
            return &r;
    return nullptr;
}

// Every row stands at its style's index: the window stores the index.
static_assert([] {
    for (std::size_t i = 0; i < Route_Styles.size(); ++i)
        if (Route_Styles[i].Style != static_cast<TRoute_Style>(i))
            return false;
    return true;
}());
