// SPDX-License-Identifier: AGPL-3.0-or-later
// The one table of defaults and the states that differ from it on purpose:
// each overlay changes exactly the values it names and nothing else.
#include "core/conv_settings.h"
#include "core/path_core.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names of the fields in which a and b differ.
std::vector<std::string> Differences(const TConv_Settings& a, const TConv_Settings& b)
{
    std::vector<std::string> d;
    auto Note = [&](bool differ, const char* name) {
        if (differ)
            d.push_back(name);
    };
    Note(a.Options != b.Options, "Options");
    Note(a.Renders != b.Renders, "Renders");
    Note(a.Opti_Route_Style != b.Opti_Route_Style, "Opti_Route_Style");
    Note(a.Opti_Route_Level != b.Opti_Route_Level, "Opti_Route_Level");
    Note(a.Opti_Route_Time != b.Opti_Route_Time, "Opti_Route_Time");
    Note(a.Opti_SmallObj != b.Opti_SmallObj, "Opti_SmallObj");
    Note(a.Opti_Line != b.Opti_Line, "Opti_Line");
    Note(a.Opti_Curve != b.Opti_Curve, "Opti_Curve");
    Note(a.Opti_Near != b.Opti_Near, "Opti_Near");
    Note(a.Save_Num_Format != b.Save_Num_Format, "Save_Num_Format");
    Note(a.Cutter.Overcut_Mm != b.Cutter.Overcut_Mm || a.Cutter.Blade_Offset_Mm != b.Cutter.Blade_Offset_Mm ||
             a.Cutter.Pen_Color != b.Cutter.Pen_Color || a.Cutter.Nearest_Pen != b.Cutter.Nearest_Pen,
         "Cutter");
    Note(a.Layer_HalfCut != b.Layer_HalfCut, "Layer_HalfCut");
    Note(a.Layer_FlexCut != b.Layer_FlexCut, "Layer_FlexCut");
    Note(a.Warn_Angle != b.Warn_Angle, "Warn_Angle");
    Note(a.Warn_Angle_Len != b.Warn_Angle_Len, "Warn_Angle_Len");
    Note(a.Warn_Near != b.Warn_Near, "Warn_Near");
    return d;
}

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
