// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/job_summary.h"

#include "core/geometry.h"
#include "core/path_obj.h"
#include "core/units.h"
#include "output/cut_sequence.h"

#include <cmath>
#include <cstdio>

namespace {

// The job report's rate: lengths in mm over 72 give seconds.
constexpr double Mm_Per_Second = 72.0;

std::string Duration_Text(double seconds)
{
    const long s = std::lround(std::max(0.0, seconds));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

}  // namespace

TJob_Summary Job_Summary(const TPDF_PathCore& core)
{
    TJob_Summary s;
    double cut_pt = 0, travel_pt = 0;
    // A list cut in a mode of its own (perforated, several passes) counts
    // what the mode makes of it: the knife down along the cuts only, every
    // pass.
    double mode_cut_mm = 0, mode_travel_mm = 0;
    TfPt p = core.Reg.Origin;
    for (const TCut_List& cut : Cut_Sequence(core.ObjHs_, core.ObjPs_, core.ObjCs_, core.ObjFs_, core.Cut_Modes)) {
        const TObj_List& list = *cut.List;
        if (Changes_Paths(cut.Mode)) {
            const TMode_Figures f =
                Mode_Figures(list, cut.Mode, Perforation_Of(core.Cut_Modes, core.Warn_Angle), p);
            mode_cut_mm += f.Knife_Mm;
            mode_travel_mm += f.Travel_Mm;
        }
        for (const auto& obj : list) {
            if (obj->Ops.empty())
                continue;
            ++s.Objects;
            if (!Changes_Paths(cut.Mode)) {
                cut_pt += obj->Cut_Len;
                travel_pt += double(Pt_Dist(p, Obj_Start_Pt(*obj))) + obj->Skip_Len;
            }
            p = Obj_End_Pt(*obj);
        }
    }
    s.Cut_Mm = Pt_To_Mm(static_cast<float>(cut_pt)) + mode_cut_mm;
    s.Travel_Mm = Pt_To_Mm(static_cast<float>(travel_pt)) + mode_travel_mm;
    s.Seconds = (s.Cut_Mm + s.Travel_Mm) / Mm_Per_Second;
    return s;
}

std::string Job_Summary_Text(const TJob_Summary& s, const std::string& format)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d object%s, cut %.0f mm, travel %.0f mm, ~%s", s.Objects,
                  s.Objects == 1 ? "" : "s", s.Cut_Mm, s.Travel_Mm, Duration_Text(s.Seconds).c_str());
    std::string text = buf;
    if (!format.empty())
        text += ", " + format;
    return text;
}
