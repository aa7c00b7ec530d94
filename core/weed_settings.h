// How the weeding aids around the cut objects are made.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

struct TWeed_Settings {
    float Margin_mm = 5;   // from the objects' extent to the box
    bool Lines = false;    // lines through the gaps as well as the box
    float Min_Gap_mm = 2;  // a narrower gap gets no line
};
