// SPDX-License-Identifier: AGPL-3.0-or-later
// Files and the main window: opening and dropping documents, plot files
// laid over the page, reading the document again after a setting changes,
// closing, and saving in the chosen output format.
#include "app/busy_cursor.h"
#include "app/color_swatch.h"
#include "app/core_options.h"
#include "app/common/file_kind.h"
#include "app/form_main.h"
#include "app/common/num_text.h"
#include "app/common/save_name.h"
#include "app/ui_style.h"
#include "convert/page_loader.h"
#include "output/plot_read.h"
#include "output/save_plot.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>

namespace {

bool File_Exists(const std::string& name)
{
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

}  // namespace

bool TForm_Main::Load_Job(const std::string& name, int page)
{
    if (Loading() || !File_Exists(name))
        return false;
    CB_Layer_RegMark->setChecked(true);
    CB_Layer_HalfCut->setChecked(true);
    CB_Layer_FullCut->setChecked(true);
    Load_Warnings_.clear();
    Run_Load([&] { Load_Doc(*PathCore_, name, Preview_, true, page); });
    // A page without cut objects is no failure (the pane and the mark field
    // tell about it); a file the PDF library could not load is, and then
    // the document, its name and its objects stay the previous ones.
    const TError& error = PathCore_->Load_Error;
    if (error) {
        Show_Error(Say("Cannot open document"),
                   QString::fromStdString(name) + "\n\n" + QString::fromStdString(error.Message));
        return false;
    }
    Doc_File_ = name;
    Job_Changed(page);
    // The new page is on screen before any box about it comes up.
    Show_Job_Extent();
    PathView_->Redraw(1);
    Show_Load_Warnings(name);
    return true;
}

bool TForm_Main::Open_Doc(const std::string& name)
{
    if (Loading() || !File_Exists(name))
        return false;
    // A new document starts unturned; turns belong to the page they were
    // asked for. A document that cannot be opened leaves the previous one
    // with its turns.
    const TCoreOptions kept = PathCore_->Options;
    Clear_Turns(PathCore_->Options);
    const int report = Begin_Report(name);
    const bool opened = Load_Job(name, 1);
    End_Report(report, opened);
    if (!opened)
        PathCore_->Options = kept;
    else
        SB_Saved->clear();
    return opened;
}

int TForm_Main::Begin_Report(const std::string& name)
{
    QTextCursor end(Memo_Debug->document());
    end.movePosition(QTextCursor::End);
    const int start = end.position();
    Log("FileName : " + File_Base_Name(name));
    return start;
}

void TForm_Main::End_Report(int start, bool opened)
{
    QTextCursor cut(Memo_Debug->document());
    if (opened) {
        // The previous report and the line end after it go.
        if (start == 0)
            return;
        cut.setPosition(0);
        cut.setPosition(start + 1, QTextCursor::KeepAnchor);
    } else {
        cut.setPosition(start);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    cut.removeSelectedText();
    Memo_Debug->horizontalScrollBar()->setValue(0);
}

void TForm_Main::Show_Load_Warnings(const std::string& name)
{
    // A page not read in full is said plainly, with what was met reading it.
    const bool partial = Job_Partial();
    if (Load_Warnings_.empty() && !partial)
        return;
    QString text = QString::fromStdString(name) + "\n";
    if (partial)
        text += "\n" + Partial_Text() + "\n";
    for (const TMsg_Line& w : Load_Warnings_)
        text += "\n" + QString::fromStdString(w.Text);
    Show_Error(partial ? Say("Page not read in full") : Say("Document read with warnings"), text);
}

void TForm_Main::Menu_File_OpenClick()
{
    if (Loading())
        return;
    const std::string name = OnOpenDialog ? OnOpenDialog().toStdString() : std::string();
    if (name.empty() || !Is_Doc_Kind(File_Kind(name)))
        return;
    // The dialog's place is painted over before a long read begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The name becomes the document's only once it is loaded: a save never
    // writes the previous job under the new name.
    if (Apply_Settings())
        Open_Doc(name);
}

void TForm_Main::Open_Start_Files(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (Is_Doc_Kind(File_Kind(name))) {
            if (!File_Exists(name)) {
                Show_Error(Say("Cannot open document"),
                           QString::fromStdString(name) + "\n\n" + Say("There is no such file."));
                return;
            }
            if (Apply_Settings())
                Open_Doc(name);
            return;
        }
    if (!names.empty())
        Show_Error(Say("Cannot open document"),
                   QString::fromStdString(names.front()) + "\n\n" + Say("Not a PDF or AI document."));
}

void TForm_Main::Drop_Files(const std::vector<std::string>& names)
{
    // A drop reaches the window between two steps of a load; the user
    // drops again once the page is read.
    if (Loading())
        return;
    std::string doc, plot;
    for (const auto& name : names) {
        const TOut_Format kind = File_Kind(name);
        if (Is_Plot_Kind(kind))
            plot = name;
        else if (Is_Doc_Kind(kind))
            doc = name;
        else
            continue;
        break;
    }
    // Nothing the window reads: the document on screen stays as it is,
    // with its name, its report and its state.
    if (doc.empty() && plot.empty()) {
        if (!names.empty())
            Show_Error(Say("Cannot open document"),
                       QString::fromStdString(File_Base_Name(names.front())) + "\n\n" +
                           Say("None of the dropped files is a PDF, AI or plot file."));
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A document that cannot be opened (nor the settings read) leaves the
    // previous one in place with its name, so a save writes that job.
    if (!doc.empty()) {
        if (Apply_Settings())
            Open_Doc(doc);
        return;
    }
    // A plot laid over the page: the page is no longer a job the save
    // button could write.
    Log_Clear();
    Log("FileName : " + File_Base_Name(plot));
    Doc_File_.clear();
    Plt_File_ = plot;
    Page_No_ = 0;
    Job_Dirty_ = false;
    SB_Saved->clear();
    Update_Title();
    Show_Job_Summary();
    if (Apply_Settings())
        Open_Plot(Plt_File_);
}

bool TForm_Main::Open_Plot(const std::string& name)
{
    if (Loading() || !File_Exists(name))
        return false;
    const TPlot_Scale scale = Plot_Scale(CB_Plot_Scale->currentIndex());
    {
        TBusy_Cursor busy;
        Read_Plot_File(*PathCore_, name, scale.Unit, Pnl_Plt_Overlay->Color(), scale.Mode);
    }
    PathCore_->Renders.Include(roPlotting);
    PathView_->Redraw(0);
    CB_Layer_GPGL->setChecked(true);
    return true;
}

bool TForm_Main::Reprocess(bool reset)
{
    if (Loading() || !File_Exists(Doc_File_) || Page_No_ <= 0)
        return false;
    if (reset)
        Clear_Turns(PathCore_->Options);
    if (!Apply_Settings())
        return false;
    // The layer lists, the chosen names and the mark field stay as the user
    // left them: the page-layer event is off while the page is read again.
    // The page is the one on screen, not the document's first.
    PathCore_->OnPageLayer = nullptr;
    const bool read = Load_Job(Doc_File_, Page_No_);
    PathCore_->OnPageLayer = [this](TPDF_Page* page) { PathCorePageLayer(page); };
    return read;
}

void TForm_Main::Btn_ResetClick() { Reprocess(true); }

void TForm_Main::Btn_RotateClick()
{
    if (Loading())
        return;
    Rotate_Next(PathCore_->Options);
    Reprocess(false);
}

void TForm_Main::Btn_Flip_HorzClick()
{
    if (Loading())
        return;
    PathCore_->Options.Set(coLoad_Doc_FlipH, !PathCore_->Options.Has(coLoad_Doc_FlipH));
    Reprocess(false);
}

void TForm_Main::Btn_Flip_VertClick()
{
    if (Loading())
        return;
    PathCore_->Options.Set(coLoad_Doc_FlipV, !PathCore_->Options.Has(coLoad_Doc_FlipV));
    Reprocess(false);
}

void TForm_Main::CB_Opti_Route_StyleChange() { Reprocess(false); }

void TForm_Main::CB_HalfCut_NameChange()
{
    PathCore_->Layer_HalfCut = Cut_Source(CB_HalfCut_Name);
    Reprocess(false);
}

void TForm_Main::CB_FlexCut_NameChange()
{
    PathCore_->Layer_FlexCut = Cut_Source(CB_FlexCut_Name);
    Reprocess(false);
}

void TForm_Main::CB_Doc_FormatChange()
{
    Show_Job_Summary();
    if (CB_Doc_Format->currentText().toUpper().contains("DST"))
        Ed_Curve_Delta->setText(QString::fromStdString(Num_Text(2, 2.5, Decimal_Sep())));
}

void TForm_Main::Menu_File_CloseClick()
{
    if (Loading() || Sending())
        return;
    PathCore_->Objs_Clear_All();
    PathCore_->Page_Faults.clear();
    Preview_->Reset();
    PathView_->Redraw(0);
    // Closing goes on even when a field cannot be read; the user was told.
    Apply_Settings();
    CB_HalfCut_Name->clear();
    CB_FlexCut_Name->clear();
    Doc_File_.clear();
    Page_No_ = 0;
    Job_Dirty_ = false;
    Page_Layers_.clear();
    Page_Spots_.clear();
    SB_Saved->clear();
    Update_Title();
    Show_Job_Summary();
    // The mark field's result belonged to the page closed.
    Ed_RegMark->clear();
    Set_Colors(Ed_RegMark, Qt_Color(0xFFEDDB), Qt::black);
    Log_Clear();
}

void TForm_Main::Btn_FileClick()
{
    if (Loading() || Sending())
        return;
    if (Doc_File_.empty()) {
        Show_Error(Say("Nothing to save"), Say("Open a PDF or AI document first."));
        return;
    }
    Save_Job(Say("Save this job anyway?"));
}

std::string TForm_Main::Save_Job(const QString& question)
{
    if (Doc_File_.empty())
        return {};
    const int entry = CB_Doc_Format->currentIndex();
    const TOut_Preset* preset = Save_Preset(entry);
    if (!preset)
        return {};
    if (!Ready_To_Write(question))
        return {};

    float param = 0;
    if (preset->Param != ppZero) {
        std::string error;
        if (!Text_Num_Def(Ed_Curve_Delta->text().toStdString(), Save_Param_Default(preset->Param), Decimal_Sep(),
                          param, &error)) {
            Show_Error(Say("Invalid number"), QString::fromStdString(error));
            return {};
        }
    }
    const std::string layer = Cut_Source(CB_HalfCut_Name);
    const std::string file = Save_File_Name(entry, Doc_File_, layer, param);

    TStrings plan;
    TSave_Result result;
    {
        TBusy_Cursor busy;
        Save_Plot(*PathCore_, preset->Format, file, preset->Curve_Flag, param, preset->Unit, nullptr, &plan, &result);
    }
    // The stitch writer's plan goes to the pane, as its diagnostics.
    for (const auto& line : plan)
        Log(line);
    if (result.Error) {
        const QString title = result.Error.Kind == TError_Kind::Write_Protected ? Say("File is write-protected")
                              : result.Error.Kind == TError_Kind::Bad_Setting   ? Say("Invalid setting")
                                                                                : Say("Cannot write file");
        Show_Error(title, QString::fromStdString(file) + "\n\n" + QString::fromStdString(result.Error.Message));
        return {};
    }
    // Only a file that was written is reported saved.
    Log(result.Written ? "- Plotter Saved :" + file : "- Plotter Not Saved :" + file + " (" + result.Note + ")");
    if (result.Written)
        Show_Saved(file);
    if (result.Nothing_To_Cut)
        Show_Error(Say("Nothing to cut"), QString::fromStdString(result.Note) + "\n\n" + QString::fromStdString(file) +
                                              " " + (result.Written ? Say("holds no cut paths.") : Say("was not written.")));
    return result.Written ? file : std::string();
}
