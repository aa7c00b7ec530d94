// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/save_result.h"

#include "core/cut_sources.h"
#include "core/one_line_text.h"

namespace {

bool Has_Cut(const TObj_List& list)
{
    for (const auto& obj : list)
        for (const TPath_Op& op : obj->Ops)
            if (op.Kind == okLine || op.Kind == okCurve)
                return true;
    return false;
}

std::string Quoted(const std::string& layer)
{
    return "\"" + One_Line_Text(layer) + "\"";
}

// 'layer "KissCut"', or 'spot colour "CutContour"'.
std::string Source_Text(const std::string& source)
{
    if (Is_Spot_Source(source))
        return "spot colour " + Quoted(Spot_Of(source));
    return "layer " + Quoted(source);
}

}  // namespace

bool Nothing_To_Cut(const TPDF_PathCore& core, TOut_Format format)
{
    // The stitch file takes the half cut only; marks are never cut work.
    if (format == ofDST)
        return !Has_Cut(core.ObjHs_);
    return !Has_Cut(core.ObjHs_) && !Has_Cut(core.ObjFs_) && !Has_Cut(core.ObjPs_) && !Has_Cut(core.ObjCs_);
}

std::string Nothing_To_Cut_Text(const TPDF_PathCore& core, TOut_Format format)
{
    // Two layers keep the older wording: 'on layer "A" or "B"'.
    const bool both = format != ofDST && core.Layer_FlexCut != core.Layer_HalfCut;
    if (both && !Is_Spot_Source(core.Layer_HalfCut) && !Is_Spot_Source(core.Layer_FlexCut))
        return "nothing to cut on layer " + Quoted(core.Layer_HalfCut) + " or " + Quoted(core.Layer_FlexCut);
    std::string text = "nothing to cut on " + Source_Text(core.Layer_HalfCut);
    if (both)
        text += " or " + Source_Text(core.Layer_FlexCut);
    return text;
}
