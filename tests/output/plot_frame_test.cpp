// SPDX-License-Identifier: AGPL-3.0-or-later
// The plot frame a save takes from the core: the request's one curve
// parameter lands in the field it is to the format, and the rest of the
// frame is the page's and the settings'.
#include "out_fixture.h"
#include "output/save_plot.h"

#include <gtest/gtest.h>

namespace {

struct TCurve_Case {
    TOut_Format Format;
    float Curve_Res_Mm;
    double Fidelity;
    float Stitch_Mm;
};

TEST(Plot_Frame, CurveParameterGoesToItsNamedField)
{
    TPDF_PathCore core;
    const float param = 0.05f;
    const TCurve_Case cases[] = {
        {ofDMPL, param, 0, 0},  {ofPLT, param, 0, 0},   {ofPLT_Tarvex, 0, Tarvex_Fidelity(param), 0},
        {ofDST, 0, 0, param},   {ofGPGL, 0, 0, 0},      {ofPLT_Pen, 0, 0, 0},
        {ofTSF, 0, 0, 0},       {ofPDF, 0, 0, 0},       {ofMPF, 0, 0, 0},
    };
    for (const TCurve_Case& c : cases) {
        const TPlot_Frame f = Plot_Frame_Of(core, {c.Format, "x", 0, param, pu1016});
        EXPECT_EQ(f.Curve_Res_Mm, c.Curve_Res_Mm) << int(c.Format);
        EXPECT_EQ(f.Fidelity, c.Fidelity) << int(c.Format);
        EXPECT_EQ(f.Stitch_Mm, c.Stitch_Mm) << int(c.Format);
    }
}

TEST(Plot_Frame, TakesThePageAndTheSettings)
{
    TPDF_PathCore core;
    core.Reg.Origin = {10, 20};
    core.Page_Size = {400, 500};
    core.Save_Num_Format = nfFloat;
    core.Layer_HalfCut = "Kiss";
    core.Layer_FlexCut = "Flex";
    core.Cutter.Overcut_Mm = 1;
    const TPlot_Frame f = Plot_Frame_Of(core, {ofGPGL, "x", 0, 0, pu254});
    EXPECT_EQ(f.Reg.Origin, (TfPt{10, 20}));
    EXPECT_EQ(f.Page_Size, (TfPt{400, 500}));
    EXPECT_EQ(f.Num_Format, nfFloat);
    EXPECT_EQ(f.Unit, pu254);
    EXPECT_EQ(f.Layer_HalfCut, "Kiss");
    EXPECT_EQ(f.Layer_FlexCut, "Flex");
    EXPECT_EQ(f.Cutter.Overcut_Mm, 1);
    // The document's page, not the page size the core was told.
    EXPECT_EQ(f.Doc_Size, Doc_Page_Size(core));
}

}  // namespace
