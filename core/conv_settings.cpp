// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/conv_settings.h"

TConv_Settings Window_Startup_Settings()
{
    TConv_Settings s;
    s.Opti_Route_Style = rsRoute_TSP;
    s.Opti_SmallObj = 2;
    s.Warn_Angle = 160;
    return s;
}

TConv_Settings Core_Creation_Settings()
{
    TConv_Settings s;
    s.Options.Exclude(coOpti_Near);
    s.Options.Include(coOpti_CutSort);
    s.Opti_Route_Style = rsRoute_TSP;
    return s;
}
