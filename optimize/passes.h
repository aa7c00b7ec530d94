// The optimization passes the pipeline runs on one object list, in the
// order the pipeline calls them. Thresholds are in millimetres; each pass
// sends its report line to log.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/log_sink.h"
#include "core/path_obj.h"

void Build_Layer(const TLog_Sink& log, TObj_List& list);
void Optimize_Layer(const TLog_Sink& log, TObj_List& list);
void Optimize_SameObj(const TLog_Sink& log, TObj_List& list);
void Optimize_SmallObj(const TLog_Sink& log, TObj_List& list, float small_mm);
void Optimize_Line(const TLog_Sink& log, TObj_List& list, float line_mm);
void Optimize_Curve(const TLog_Sink& log, TObj_List& list, float curve_mm);
void Optimize_Angle(const TLog_Sink& log, TObj_List& list);
void Optimize_Near(const TLog_Sink& log, TObj_List& list, float near_mm);
