// SPDX-License-Identifier: AGPL-3.0-or-later
// The core's object lists and its message event.
#include "core/path_core.h"

#include <algorithm>

void TPDF_PathCore::Debug_Msg(TMsg_Code code, const std::string& text) const
{
    if (OnDebug) OnDebug(code, text);
}

void TPDF_PathCore::Objs_Clear(TObj_List& list) { list.clear(); }

void TPDF_PathCore::Objs_Clear_All()
{
    Objs_Clear(Regs_);
    Objs_Clear(ObjHs_);
    Objs_Clear(ObjFs_);
    Objs_Clear(ObjPs_);
    Objs_Clear(ObjCs_);
    Objs_Clear(Plts_);
}

void TPDF_PathCore::Objs_Set_Color(TObj_List& list, TColor stroke, TColor fill)
{
    for (auto& obj : list) {
        if (!obj) continue;
        obj->Has_Stroke = true;
        obj->Stroke_Color = stroke;
        obj->Fill_Color = fill;
    }
}

void TPDF_PathCore::Objs_Set_Owner(TObj_List& list, const TObj_List* owner)
{
    for (auto& obj : list)
        if (obj) obj->Owner = owner;
}

void TPDF_PathCore::Note_Page_Fault(const std::string& fault)
{
    if (!fault.empty() && std::find(Page_Faults.begin(), Page_Faults.end(), fault) == Page_Faults.end())
        Page_Faults.push_back(fault);
}
