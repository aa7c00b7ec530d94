// SPDX-License-Identifier: AGPL-3.0-or-later
// The command line's overlay: a plot file over the page, its summary.
#include "output/plot_overlay_cli.h"
#include "output/plot_read.h"
#include "plot_read_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

TEST(PlotOverlayCli, PrintsCountAndBoxInMillimetres)
{
    char dir[] = "/tmp/vantrel-ovl-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/cut_plot.plt";
    // Merged-run PLT at 1016 dpi: 1016 units are one inch (25.4 mm).
    std::ofstream(file) << "IN;PA;SP1;SP1\n;\nPU1016,-1016;\nPD2032,-1016,2032,-2032;\nPG\n";
    TPlot_Core c;
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(Cli_Overlay(c.Core, file, Overlay_Scale_Default, out, error)) << error;
    EXPECT_EQ(out.str(), "\nOverlay : " + file +
                             " (PLT : Tarvex / Tarvex-F (0.025mm/1016dpi))\n"
                             "  Objects : 1\n"
                             "  Box     : 25.40, 25.40 - 50.80, 50.80 mm\n");
    EXPECT_TRUE(c.Core.Renders.Has(roPlotting));
    EXPECT_TRUE(c.Said("  Total Time : "));

    // Text no reader recognises leaves an earlier overlay in place: a fresh core.
    std::ofstream(file) << "nothing to see\n";
    TPlot_Core fresh;
    EXPECT_FALSE(Cli_Overlay(fresh.Core, file, 4, out, error));
    EXPECT_NE(error.find("nothing read"), std::string::npos);
    std::remove(file.c_str());
    rmdir(dir);

    EXPECT_FALSE(Cli_Overlay(c.Core, file, 4, out, error));
    EXPECT_NE(error.find("not found"), std::string::npos);
}
