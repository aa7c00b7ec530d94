// SPDX-License-Identifier: AGPL-3.0-or-later
// The measuring step "Build Objs" and the statistics text of a report.
#include "core/build_objs.h"

#include "core/path_core.h"

#include "core/text_format.h"
#include "core/time_lap.h"
#include "core/units.h"
#include "core/worker_pool.h"

#include <cmath>

namespace {

// Below this many objects a part costs more to hand over than to build.
constexpr int kObjs_Per_Part = 256;

// The statistics text shows whole numbers truncated toward zero. Going
// through double keeps values beyond the int range (a runaway page) from
// overflowing; "-0" is avoided for tiny negative values.
std::string Trunc_Text(float v)
{
    double t = std::trunc(static_cast<double>(v));
    if (t == 0)
        t = 0;
    return Fmt("%.0f", t);
}

std::string Summary_Of(const TReport& r)
{
    std::string s;
    s.reserve(128);
    s += "Objs #" + std::to_string(r.Obj_Count) + ", ";
    s += "Obj Len:" + Fmt("%4.0f", r.Obj_Len) + "mm, ";
    s += "Move Len:" + Fmt("%4.0f", r.Move_Len) + "mm";
    s += "(X:" + Fmt("%4.0f", r.Move_X) + "mm,";
    s += "Y:" + Fmt("%4.0f", r.Move_Y) + "mm), ";
    s += "Efficiency:" + Trunc_Text(r.Efficiency) + "%, ";
    s += "Est. Print Time:" + Trunc_Text(r.Print_Time) + "[s]";
    if (r.Line_Opt_Count > 0)
        s += "Line Optimized Objs #" + std::to_string(r.Line_Opt_Count);
    return s;
}

}  // namespace

void Build_Objs(TPDF_PathCore& core, TObj_List& list, TReport& report, float res, TBuild_Kind kind)
{
    Build_Objs(core, list, report, res, core.Reg.Origin, kind);
}

void Build_Objs(const TLog_Sink& log, TObj_List& list, TReport& report, float res, TfPt origin, TBuild_Kind kind)
{
    TTime_Lap lap;
    lap.Lap_Start();
    report.Obj_Len = 0;
    report.Move_X = 0;
    report.Move_Y = 0;
    report.Move_Len = 0;

    // Objects are built independently on the worker threads; the sums
    // are taken afterwards in list order, as one thread would take them.
    Parallel_For(static_cast<int>(list.size()), kObjs_Per_Part, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            TPath_Obj& obj = *list[size_t(i)];
            if (kind == bkBuild_All || obj.Built_Res != res)
                Obj_Build(obj, res);
        }
    });
    for (const auto& obj : list)
        report.Obj_Len += obj->Cut_Len;

    // Travel in cutting order, starting at the registration origin where
    // the cutter's sensor leaves the tool.
    TfPt p = origin;
    for (const auto& obj : list) {
        TfPt s = Obj_Start_Pt(*obj);
        report.Move_X += std::fabs(p.X - s.X);
        report.Move_Y += std::fabs(p.Y - s.Y);
        report.Move_Len += Pt_Dist(p, s) + obj->Skip_Len;
        p = Obj_End_Pt(*obj);
    }

    log("  Build Objs [unit:" + Fmt("%4.2f", res) + "mm] " + "(" + Ms_Text(lap.Lap_Ms()) + " ms)");
    Format_Report(list, report);
}

void Format_Report(const TObj_List& objs, TReport& r)
{
    r.Line_Opt_Count = 0;
    for (const auto& obj : objs)
        if (obj->Merge_Count > 0)
            ++r.Line_Opt_Count;
    r.Obj_Count = static_cast<int>(objs.size());

    r.Obj_Len = Pt_To_Mm(r.Obj_Len);
    r.Move_X = Pt_To_Mm(r.Move_X);
    r.Move_Y = Pt_To_Mm(r.Move_Y);
    r.Move_Len = Pt_To_Mm(r.Move_Len);

    r.Total_Len = r.Obj_Len + r.Move_Len;
    // Nothing to cut and nothing to travel: no efficiency to speak of, so
    // show 0 rather than a division by zero.
    // Ratios in double, stored as float, so the truncated whole numbers of
    // the text do not flip on float rounding of the quotient.
    r.Efficiency = r.Total_Len != 0
        ? static_cast<float>(static_cast<double>(r.Obj_Len) / r.Total_Len * 100.0)
        : 0.0f;
    r.Print_Time = static_cast<float>(static_cast<double>(r.Total_Len) / 72.0);
    r.Summary = Summary_Of(r);
}
