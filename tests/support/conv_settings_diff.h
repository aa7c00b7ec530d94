// The fields in which two sets of conversion settings differ, by name, so
// that a test can say which values a state changes on purpose.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/conv_settings.h"

#include <string>
#include <vector>

// The names of the fields in which a and b differ.
inline std::vector<std::string> Differences(const TConv_Settings& a, const TConv_Settings& b)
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
