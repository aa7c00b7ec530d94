// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/pdf_comp.h"

#include "pdf/pdf_date.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_lib.h"
#include "pdf/pdf_page.h"

#include <algorithm>
#include <ctime>

TPDF_Comp::TPDF_Comp() : Lib_(std::make_unique<TPDF_Lib>(this))
{
    Lib_->OnMessage = [this](TMsg_Code code, const std::string& m) { Debug(nullptr, code, m); };
    // Work progress reaches OnProgress from the start; drawing progress
    // once Init_Lib has checked the library.
    Lib_->OnProgress = [this](bool drawing, int p) {
        if (!drawing)
            Progress(nullptr, opProcess, p);
        else if (Drawing_Hooked_)
            Progress(nullptr, opDrawing, p);
    };
}

TPDF_Comp::~TPDF_Comp()
{
    // Documents still held are freed by the library; their messages have
    // nowhere to go any more.
    Lib_->OnMessage = nullptr;
    Lib_->OnProgress = nullptr;
}

void TPDF_Comp::Debug(TPDF_Doc* doc, TMsg_Code code, const std::string& m)
{
    if (OnDebug)
        OnDebug(doc, code, m);
}

void TPDF_Comp::Progress(TPDF_Doc* doc, TPDF_OnProgress event, int percent)
{
    if (OnProgress)
        OnProgress(doc, event, std::clamp(percent, 0, 100));
}

void TPDF_Comp::Change(TPDF_Doc* doc, TPDF_OnChange event)
{
    if (OnChange)
        OnChange(doc, event);
}

void TPDF_Comp::Drawing_Progress(TPDF_Doc* doc, int percent)
{
    Progress(doc, opDrawing, percent);
}

void TPDF_Comp::Init_Lib()
{
    Initialized_ = true;
    std::string v = Lib_->Version_Text();
    Debug(nullptr, "Initialized Ver." + v);
    // The expected version is the one these sources were compiled against.
    if (v != FZ_VERSION) {
        if (OnWarning)
            OnWarning("Wrong Version", "Warning");
        return;
    }
    Drawing_Hooked_ = true;
    Debug(nullptr, "GDI Event Started");
}

bool TPDF_Comp::Select_Doc(const TPDF_Doc* doc)
{
    if (!doc || doc->ID == 0)
        return false;
    if (Lib_->Selected_Document() != doc->ID)
        Lib_->Select_Document(doc->ID);
    return Lib_->Selected_Document() == doc->ID;
}

std::string TPDF_Comp::Get_Info(int key)
{
    return Lib_->Get_Information(key);
}

bool TPDF_Comp::Set_Info(int key, const std::string& text)
{
    return Lib_->Set_Information(key, text) == 1;
}

std::unique_ptr<TPDF_Doc> TPDF_Comp::New_Doc(TfPt size)
{
    if (!Initialized_)
        Init_Lib();
    auto doc = std::make_unique<TPDF_Doc>(this);
    doc->ID = Lib_->New_Document();
    if (doc->ID == 0)
        return nullptr;
    std::string now = Pdf_Date(std::time(nullptr));
    const std::string info[9] = {"1.5", "", "", "", "", PDF_Creator_Text, PDF_Producer_Text, now, now};
    for (int key = 0; key < 9; ++key)
        doc->Set_Info(key, info[key]);
    Select_Doc(doc.get());
    doc->Select_Page(1);
    TPDF_Page* page = doc->Page();
    page->Set_Size(size);
    page->Set_Whole_Page_Boxes(size);
    return doc;
}
