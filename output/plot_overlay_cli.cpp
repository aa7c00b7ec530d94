// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/plot_overlay_cli.h"

#include "core/text_format.h"
#include "core/units.h"
#include "output/plot_read.h"

#include <ostream>
#include <sys/stat.h>

bool Cli_Overlay(TPDF_PathCore& core, const std::string& plot_file, int scale, std::ostream& out,
                 std::string& error)
{
    struct stat st {};
    if (stat(plot_file.c_str(), &st) != 0) {
        error = "plot file not found: \"" + plot_file + "\"";
        return false;
    }
    const TPlot_Scale s = Plot_Scale(scale);
    const bool read = Read_Plot_File(core, plot_file, s.Unit, Overlay_Colour_Default, s.Mode);
    core.Renders.Include(roPlotting);

    TfRect box;
    for (const auto& obj : core.Plts_)
        box = Rect_Union(box, obj->Box);
    out << "\nOverlay : " << plot_file << " (" << (*s.Text ? s.Text : "unit 1016 dpi") << ")\n";
    out << "  Objects : " << core.Plts_.size() << "\n";
    out << "  Box     : "
        << Fmt("%.2f, %.2f - %.2f, %.2f mm", Pt_To_Mm(box.Left), Pt_To_Mm(box.Top), Pt_To_Mm(box.Right),
               Pt_To_Mm(box.Bottom))
        << "\n";
    out.flush();
    if (!read) {
        error = "nothing read from plot file \"" + plot_file + "\"";
        return false;
    }
    return true;
}
