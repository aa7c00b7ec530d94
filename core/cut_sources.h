// Where a cut list comes from: a layer of the page (the name as given), or
// a spot colour ("spot:NAME": the paths painted in that colorant, on any
// layer). Customers' files mostly mark their cut lines with a spot colour
// of an agreed name; the table of those names by kind of cut is a setting.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum TCut_Kind { ckHalf_Cut, ckFull_Cut, ckPerforation, ckCrease };

inline constexpr std::string_view Spot_Prefix = "spot:";

inline bool Is_Spot_Source(std::string_view source) { return source.substr(0, Spot_Prefix.size()) == Spot_Prefix; }
inline std::string Spot_Of(std::string_view source) { return std::string(source.substr(Spot_Prefix.size())); }
inline std::string Spot_Source(std::string_view colorant) { return std::string(Spot_Prefix) + std::string(colorant); }

// A colorant name as compared: case, spaces, hyphens and underscores do not
// count ("Cut Contour", "cut_contour" and "CutContour" are one colour). The
// name is the decoded one (a file's "Cut#20Contour" is "Cut Contour").
std::string Colorant_Key(std::string_view name);

// A spot colour as a file defines it: its name as spelled there, and the
// colour that stands for it on a press without that ink (the alternate
// colour at tint 1, in Gray, RGB or CMYK).
struct TSpot_Ink {
    std::string Name;  // empty: not a spot colour
    int Components = 4;  // 1 Gray, 3 RGB, 4 CMYK
    std::array<float, 4> Alternate{0, 1, 0, 0};  // 0..1 each

    bool operator==(const TSpot_Ink&) const = default;
};

// The spot colour names each kind of cut is known by, most common first.
struct TSpot_Names {
    std::vector<std::string> Half_Cut{"CutContour", "KissCut", "Cut"};
    std::vector<std::string> Full_Cut{"Thru-cut", "ThroughCut", "DieCut", "Die", "Dieline"};
    std::vector<std::string> Perforation{"PerfCutContour", "Perf", "Perforation"};
    std::vector<std::string> Crease{"Crease", "Score"};

    const std::vector<std::string>& Of(TCut_Kind kind) const;
    std::vector<std::string>& Of(TCut_Kind kind);
};

// The colorant of the page (as the page spells it) that the names of the
// table stand for, the table's order deciding; none when the page has none
// of them. A colorant another list reads already (taken, a source as
// "spot:NAME"; anything else takes nothing) is passed over: its paths
// would be cut twice.
std::optional<std::string> Pick_Spot(const std::vector<std::string>& page_colorants,
                                     const std::vector<std::string>& names, std::string_view taken = {});
