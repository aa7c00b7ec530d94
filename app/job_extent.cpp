// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/job_extent.h"

#include <algorithm>

namespace {

// A little slack: paths drawn on the page's edge are not "outside".
constexpr float Edge_Slack_Pt = 0.5f;

}  // namespace

TfRect Job_Extent(const TPDF_PathCore& core)
{
    TfRect box{0, 0, core.Page_Size.X, core.Page_Size.Y};
    for (const TObj_List* list : {&core.ObjHs_, &core.ObjFs_})
        for (const auto& obj : *list) {
            box.Left = std::min(box.Left, obj->Box.Left);
            box.Top = std::min(box.Top, obj->Box.Top);
            box.Right = std::max(box.Right, obj->Box.Right);
            box.Bottom = std::max(box.Bottom, obj->Box.Bottom);
        }
    return box;
}

bool Paths_Outside_Page(const TPDF_PathCore& core)
{
    const TfRect box = Job_Extent(core);
    return box.Left < -Edge_Slack_Pt || box.Top < -Edge_Slack_Pt || box.Right > core.Page_Size.X + Edge_Slack_Pt ||
           box.Bottom > core.Page_Size.Y + Edge_Slack_Pt;
}
