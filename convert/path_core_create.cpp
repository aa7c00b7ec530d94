// SPDX-License-Identifier: AGPL-3.0-or-later
// Creation and destruction of the core: kept apart from the rest of the core
// because only these two reach into the PDF component.
#include "core/path_core.h"

#include "pdf/pdf_comp.h"
#include "pdf/pdf_doc.h"

namespace {

// A4 in points.
constexpr TfPt kNew_Doc_Size{595.2756f, 841.8898f};

// -2 marks a report whose lengths have not been computed yet.
void Mark_Not_Computed(TReport& r)
{
    r.Obj_Len = r.Move_X = r.Move_Y = r.Move_Len = r.Total_Len = -2.0f;
}

}  // namespace

TPDF_PathCore::TPDF_PathCore() : TConv_Settings(Core_Creation_Settings())
{
    Comp_ = std::make_unique<TPDF_Comp>();
    Doc_ = Comp_->New_Doc(kNew_Doc_Size);
    Reg.Extent = Page_Size;
    Mark_Not_Computed(Reports.Source);
    Mark_Not_Computed(Reports.Optimized);
}

TPDF_PathCore::~TPDF_PathCore()
{
    // The document lives in the component's library, so it goes first.
    Objs_Clear_All();
    Info_FillObjs.clear();
    Doc_.reset();
    Comp_.reset();
}
