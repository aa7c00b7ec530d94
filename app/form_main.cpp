// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window's life: creation with its core, first activation, the
// wiring of controls and core events, and files dropped on it.
#include "app/form_main.h"

#include "app/color_swatch.h"
#include "app/core_options.h"
#include "app/common/file_kind.h"
#include "app/form_setup.h"
#include "app/form_splash.h"
#include "app/image_button.h"
#include "app/load_progress.h"
#include "app/common/num_text.h"
#include "app/send_run.h"
#include "app/version_text.h"
#include "pdf/pdf_comp.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

TForm_Main::TForm_Main(QWidget* parent) : QMainWindow(parent), PathCore_(std::make_unique<TPDF_PathCore>())
{
    Store_Form_Core_Values(*PathCore_);
    OnMessage = [this](const QString& title, const QString& text) { QMessageBox::warning(this, title, text); };
    OnInfo = [this](const QString& title, const QString& text) { QMessageBox::information(this, title, text); };
    OnConfirm = [this](const QString& title, const QString& text) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    OnColorDialog = [this](QColor& colour) {
        QColorDialog dlg(colour, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        colour = dlg.selectedColor();
        return true;
    };
    OnOpenDialog = [this]() {
        QFileDialog dlg(this, "Open");
        dlg.setNameFilters({"pdf (*.pdf)", "ai (*.ai)"});
        dlg.setDefaultSuffix("pdf");
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return QString();
        return dlg.selectedFiles().front();
    };
    OnOpenUrl = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };

    // The controls take their stored states before anything is wired, so
    // no handler runs for them at creation.
    Build_Window();
    Wire_Controls();
    Wire_Key_Actions();
    Wire_Fields();
    Wire_Job_Inputs();
    Wire_Core();
    Build_Send();
    Wire_Hot_Folder();
    FormCreate();
}

TForm_Main::~TForm_Main()
{
    // A send in hand is stopped and waited for before the window goes.
    Send_.reset();
    // The core must not call back into a window being torn down.
    PathCore_->OnDebug = nullptr;
    PathCore_->OnPageLayer = nullptr;
    PathCore_->OnPage = nullptr;
    PathCore_->Comp()->OnDebug = nullptr;
    PathCore_->Comp()->OnWarning = nullptr;
    if (PathView_)
        PathView_->OnRender = nullptr;
    if (Preview_)
        Preview_->OnSelect = nullptr;
    // Nor may the fields: a field losing its focus while the widgets are
    // destroyed still says its editing finished.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->disconnect(this);
}

void TForm_Main::FormCreate()
{
    setAcceptDrops(true);
    Doc_File_.clear();
    Plt_File_.clear();
    PathCore_->Layer_HalfCut = Cut_Source(CB_HalfCut_Name);
    CB_HalfCut_Name->clear();
    CB_FlexCut_Name->clear();
    GB_Deprecated->hide();
    SB_Panel1->setText(QString::fromStdString(Program_Version_Text()));
    Btn_HotFolder->show();
    Load_Language();
    Update_Title();
    First_Show_ = true;
}

void TForm_Main::FormActivate()
{
    if (!First_Show_)
        return;
    First_Show_ = false;
    (new TForm_Splash(this))->show();
}

