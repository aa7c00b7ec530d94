// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window: owns the conversion core, the path view and the page
// preview list, and turns its controls into the core's settings. Building
// the controls, the settings, the core's events and the file handling live
// in their own sources (form_main_*.cpp).
#pragma once

#include "app/common/multilang.h"
#include "core/path_core.h"
#include "views/tree_objs.h"

#include <QMainWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QImage;
class QFont;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QSplitter;
class QStatusBar;
class THot_Folder_Watch;
class TLoad_Progress;
class QWidget;
class TColor_Swatch;
class TImage_Button;
class TPDF_PathView;
class TPDF_TreeView;
struct TRenderInfo;

class TForm_Main : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm_Main(QWidget* parent = nullptr);
    ~TForm_Main() override;

    TPDF_PathCore& PathCore() { return *PathCore_; }
    TPDF_PathView* PathView() const { return PathView_; }
    TPDF_TreeView* Preview() const { return Preview_; }
    const std::string& Doc_File() const { return Doc_File_; }
    const std::string& Plt_File() const { return Plt_File_; }
    bool First_Show() const { return First_Show_; }
    // The page shown (1-based; 0 without a document) and whether the job
    // changed since it was last saved.
    int Page_No() const { return Page_No_; }
    bool Job_Dirty() const { return Job_Dirty_; }
    // The note the view shows for a page without the chosen cut layer;
    // empty when there is none.
    QString Layer_Notice() const;
    // True while a page is being read: what would start another load,
    // close the document or the window waits or keeps out meanwhile.
    bool Loading() const;
    // How long a load runs before the status bar shows its step and the
    // busy bar (half a second; tests set 0).
    void Set_Progress_Delay(std::chrono::milliseconds delay);

    // Where messages for the user and the dialogs go; tests put recorders
    // here instead of modal dialogs. OnMessage tells of a fault, OnInfo of
    // a result, OnConfirm asks a yes-or-no question (true: go on).
    std::function<void(const QString& title, const QString& text)> OnMessage;
    std::function<void(const QString& title, const QString& text)> OnInfo;
    std::function<bool(const QString& title, const QString& text)> OnConfirm;
    // Runs the colour dialog from colour; true with the choice on OK.
    std::function<bool(QColor& colour)> OnColorDialog;
    // Runs the open dialog; the chosen file or an empty text.
    std::function<QString()> OnOpenDialog;
    // Opens an address in the user's browser.
    std::function<void(const QString& url)> OnOpenUrl;

    // Settings (main window and settings).
    // Copies route style, thresholds and colours from the controls to the
    // core. False, after telling the user, when a field holds a text that
    // looks like a number but is none; the core then keeps its thresholds.
    bool Apply_Settings();
    void Apply_Language(bool english);
    static void Set_Caption(QWidget* control, const QString& text);
    void Log(const std::string& text);
    // A line in the warning colour.
    void Log_Warning(const std::string& text);
    void Log_Clear();
    bool Pick_Color(TColor& colour);
    void Store_Colors();
    // The decimal separator of the user's locale, for the number fields.
    static std::string Decimal_Sep();
    // The maker's web site, set by the build (VANTREL_WEB_SITE); empty
    // leaves the menu entry disabled.
    static QString Web_Site();

    // File handling.
    // Loads page 1 of name as a new document: unturned, its own report in
    // the pane; false (the previous document, its turns and its report
    // kept) when it cannot be.
    bool Open_Doc(const std::string& name);
    // The files the program was started with: the first document opens.
    void Open_Start_Files(const std::vector<std::string>& names);
    void Show_Load_Warnings(const std::string& name);
    bool Open_Plot(const std::string& name);
    // Reads the page on screen again with the fields' settings; reset
    // takes the turns out first. False when nothing was read.
    bool Reprocess(bool reset);
    // Dropped files in drop order.
    void Drop_Files(const std::vector<std::string>& names);

    // Handlers, public so that shortcuts and tests reach them as a click
    // would.
    void Menu_File_OpenClick();
    void Menu_File_CloseClick();
    void Btn_FileClick();
    // Saves the job and sends it to the cutter (form_main_send.cpp); the
    // send runs on while the window goes on, and ends in one box with its
    // result once its progress box is gone.
    void Btn_SendClick();
    bool Sending() const;
    QProgressDialog* Send_Dialog() const;
    void Menu_SetupClick();
    void Btn_ResetClick();
    void Btn_RotateClick();
    void Btn_Flip_HorzClick();
    void Btn_Flip_VertClick();
    void CB_HalfCut_NameChange();
    void CB_FlexCut_NameChange();
    void CB_Doc_FormatChange();
    void CB_Opti_Route_StyleChange();
    void Btn_Obj_DumpClick();
    // Starts or stops the hot folder (form_main_hot.cpp).
    void Btn_HotFolderClick();
    THot_Folder_Watch* Hot_Watch() const { return Hot_Watch_; }

    // The job on screen (form_main_job.cpp). Stale: a field that shapes
    // the job differs from what the job was made with; Save and Send make
    // it again first. Partial: the page was not read in full, so cut lines
    // may be missing; Save and Send ask first.
    bool Job_Stale() const;
    bool Job_Partial() const;
    // A message text in the interface language.
    QString Say(const char* english) const;

    // The core's events.
    void PathCoreDebug(TMsg_Code code, const std::string& text);
    void PathCorePageLayer(TPDF_Page* page);
    void PathCorePage(TPDF_Page* page);
    void PathViewRender(TPDF_PathView& sender, TRenderInfo& info);
    void PreviewSelect(TPageObj& page);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Building (form_main_build.cpp).
    void Build_Window();
    QWidget* Build_Top_Panel();
    QWidget* Build_Toolbar();
    QWidget* Build_Header();
    QWidget* Build_Body();
    void Build_Menus();
    void Build_Status();
    void Place_Edits();
    void Wire_Controls();
    // Keyboard (form_main_keys.cpp).
    void Build_Key_Actions();
    void Wire_Key_Actions();
    static QString Hint_With_Keys(const QString& hint, const QAction* action);
    void Wire_Core();

    // Start-up (form_main.cpp).
    void FormCreate();
    void FormActivate();

    // Settings handlers (form_main_settings.cpp).
    void Option_Box(QCheckBox* box, TCoreOption option, bool redraw);
    void Render_Box(QCheckBox* box, TRenderOption option);
    void CB_Warn_AngleClick();
    void Warn_Edit_Change(QLineEdit* edit, float& value);
    void Toolbar_Toggle(TImage_Button* button, TCoreOption option);
    void Swatch_DblClick(TColor_Swatch* swatch);
    void Language_Click(bool english);
    void Set_Field(QLineEdit* edit, const std::string& text);
    void Show_Error(const QString& title, const QString& text);
    void Show_Info(const QString& title, const QString& text);
    bool Ask(const QString& title, const QString& text);
    void Load_Language();
    std::vector<TLang_Line> Lang_Table_;
    bool English_ = true;

    // Files (form_main_files.cpp).
    // Reads page of name with the current settings; on success the job on
    // screen is that page's.
    bool Load_Job(const std::string& name, int page);
    // Writes the job on screen in the chosen format; the file written, or
    // empty when nothing was (the user was told why). question: what the
    // user is asked before a page not read in full is written.
    std::string Save_Job(const QString& question);
    // The pane holds one document's report: a new one is begun below the
    // old, which goes once the document is open, or which stays (the new
    // lines going) when it cannot be.
    int Begin_Report(const std::string& name);
    void End_Report(int start, bool opened);

    // The job on screen (form_main_job.cpp): the settings it was made with
    // and those the fields hold now.
    struct TJob_Inputs {
        int Route = 0;
        unsigned Boxes = 0;
        float Values[4] = {};
        bool Valid = true;
        bool operator==(const TJob_Inputs&) const = default;
    };
    TJob_Inputs Inputs_Of_Core() const;
    TJob_Inputs Inputs_Of_Fields() const;
    TJob_Inputs Job_Made_With_;
    void Wire_Job_Inputs();
    // What must happen before the job on screen is written: made again
    // when stale, the user asked when the page is partial. False: write
    // nothing.
    bool Ready_To_Write(const QString& question);
    // Why the job on screen may not be what the user expects, for the
    // status bar and the title; empty when there is nothing to say.
    QString Job_Marks() const;
    QString Partial_Text() const;
    // Fits the view to the page and every cut path, and says so when the
    // paths reach beyond the page.
    void Show_Job_Extent();

    // Title, status bar and view notes (form_main_status.cpp).
    void Update_Title();
    // A page was read (page_no of the document): a job not saved yet.
    void Job_Changed(int page_no);
    void Show_Job_Summary();
    void Show_Saved(const std::string& file);
    bool Shows_Drop_Hint() const;
    void Draw_View_Notes(QImage& bitmap, const QFont& font);

    // Number fields (form_main_fields.cpp): marked red while their text is
    // no number, the message when the text is committed.
    bool Field_Valid(QLineEdit* edit, std::string* error) const;
    void Mark_Field(QLineEdit* edit);
    void Commit_Field(QLineEdit* edit);
    void Wire_Fields();

    // Hot folder (form_main_hot.cpp): each file converted by a worker
    // process with the window's settings, beside the document on screen.
    void Wire_Hot_Folder();
    std::vector<std::string> Hot_Args(const std::string& out_dir) const;
    THot_Folder_Watch* Hot_Watch_ = nullptr;

    // The send in hand (form_main_send.cpp).
    struct TSend_Run;
    std::unique_ptr<TSend_Run> Send_;
    void Send_Tick();
    void Send_Finish();

    std::unique_ptr<TPDF_PathCore> PathCore_;
    std::string Doc_File_, Plt_File_;
    QPushButton* Btn_Send = nullptr;
    void Build_Send();
    // The file the save button writes now; empty when it cannot tell.
    std::string Save_Target() const;
    bool First_Show_ = true;
    int Page_No_ = 0;
    bool Job_Dirty_ = false;
    // The layers of the page last read, as the layer lists offer them, and
    // the spot colours it paints, offered after them.
    std::vector<std::string> Page_Layers_, Page_Spots_;
    // The full-cut source the user set before a spot colour was chosen for
    // it by itself (empty when none was): the next page starts from it.
    std::string Flex_Before_Spot_;
    // Fills the half-cut and full-cut lists with the page's layers and spot
    // colours and makes the automatic choices.
    void Fill_Cut_Lists();
    // The source an entry of a cut list stands for: a layer name, or
    // "spot:NAME" for a spot colour's entry.
    static std::string Cut_Source(const QComboBox* list);
    QColor Color_Dlg_Last_;  // the colour dialog opens on its last choice
    // Warnings met during the load in hand (MuPDF's, and what of the page
    // could not be read), each once; shown in one box when the load ends.
    std::vector<TMsg_Line> Load_Warnings_;
    // Keeps and shows a warning the load has not met yet; other lines are
    // left to the caller.
    void Note_Warning(TMsg_Code code, const std::string& text);

    // Controls under their form names.
    QWidget* Pnl_Top = nullptr;
    QSplitter* Split_Horz = nullptr;
    QWidget* Pnl_Icons = nullptr;
    QWidget* Pnl_Icons_Right = nullptr;
    QWidget* Op_Body_Header = nullptr;
    QWidget* Op_Body = nullptr;
    QSplitter* Split_Vert = nullptr;
    QWidget* Op_Body_Main = nullptr;
    QSplitter* Splitter1 = nullptr;
    TPDF_PathView* PathView_ = nullptr;
    TPDF_TreeView* Preview_ = nullptr;
    QPlainTextEdit* Memo_Debug = nullptr;
    QStatusBar* SB_Bottom = nullptr;
    QLabel* SB_Panel0 = nullptr;
    QLabel* SB_Panel1 = nullptr;
    QLabel* SB_Job = nullptr;    // summary of the job read
    QLabel* SB_Saved = nullptr;  // the last file saved
    QLabel* SB_Step = nullptr;   // the step of a long load
    QProgressBar* SB_Progress = nullptr;
    std::unique_ptr<TLoad_Progress> Load_Progress_;
    // A close asked for during a load: done when the load ends.
    bool Close_Pending_ = false;
    // The view asked for a picture during a load and got none.
    bool Render_Skipped_ = false;
    // Runs load (a document or a page read) with the wait cursor and the
    // status bar's indicator, then catches up on what waited for its end.
    void Run_Load(const std::function<void()>& load);

    QLabel *Lbl_Menu_Optimization = nullptr, *Lbl_Menu_Correction = nullptr, *Lbl_Menu_Warning = nullptr,
           *Lbl_Menu_Layers = nullptr, *Lbl_Menu_Output_Format = nullptr;
    QCheckBox* CB_Load_Inc_FillObj = nullptr;
    QComboBox* CB_Opti_Route_Style = nullptr;
    QCheckBox *CB_Opti_SameObj = nullptr, *CB_Opti_SmallObj = nullptr, *CB_Opti_AdjStartPt = nullptr,
              *CB_Opti_Line = nullptr, *CB_Opti_Curve = nullptr, *CB_Opti_Near = nullptr;
    QLabel* Lbl_Opti_SmallObj = nullptr;
    QLineEdit *Ed_Opti_SmallObj = nullptr, *Ed_Opti_Line = nullptr, *Ed_Opti_Curve = nullptr,
              *Ed_Opti_Near = nullptr;
    QCheckBox *CB_Render_Show_Layer_Color = nullptr, *CB_Warn_Opened = nullptr, *CB_Warn_Angle = nullptr,
              *CB_Warn_Line = nullptr, *CB_Warn_Curve = nullptr, *CB_Warn_Near = nullptr;
    QLineEdit *Ed_Warn_Angle = nullptr, *Ed_Warn_Angle_Len = nullptr, *Ed_Warn_Near = nullptr;
    QLabel* Lbl_Angle_Warnning = nullptr;
    TColor_Swatch *Pnl_Warn_Opened = nullptr, *Pnl_Warn_Angle = nullptr, *Pnl_Warn_Line = nullptr,
                  *Pnl_Warn_Curve = nullptr, *Pnl_Warn_Near = nullptr, *Pnl_Plt_Overlay = nullptr;
    QLabel *Lbl_RegMark = nullptr, *Lbl_HalfCut_Name = nullptr, *Lbl_FlexCut_Name = nullptr,
           *Lbl_Curve_Delta = nullptr, *Lbl_Hint = nullptr;
    QLineEdit *Ed_RegMark = nullptr, *Ed_Curve_Delta = nullptr;
    QComboBox *CB_HalfCut_Name = nullptr, *CB_FlexCut_Name = nullptr, *CB_Doc_Format = nullptr,
              *CB_Plot_Scale = nullptr;
    QGroupBox* GB_Deprecated = nullptr;
    QPushButton* Btn_Obj_Dump = nullptr;
    QCheckBox* CB_Load_PDF_Source = nullptr;
    QCheckBox *CB_Layer_RegMark = nullptr, *CB_Layer_HalfCut = nullptr, *CB_Layer_FullCut = nullptr,
              *CB_Layer_GPGL = nullptr;

    TImage_Button *Btn_Reset = nullptr, *Btn_Rotate = nullptr, *Btn_Flip_Horz = nullptr, *Btn_Flip_Vert = nullptr,
                  *Btn_Show_Start_Point = nullptr, *Btn_Show_Path = nullptr, *Btn_Show_Node = nullptr,
                  *Btn_File = nullptr, *Btn_HotFolder = nullptr;

    QAction *Menu_File_Open = nullptr, *Menu_File_Close = nullptr, *Menu_File_Exit = nullptr,
            *Menu_English = nullptr, *Menu_Korean = nullptr, *Menu_Setup = nullptr, *MorcalWebSite1 = nullptr,
            *Menu_About = nullptr, *Menu_File_Save = nullptr;
    // The toolbar's actions, the plot overlay and the view's zoom as menu
    // entries with shortcuts.
    QAction *Act_Reset = nullptr, *Act_Rotate = nullptr, *Act_Flip_Horz = nullptr, *Act_Flip_Vert = nullptr,
            *Act_Show_Start_Point = nullptr, *Act_Show_Path = nullptr, *Act_Show_Node = nullptr,
            *Act_Overlay = nullptr, *Act_Fit = nullptr, *Act_Zoom_In = nullptr, *Act_Zoom_Out = nullptr;
};
