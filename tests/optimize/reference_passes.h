// SPDX-License-Identifier: AGPL-3.0-or-later
// Plain transcriptions of the optimization passes: every pivot compared
// with every object, entries deleted and moved one by one, pairs registered
// under their text keys. Slow, but
// written as the passes are described, so that the indexed passes can be
// checked against them on random pages. Each returns the report line the
// pass sends with its time written as 0 ("" when it sends none).
#pragma once

#include "core/path_obj.h"

#include <string>
#include <unordered_set>
#include <vector>

std::string Ref_SameObj(TObj_List& list);
std::string Ref_SmallObj(TObj_List& list, float small_mm);
std::string Ref_Line(TObj_List& list, float line_mm);
std::string Ref_Curve(TObj_List& list, float curve_mm);
std::string Ref_Near(TObj_List& list, float near_mm);
std::string Ref_Build_Layer(TObj_List& list);
std::string Ref_Layer(TObj_List& list);

// The pair registry with text keys ("%.4d%.4d").
class TRef_Pair {
public:
    bool Pair_New(int a, int b);

private:
    std::unordered_set<std::string> Keys_;
};

// A report line with its time replaced by "#", for comparisons.
std::string Without_Time(const std::string& line);
