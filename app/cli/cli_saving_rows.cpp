// SPDX-License-Identifier: AGPL-3.0-or-later
// The options of saving, as the window's save button does, and of reading
// a plot file over the page.
#include "app/cli/cli_option_rows.h"
#include "app/cli/cli_option_values.h"

#include "output/out_format.h"
#include "output/plot_read.h"

#include <algorithm>

namespace {

void Add_Format(TCli_Options& o, int entry)
{
    if (std::find(o.Formats.begin(), o.Formats.end(), entry) == o.Formats.end())
        o.Formats.push_back(entry);
    std::sort(o.Formats.begin(), o.Formats.end());
}

// An entry of the output format list by number, by short name, or "all".
bool Read_Format(const std::string& text, TCli_Options& o)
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
    if (entry < 0 && !Read_Whole(text, 0, count - 1, entry))
        return false;
    Add_Format(o, entry);
    return true;
}

}  // namespace

std::vector<TCli_Option_Row> Cli_Saving_Rows()
{
    using O = TCli_Options;
    using S = const std::string;
    return {
        Cli_Value(csSave, "--format", "ENTRY",
                  "an entry 0 to 8, pdf, gpgl, dmpl, plt-pen, plt-merged, tsf, dst, gpgl-2032, mpf or all",
                  "entry of the window's output format list, by number\n"
                  "or name: 0 pdf, 1 gpgl, 2 dmpl, 3 plt-pen, 4 plt-merged,\n"
                  "5 tsf, 6 dst, 7 gpgl-2032, 8 mpf; \"all\" saves every\n"
                  "format (the option can be given more than once)",
                  [](O& o, S& v) { return Read_Format(v, o); }),
        Cli_Value(csSave, "--out", "PATH", "a file name",
                  "file to write (one format only); without it the file\n"
                  "is named as the window names it, next to FILE",
                  [](O& o, S& v) { return Take_Name(o.Out, v); }),
        Cli_Value(csSave, "--out-dir", "DIR", "a folder name",
                  "folder for the files, named as the window names them\n"
                  "(created when missing). plt-pen and plt-merged share\n"
                  "a name: saved in one run, the second gets its format\n"
                  "name added (card_plot_plt-merged.plt)",
                  [](O& o, S& v) { return Take_Name(o.Out_Dir, v); }),
        Cli_Value(csSave, "--curve-res", "MM", "a length in mm above 0",
                  "curve resolution of dmpl, plt-pen, plt-merged and tsf\n"
                  "(default 0.01)",
                  [](O& o, S& v) { return Read_Above_Zero(v, o.Curve_Res_Mm); }),
        Cli_Value(csSave, "--stitch", "MM", "a length in mm above 0", "stitch length of dst (default 2.50)",
                  [](O& o, S& v) { return Read_Above_Zero(v, o.Stitch_Mm); }),
        Cli_Value(csOverlay, "--overlay", "PLOTFILE", "a plot file name",
                  "read a GPGL, DMPL, PLT or TSF file over the page (after\n"
                  "saving) and print its object count and extent",
                  [](O& o, S& v) { return Take_Name(o.Overlay, v); }),
        Cli_Value(csOverlay, "--overlay-preset", "N", "an entry 0 to 5",
                  "plot-scale entry used to read it: 0 none, 1 GPGL,\n"
                  "2 DMPL, 3 PLT LC340DR, 4 PLT Tarvex-F (default), 5 TSF",
                  [](O& o, S& v) { return Read_Whole(v, 0, Plot_Scale_Count - 1, o.Overlay_Preset); }),
    };
}
