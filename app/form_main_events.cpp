// SPDX-License-Identifier: AGPL-3.0-or-later
// The core's events as the main window answers them: messages into the
// debug pane, the page's layers into the layer lists, the picture of the
// page into the path view.
#include "app/form_main.h"
#include "app/load_progress.h"
#include "app/ui_style.h"
#include "convert/page_loader.h"
#include "convert/reg_marks.h"
#include "output/job_report.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"
#include "views/core_view_paint.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// The object dump labels its lines in the Korean code page; the pane
// shows UTF-8.
std::string Dump_Line_Utf8(std::string line)
{
    const std::string& cp949 = Dump_Label_CP949();
    const std::string utf8 = "복잡도 ";
    if (cp949 != utf8)
        for (auto at = line.find(cp949); at != std::string::npos; at = line.find(cp949, at + utf8.size()))
            line.replace(at, cp949.size(), utf8);
    return line;
}

}  // namespace

void TForm_Main::PathCoreDebug(TMsg_Code code, const std::string& text)
{
    const bool warning = Is_Warning(code);
    if (warning)
        Note_Warning(code, text);
    else
        Log(code == mcDbg ? " " + text : text);
    // Last: the window may repaint here, with the line already in the pane.
    Load_Progress_->Step(warning ? std::string() : text);
}

void TForm_Main::Note_Warning(TMsg_Code code, const std::string& text)
{
    const TMsg_Line line{code, text};
    if (!Is_Warning(code) || std::find(Load_Warnings_.begin(), Load_Warnings_.end(), line) != Load_Warnings_.end())
        return;
    Load_Warnings_.push_back(line);
    Log_Warning(Message_Line(code, text));
}

void TForm_Main::PathCorePageLayer(TPDF_Page* page)
{
    if (PathCore_->Regs_.empty()) {
        Ed_RegMark->setText("Not Found( \"blackmark\" )");
        Set_Colors(Ed_RegMark, Qt::red, Qt::white);
    } else {
        Ed_RegMark->setText("blackmark");
        Set_Colors(Ed_RegMark, Qt_Color(0xFFEDDB), Qt::black);
    }

    Page_Layers_.clear();
    if (page && page->Layers())
        page->Layers()->Visible_Names(Page_Layers_, "");
    // Listing the spot colours takes a walk of the page only when its
    // resources name one.
    Page_Spots_ = page ? Page_Colorants(*PathCore_) : std::vector<std::string>{};
    if (Page_Layers_.empty() && Page_Spots_.empty())
        return;
    Fill_Cut_Lists();
}

void TForm_Main::PathCorePage(TPDF_Page*)
{
    CB_Layer_RegMark->setVisible(!PathCore_->Regs_.empty());
    CB_Layer_HalfCut->setVisible(true);
    CB_Layer_FullCut->setVisible(true);
    CB_Layer_GPGL->setChecked(false);
}

void TForm_Main::PathViewRender(TPDF_PathView& sender, TRenderInfo& info)
{
    // Mid-load the object lists are half read: the picture waits for the
    // load's end, which draws it anew.
    if (Loading()) {
        Render_Skipped_ = true;
        info.Fixed_Overlay = true;
        return;
    }
    TView_Xform xf;
    sender.Get_Xform(xf);
    if (!Shows_Drop_Hint())
        Draw_Core_View(*PathCore_, info.Bitmap, sender.font(), xf, info.Scale, info.Clip);
    // The notes sit in the middle of the control: a picture holding one
    // is drawn whole when it moves.
    if (info.Clip.isEmpty()) {
        info.Bitmap.setDevicePixelRatio(info.Scale);
        Draw_View_Notes(info.Bitmap, sender.font());
    }
    info.Fixed_Overlay = Shows_Drop_Hint() || !Layer_Notice().isEmpty();
}

void TForm_Main::PreviewSelect(TPageObj& page)
{
    if (Loading() || Sending())
        return;
    // The page is read with the settings the fields show (a field that is
    // no number keeps its value in use, and the job shows as stale).
    Apply_Settings();
    Load_Warnings_.clear();
    Run_Load([&] { Load_Page(*PathCore_, page.Page_No, true); });
    Job_Changed(page.Page_No);
    // Pages of one document may differ in size and orientation.
    Show_Job_Extent();
    PathView_->Redraw(1);
    Show_Load_Warnings(Doc_File_);
}

void TForm_Main::Btn_Obj_DumpClick()
{
    TStrings lines;
    const TPDF_PathCore& core = *PathCore_;
    Dump_Objs(core, core.ObjHs_, lines);
    Dump_Objs(core, core.ObjFs_, lines);
    Dump_Objs(core, core.Plts_, lines);
    for (auto& line : lines)
        Log(Dump_Line_Utf8(std::move(line)));
}
