// SPDX-License-Identifier: AGPL-3.0-or-later
// The options of the cut lines and marks made for artwork that comes
// without them: the contour, the weeding cuts and the added marks, with
// the settings of each.
#include "app/cli/cli_option_rows.h"
#include "app/cli/cli_option_values.h"

namespace {

// Whatever the settings, making is asked for by its own option only.
bool Take_Mm(const std::string& text, double lo, double hi, float& out) { return Read_Decimal(text, lo, hi, out); }

bool Take_Above(const std::string& text, double lo, double hi, float& out)
{
    float v = 0;
    if (!Read_Decimal(text, lo, hi, v) || v <= lo)
        return false;
    out = v;
    return true;
}

bool Add_Name(std::vector<std::string>& names, const std::string& text)
{
    if (text.empty())
        return false;
    names.push_back(text);
    return true;
}

}  // namespace

std::vector<TCli_Option_Row> Cli_Making_Rows()
{
    using O = TCli_Options;
    using S = const std::string;
    return {
        Cli_Value(csMake, "--contour", "MM", "a length in mm, 0 to 50",
                  "cut the art's contour as the half cut, MM outside it\n"
                  "(0 = on the art's edge), in place of a cut layer",
                  [](O& o, S& v) {
                      o.Made.Contour = true;
                      return Take_Mm(v, 0, 50, o.Made.Contour_Set.Offset_mm);
                  }),
        Cli_Value(csMake, "--art-layer", "NAME", "a layer name",
                  "a layer whose content is art (may be repeated; default:\n"
                  "every layer but the marks, the cut layers and the QR\n"
                  "code)",
                  [](O& o, S& v) { return Add_Name(o.Made.Art_Layers, v); }),
        Cli_Value(csMake, "--not-art", "NAME", "a layer name", "a layer whose content is never art (may be repeated)",
                  [](O& o, S& v) { return Add_Name(o.Made.Art_Skip, v); }),
        Cli_Value(csMake, "--contour-tolerance", "MM", "a length in mm above 0, at most 1",
                  "largest distance of the contour's curves from the\n"
                  "exact outline (default 0.05)",
                  [](O& o, S& v) { return Take_Above(v, 0, 1, o.Made.Contour_Set.Tolerance_mm); }),
        Cli_Value(csMake, "--contour-dpi", "DPI", "a resolution from 50 to 1200 dpi",
                  "resolution at which images are read (default 300)",
                  [](O& o, S& v) { return Take_Mm(v, 50, 1200, o.Made.Contour_Set.Mask_Dpi); }),
        Cli_Value(csMake, "--contour-white", "LEVEL", "a level above 0, at most 1",
                  "an opaque image's pixels this light or lighter (1 =\n"
                  "white) are paper, not art (default 0.95)",
                  [](O& o, S& v) { return Take_Above(v, 0, 1, o.Made.Contour_Set.White_Level); }),
        Cli_Value(csMake, "--contour-min-hole", "MM2", "an area in square mm, 0 to 1000000",
                  "a hole in the art is cut only when larger (default 100)",
                  [](O& o, S& v) { return Take_Mm(v, 0, 1e6, o.Made.Contour_Set.Min_Hole_mm2); }),
        Cli_Value(csMake, "--contour-min-size", "MM", "a length in mm, 0 to 1000",
                  "a contour narrower and lower than this is dropped\n"
                  "(default 1)",
                  [](O& o, S& v) { return Take_Mm(v, 0, 1000, o.Made.Contour_Set.Min_Size_mm); }),
        Cli_Value(csMake, "--weed-box", "MM", "a length in mm above 0, at most 100",
                  "cut a box MM around all cut objects, after them",
                  [](O& o, S& v) {
                      o.Made.Weed = true;
                      return Take_Above(v, 0, 100, o.Made.Weed_Set.Margin_mm);
                  }),
        Cli_Flag(csMake, "--weed-lines",
                 "also cut lines from the box through the gaps between\n"
                 "the objects (with the box at 5 mm unless --weed-box)",
                 [](O& o) {
                     o.Made.Weed = true;
                     o.Made.Weed_Set.Lines = true;
                 }),
        Cli_Value(csMake, "--weed-gap", "MM", "a length in mm above 0, at most 1000",
                  "a gap between objects narrower than this gets no\n"
                  "weeding line (default 2)",
                  [](O& o, S& v) { return Take_Above(v, 0, 1000, o.Made.Weed_Set.Min_Gap_mm); }),
        Cli_Flag(csMake, "--add-marks",
                 "a page without registration marks gets four square\n"
                 "marks around its art and cuts; the pdf format writes\n"
                 "them with the art: that is the file to print",
                 [](O& o) { o.Made.Add_Marks = true; }),
        Cli_Value(csMake, "--mark-size", "MM", "a length in mm above 2, at most 50",
                  "side of an added mark (default 5)",
                  [](O& o, S& v) { return Take_Above(v, 2, 50, o.Made.Marks.Size_mm); }),
        Cli_Value(csMake, "--mark-gap", "MM", "a length in mm, 0 to 100",
                  "gap from the art and cuts to the added marks (default 5)",
                  [](O& o, S& v) { return Take_Mm(v, 0, 100, o.Made.Marks.Inset_mm); }),
    };
}