void TForm_Main::closeEvent(QCloseEvent* event)
{
    // A close from the window system reaches the window between two steps
    // of a load; the window goes once the load has finished.
    if (Loading()) {
        Close_Pending_ = true;
        event->ignore();
        return;
    }
    // A send in hand is stopped; the window goes once it has ended.
    if (Sending()) {
        Send_->Worker.Stop = true;
        Close_Pending_ = true;
        event->ignore();
        return;
    }
    if (Job_Dirty_ && !Doc_File_.empty() &&
        !Ask(Say("Unsaved job"), Say("The job of %1 has not been saved. Quit anyway?")
                                     .arg(QString::fromStdString(File_Base_Name(Doc_File_))))) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TForm_Main::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

QString TForm_Main::Web_Site()
{
#ifdef VANTREL_WEB_SITE
    return QString::fromUtf8(VANTREL_WEB_SITE);
#else
    return {};
#endif
}

void TForm_Main::Wire_Controls()
{
    auto option_box = [this](QCheckBox* box, TCoreOption option, bool redraw) {
        connect(box, &QCheckBox::toggled, this, [=, this]() { Option_Box(box, option, redraw); });
    };
    option_box(CB_Opti_SameObj, coOpti_SameObj, false);
    option_box(CB_Opti_SmallObj, coOpti_SmallObj, false);
    option_box(CB_Opti_AdjStartPt, coOpti_AdjStartPt, false);
    option_box(CB_Opti_Line, coOpti_Line, false);
    option_box(CB_Opti_Curve, coOpti_Curve, false);
    option_box(CB_Opti_Near, coOpti_Near, false);
    option_box(CB_Render_Show_Layer_Color, coRender_Show_Layer, true);
    option_box(CB_Warn_Opened, coRender_Warn_Opened, true);
    option_box(CB_Warn_Line, coRender_Warn_Line, true);
    option_box(CB_Warn_Curve, coRender_Warn_Curve, true);
    option_box(CB_Warn_Near, coRender_Warn_Near, true);
    // These two change what is read from the page: read it again.
    connect(CB_Load_Inc_FillObj, &QCheckBox::toggled, this, [this](bool on) {
        PathCore_->Options.Set(coLoad_Inc_FillObj, on);
        Reprocess(false);
    });
    connect(CB_Load_PDF_Source, &QCheckBox::toggled, this, [this](bool on) {
        PathCore_->Options.Set(coLoad_Prn_Source, on);
        Reprocess(false);
    });
    connect(CB_Warn_Angle, &QCheckBox::toggled, this, &TForm_Main::CB_Warn_AngleClick);

    connect(Ed_Warn_Angle, &QLineEdit::textChanged, this,
            [this]() { Warn_Edit_Change(Ed_Warn_Angle, PathCore_->Warn_Angle); });
    connect(Ed_Warn_Angle_Len, &QLineEdit::textChanged, this,
            [this]() { Warn_Edit_Change(Ed_Warn_Angle_Len, PathCore_->Warn_Angle_Len); });
    connect(Ed_Warn_Near, &QLineEdit::textChanged, this,
            [this]() { Warn_Edit_Change(Ed_Warn_Near, PathCore_->Warn_Near); });

    for (TColor_Swatch* s : {Pnl_Warn_Opened, Pnl_Warn_Angle, Pnl_Warn_Line, Pnl_Warn_Curve, Pnl_Warn_Near, Pnl_Plt_Overlay})
        connect(s, &TColor_Swatch::Double_Clicked, this, [this, s]() { Swatch_DblClick(s); });

    connect(CB_Layer_RegMark, &QCheckBox::toggled, this, [this]() { Render_Box(CB_Layer_RegMark, roRegMark); });
    connect(CB_Layer_HalfCut, &QCheckBox::toggled, this, [this]() { Render_Box(CB_Layer_HalfCut, roHalfCut); });
    connect(CB_Layer_FullCut, &QCheckBox::toggled, this, [this]() { Render_Box(CB_Layer_FullCut, roFullCut); });
    connect(CB_Layer_GPGL, &QCheckBox::toggled, this, [this]() { Render_Box(CB_Layer_GPGL, roPlotting); });

    // Lists act on the user's choice only, not when the code fills them.
    connect(CB_Opti_Route_Style, &QComboBox::activated, this, &TForm_Main::CB_Opti_Route_StyleChange);
    connect(CB_HalfCut_Name, &QComboBox::activated, this, &TForm_Main::CB_HalfCut_NameChange);
    connect(CB_FlexCut_Name, &QComboBox::activated, this, &TForm_Main::CB_FlexCut_NameChange);
    connect(CB_Doc_Format, &QComboBox::activated, this, &TForm_Main::CB_Doc_FormatChange);
    connect(Btn_Obj_Dump, &QPushButton::clicked, this, &TForm_Main::Btn_Obj_DumpClick);

    connect(Btn_Reset, &TImage_Button::Clicked, this, &TForm_Main::Btn_ResetClick);
    connect(Btn_Rotate, &TImage_Button::Clicked, this, &TForm_Main::Btn_RotateClick);
    connect(Btn_Flip_Horz, &TImage_Button::Clicked, this, &TForm_Main::Btn_Flip_HorzClick);
    connect(Btn_Flip_Vert, &TImage_Button::Clicked, this, &TForm_Main::Btn_Flip_VertClick);
    connect(Btn_Show_Start_Point, &TImage_Button::Clicked, this,
            [this]() { Toolbar_Toggle(Btn_Show_Start_Point, coRender_Show_iObj); });
    connect(Btn_Show_Path, &TImage_Button::Clicked, this, [this]() { Toolbar_Toggle(Btn_Show_Path, coRender_Show_Route); });
    connect(Btn_Show_Node, &TImage_Button::Clicked, this, [this]() { Toolbar_Toggle(Btn_Show_Node, coRender_Show_iOp); });
    connect(Btn_File, &TImage_Button::Clicked, this, &TForm_Main::Btn_FileClick);

    connect(Menu_File_Open, &QAction::triggered, this, &TForm_Main::Menu_File_OpenClick);
    connect(Menu_File_Close, &QAction::triggered, this, &TForm_Main::Menu_File_CloseClick);
    connect(Menu_File_Exit, &QAction::triggered, this, &QWidget::close);
    connect(Menu_File_Save, &QAction::triggered, this, &TForm_Main::Btn_FileClick);
    connect(Menu_English, &QAction::triggered, this, [this]() { Language_Click(true); });
    connect(Menu_Korean, &QAction::triggered, this, [this]() { Language_Click(false); });
    connect(Menu_Setup, &QAction::triggered, this, &TForm_Main::Menu_SetupClick);
    connect(MorcalWebSite1, &QAction::triggered, this, [this]() {
        if (!Web_Site().isEmpty() && OnOpenUrl)
            OnOpenUrl(Web_Site());
    });
    connect(Menu_About, &QAction::triggered, this, [this]() { (new TForm_Splash(this))->show(); });
}

void TForm_Main::Wire_Core()
{
    TPDF_PathCore& core = *PathCore_;
    core.OnDebug = [this](TMsg_Code code, const std::string& text) { PathCoreDebug(code, text); };
    core.OnPageLayer = [this](TPDF_Page* page) { PathCorePageLayer(page); };
    core.OnPage = [this](TPDF_Page* page) { PathCorePage(page); };
    // The PDF component's warnings (a repaired file, a broken stream, a
    // missing font) reach the pane and the box shown after the load; why a
    // file could not be loaded comes from the core's Load_Error.
    core.Comp()->OnDebug = [this](TPDF_Doc*, TMsg_Code code, const std::string& text) { Note_Warning(code, text); };
    core.Comp()->OnWarning = [this](const std::string& text, const std::string& caption) {
        Show_Error(QString::fromStdString(caption), QString::fromStdString(text));
    };
    PathView_->OnRender = [this](TPDF_PathView& sender, TRenderInfo& info) { PathViewRender(sender, info); };
    Preview_->OnSelect = [this](TPageObj& page) { PreviewSelect(page); };
}

void TForm_Main::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
}

void TForm_Main::dropEvent(QDropEvent* event)
{
    std::vector<std::string> names;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            names.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    Drop_Files(names);
}
