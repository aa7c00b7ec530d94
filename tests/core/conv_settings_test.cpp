// SPDX-License-Identifier: AGPL-3.0-or-later
// The one table of defaults and the states that differ from it on purpose:
// each overlay changes exactly the values it names and nothing else.
#include "core/conv_settings.h"
#include "core/path_core.h"
#include "support/conv_settings_diff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(Conv_Settings, DefaultsAreTheWindowFieldsAtStartUp)
{
    const TConv_Settings d;
    const TCoreOptions passes{coOpti_Route, coOpti_SameObj, coOpti_SmallObj, coOpti_AdjStartPt, coOpti_Line,
                              coOpti_Curve, coOpti_Angle,   coOpti_Near,     coRender_Show_iObj};
    EXPECT_EQ(d.Options, passes);
    EXPECT_EQ(d.Opti_Route_Style, rsRoute_TSPOpt);
    EXPECT_FLOAT_EQ(d.Opti_SmallObj, 0.1f);
    EXPECT_FLOAT_EQ(d.Warn_Angle, 35);
    EXPECT_FALSE(d.Cutter.Changes_Paths());
}

TEST(Conv_Settings, WindowStartUpDiffersInItsThreeValues)
{
    const TConv_Settings w = Window_Startup_Settings();
    EXPECT_THAT(Differences(w, TConv_Settings{}), ::testing::ElementsAre("Opti_Route_Style", "Opti_SmallObj",
                                                                         "Warn_Angle"));
    EXPECT_EQ(w.Opti_Route_Style, rsRoute_TSP);
    EXPECT_FLOAT_EQ(w.Opti_SmallObj, 2);
    EXPECT_FLOAT_EQ(w.Warn_Angle, 160);
}

TEST(Conv_Settings, NewCoreHasTheCreationOverlay)
{
    const TConv_Settings c = Core_Creation_Settings();
    EXPECT_THAT(Differences(c, TConv_Settings{}), ::testing::ElementsAre("Options", "Opti_Route_Style"));
    EXPECT_TRUE(c.Options.Has(coOpti_CutSort));
    EXPECT_FALSE(c.Options.Has(coOpti_Near));
    TPDF_PathCore core;
    EXPECT_THAT(Differences(core.Settings(), c), ::testing::IsEmpty());
}

}  // namespace
