// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window's controls: created under their form names, placed as the
// operators know the window, and wired to their handlers.
#include "app/blank_gap_style.h"
#include "app/color_swatch.h"
#include "app/form_main.h"
#include "app/image_button.h"
#include "app/load_progress.h"
#include "app/splash_picture.h"
#include "app/splitter.h"
#include "app/ui_style.h"
#include "core/route_style.h"
#include "output/out_format.h"
#include "output/plot_read.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Field_Blue = Qt_Color(0xFFEDDB);
const QColor Splitter_Color = Qt_Color(0x525252);
const QColor Edit_Text = Qt_Color(0x808080);
constexpr int Row_H = 22;  // pitch of the top panel's rows
constexpr int Row_0 = 34;  // first row under the section titles
constexpr int Edit_H = 16;
constexpr int Edit_Min_W = 16;
constexpr int Edit_Margins = 5;  // a borderless line edit's own margins
constexpr int Edit_Gap = 3;      // between a field and its caption's letters

int Row_Y(int row) { return Row_0 + row * Row_H; }

QCheckBox* Make_Check(QWidget* parent, const char* name, const char* text, int x, int y, bool checked = false)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    box->setChecked(checked);
    box->move(x, y);
    box->adjustSize();
    return box;
}

QLabel* Make_Label(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLabel* Make_Title(QWidget* parent, const char* name, const char* text, int x)
{
    QLabel* label = Make_Label(parent, name, text, x, 8);
    label->setFont(Title_Font());
    label->adjustSize();
    return label;
}

// The number fields: borderless, grey text on white, laid over the blanks
// of a caption by Place_Edits.
QLineEdit* Make_Edit(QWidget* parent, const char* name, const char* text)
{
    auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
    edit->setObjectName(name);
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    edit->setTextMargins(0, 0, 0, 0);
    Set_Colors(edit, Qt::white, Edit_Text);
    edit->resize(36, Edit_H);
    return edit;
}

QComboBox* Make_List(QWidget* parent, const char* name, const QStringList& items, int index, int x, int y, int w)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    if (index >= 0 && index < list->count())
        list->setCurrentIndex(index);
    list->setGeometry(x, y, w, Row_H);
    return list;
}

TColor_Swatch* Make_Swatch(QWidget* parent, const char* name, TColor color, int x, int y)
{
    auto* swatch = new TColor_Swatch(color, parent);
    swatch->setObjectName(name);
    swatch->move(x, y + 4);
    return swatch;
}

TImage_Button* Make_Button(QWidget* parent, const char* name, TTool_Icon icon, bool toggle, const char* hint)
{
    auto* button = new TImage_Button(icon, toggle, parent);
    button->setObjectName(name);
    if (hint)
        button->setToolTip(hint);
    return button;
}

QSplitter* Make_Splitter(const char* name, Qt::Orientation orientation)
{
    auto* split = new TSplitter(orientation, Splitter_Color);
    split->setObjectName(name);
    split->setHandleWidth(3);
    split->setChildrenCollapsible(false);
    return split;
}

// Where a control's caption starts inside the control.
int Caption_Left(QWidget* control)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).left();
    }
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->contentsRect().left() + label->margin() + std::max(0, label->indent());
    return 0;
}

QString Caption_Of(QWidget* control)
{
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    return {};
}

// Sizes a caption's control to its text, and wider where the last letter's
// ink reaches past its advance (a bold "t", a closing parenthesis), which
// the control would otherwise cut off.
void Fit_Caption(QWidget* control)
{
    control->adjustSize();
    const QString text = Caption_Of(control);
    if (text.isEmpty())
        return;
    const QFontMetrics fm(control->font());
    const int extra = Blank_Extra(control);
    const int ink = Caption_Left(control) + fm.boundingRect(text).right() + 1 + extra;
    if (ink > control->width() || extra > 0)
        control->resize(std::max(ink, control->width() + extra), control->height());
}

// The least width of a number field: its text with the line edit's own
// margins.
int Edit_Width(QLineEdit* edit)
{
    return std::max(Edit_Min_W, QFontMetrics(edit->font()).horizontalAdvance(edit->text()) + Edit_Margins);
}

// Lays edit over the longest run of blanks in control's caption, centred
// on it, with Edit_Gap pixels of the caption's ground to the letters on
// either side. Where the font's blanks are too narrow for that (the Korean
// captions, and the English ones in a font with narrow blanks), the run
// alone is drawn wider: widening the font's word spacing would widen every
// other gap between the caption's words too.
void Place_Over_Blanks(QWidget* control, QLineEdit* edit)
{
    const QString text = Caption_Of(control);
    const auto [start, len] = Blank_Run(text);
    const QFontMetrics fm(control->font());
    const int run = fm.horizontalAdvance(text.left(start + len)) - fm.horizontalAdvance(text.left(start));
    const int extra = len > 0 ? std::max(0, Edit_Width(edit) + 2 * Edit_Gap - run) : 0;
    Set_Blank_Extra(control, extra);
    Fit_Caption(control);
    const int run_left = control->x() + Caption_Left(control) + fm.horizontalAdvance(text.left(start));
    const int run_width = run + extra;
    // The field takes the blanks but Edit_Gap at either end: filling them
    // all would set it right against the letters.
    const int width = std::max(Edit_Width(edit), run_width - 2 * Edit_Gap);
    edit->setGeometry(run_left + (run_width - width) / 2, control->y() + (control->height() - Edit_H) / 2, width,
                      Edit_H);
    edit->raise();
}

// In the table's order, which keeps the stored indexes of the entries.
QStringList Route_Items()
{
    QStringList items;
    for (const auto& r : Route_Styles)
        items << QString::fromUtf8(r.List_Text);
    return items;
}

QStringList Doc_Format_Items()
{
    QStringList items;
    for (const auto& p : Out_Presets)
        items << QString::fromUtf8(p.Text);
    return items;
}

QStringList Plot_Scale_Items()
{
    QStringList items;
    for (int i = 0; i < Plot_Scale_Count; ++i)
        items << QString::fromUtf8(Plot_Scale(i).Text);
    return items;
}

}  // namespace

void TForm_Main::Build_Window()
{
    setObjectName("Form_Main");
    // The program's icon on the application as well: the dialogs, message
    // boxes and the hot folder window are windows of their own and show the
    // platform's blank icon otherwise.
    const QIcon icon = Program_Icon();
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
    setFont(Ui_Font(12));
    setMinimumSize(660, 800);
    resize(1021, 886);

    Build_Menus();

    Split_Horz = Make_Splitter("Split_Horz", Qt::Vertical);
    Split_Horz->addWidget(Build_Top_Panel());
    auto* lower = new QWidget;
    auto* lower_lay = new QVBoxLayout(lower);
    lower_lay->setContentsMargins(0, 0, 0, 0);
    lower_lay->setSpacing(0);
    lower_lay->addWidget(Build_Toolbar());
    lower_lay->addWidget(Build_Header());
    lower_lay->addWidget(Build_Body(), 1);
    Split_Horz->addWidget(lower);
    Split_Horz->setStretchFactor(0, 0);
    Split_Horz->setStretchFactor(1, 1);
    Split_Horz->setSizes({240, 600});
    setCentralWidget(Split_Horz);

    Build_Status();
    Build_Key_Actions();
    Place_Edits();
}

QWidget* TForm_Main::Build_Top_Panel()
{
    Pnl_Top = new QWidget;
    Pnl_Top->setObjectName("Pnl_Top");
    Pnl_Top->setMinimumHeight(60);
    Pnl_Top->setMaximumHeight(240);
    Set_Colors(Pnl_Top, Silver);
    QWidget* p = Pnl_Top;

    constexpr int X_Opt = 12, X_Cor = 196, X_Warn = 410, X_Lay = 630, X_Out = 804;
    Lbl_Menu_Optimization = Make_Title(p, "Lbl_Menu_Optimization", "Optimization", X_Opt);
    Lbl_Menu_Correction = Make_Title(p, "Lbl_Menu_Correction", "Auto Correction", X_Cor);
    Lbl_Menu_Warning = Make_Title(p, "Lbl_Menu_Warning", "Show Warning", X_Warn);
    Lbl_Menu_Layers = Make_Title(p, "Lbl_Menu_Layers", "Layers", X_Lay);
    Lbl_Menu_Output_Format = Make_Title(p, "Lbl_Menu_Output_Format", "Output Format", X_Out);

    // Optimization: the route and what the page reading keeps.
    CB_Opti_Route_Style = Make_List(p, "CB_Opti_Route_Style", Route_Items(), 2, X_Opt, Row_Y(0), 150);
    CB_Opti_AdjStartPt = Make_Check(p, "CB_Opti_AdjStartPt", "Adjust Start Point", X_Opt, Row_Y(1) + 4, true);
    CB_Load_Inc_FillObj = Make_Check(p, "CB_Load_Inc_FillObj", "Include Fill Object", X_Opt, Row_Y(2) + 4);
    CB_Make_Contour = Make_Check(p, "CB_Make_Contour", "Contour Cut           mm", X_Opt, Row_Y(3) + 4);
    Ed_Make_Contour = Make_Edit(p, "Ed_Make_Contour", "2.0");

    // Auto correction: the passes and their thresholds.
    CB_Opti_SameObj = Make_Check(p, "CB_Opti_SameObj", "Remove Same Object", X_Cor, Row_Y(0), true);
    CB_Opti_SmallObj = Make_Check(p, "CB_Opti_SmallObj", "Remove Small Object", X_Cor, Row_Y(1), true);
    Lbl_Opti_SmallObj = Make_Label(p, "Lbl_Opti_SmallObj", "(Length :         mm)", X_Cor + 20, Row_Y(2) + 2);
    Ed_Opti_SmallObj = Make_Edit(p, "Ed_Opti_SmallObj", "0.1");
    CB_Opti_Line = Make_Check(p, "CB_Opti_Line", "Adjacent Line            mm", X_Cor, Row_Y(3), true);
    Ed_Opti_Line = Make_Edit(p, "Ed_Opti_Line", "0.2");
    CB_Opti_Curve = Make_Check(p, "CB_Opti_Curve", "Adjacent Curve          mm", X_Cor, Row_Y(4), true);
    Ed_Opti_Curve = Make_Edit(p, "Ed_Opti_Curve", "1.0");
    CB_Opti_Near = Make_Check(p, "CB_Opti_Near", "Adjacent Object         mm", X_Cor, Row_Y(5), true);
    Ed_Opti_Near = Make_Edit(p, "Ed_Opti_Near", "5.0");

    // Warnings, each with the colour it is drawn in.
    constexpr int X_Swatch = X_Warn + 196;
    CB_Render_Show_Layer_Color = Make_Check(p, "CB_Render_Show_Layer_Color", "Colored Layer", X_Warn, Row_Y(0));
    CB_Warn_Opened = Make_Check(p, "CB_Warn_Opened", "Warn Open Object", X_Warn, Row_Y(1));
    Pnl_Warn_Opened = Make_Swatch(p, "Pnl_Warn_Opened", 0x2492FF, X_Swatch, Row_Y(1));
    CB_Warn_Angle = Make_Check(p, "CB_Warn_Angle", "Warn Angle         deg.", X_Warn, Row_Y(2));
    Ed_Warn_Angle = Make_Edit(p, "Ed_Warn_Angle", "35");
    Pnl_Warn_Angle = Make_Swatch(p, "Pnl_Warn_Angle", 0xFF00FF, X_Swatch, Row_Y(2));
    Lbl_Angle_Warnning = Make_Label(p, "Lbl_Angle_Warnning", "(         mm over)", X_Warn + 20, Row_Y(3) + 2);
    Ed_Warn_Angle_Len = Make_Edit(p, "Ed_Warn_Angle_Len", "5.0");
    CB_Warn_Line = Make_Check(p, "CB_Warn_Line", "Warn Adjacent Line", X_Warn, Row_Y(4));
    Pnl_Warn_Line = Make_Swatch(p, "Pnl_Warn_Line", 0x0000FF, X_Swatch, Row_Y(4));
    CB_Warn_Curve = Make_Check(p, "CB_Warn_Curve", "Warn Adjacent Curve", X_Warn, Row_Y(5));
    Pnl_Warn_Curve = Make_Swatch(p, "Pnl_Warn_Curve", 0x40FF00, X_Swatch, Row_Y(5));
    CB_Warn_Near = Make_Check(p, "CB_Warn_Near", "Warn Adjacent        mm", X_Warn, Row_Y(6));
    Ed_Warn_Near = Make_Edit(p, "Ed_Warn_Near", "2.0");
    Pnl_Warn_Near = Make_Swatch(p, "Pnl_Warn_Near", 0xFF8000, X_Swatch, Row_Y(6));

    // Layers: the mark result and the two cut layers.
    Lbl_RegMark = Make_Label(p, "Lbl_RegMark", "Reg. Mark", X_Lay, Row_Y(0));
    Ed_RegMark = new QLineEdit(p);
    Ed_RegMark->setObjectName("Ed_RegMark");
    Ed_RegMark->setReadOnly(true);
    Ed_RegMark->setFrame(false);
    Ed_RegMark->setGeometry(X_Lay, Row_Y(0) + 18, 160, 20);
    Set_Colors(Ed_RegMark, Field_Blue, Qt::black);
    Lbl_HalfCut_Name = Make_Label(p, "Lbl_HalfCut_Name", "Layer 1", X_Lay, Row_Y(2));
    // The form stores "HalfCut" as the list's text; start-up reads it.
    CB_HalfCut_Name = Make_List(p, "CB_HalfCut_Name", {"HalfCut"}, 0, X_Lay, Row_Y(2) + 18, 160);
    Set_Colors(CB_HalfCut_Name, Field_Blue, Qt::black);
    Lbl_FlexCut_Name = Make_Label(p, "Lbl_FlexCut_Name", "Layer 2", X_Lay, Row_Y(4));
    CB_FlexCut_Name = Make_List(p, "CB_FlexCut_Name", {}, -1, X_Lay, Row_Y(4) + 18, 160);

    // Output format.
    CB_Doc_Format = Make_List(p, "CB_Doc_Format", Doc_Format_Items(), 4, X_Out, Row_Y(0), 210);
    Lbl_Curve_Delta = Make_Label(p, "Lbl_Curve_Delta", "Curve Resolution :          mm", X_Out, Row_Y(1) + 6);
    Ed_Curve_Delta = Make_Edit(p, "Ed_Curve_Delta", "0.01");
    GB_Deprecated = new QGroupBox("Deprecated", p);
    GB_Deprecated->setObjectName("GB_Deprecated");
    GB_Deprecated->setGeometry(X_Out, Row_Y(3), 200, 70);
    Btn_Obj_Dump = new QPushButton("Dump Objs", GB_Deprecated);
    Btn_Obj_Dump->setObjectName("Btn_Obj_Dump");
    Btn_Obj_Dump->setGeometry(8, 20, 90, 24);
    CB_Load_PDF_Source = Make_Check(GB_Deprecated, "CB_Load_PDF_Source", "PDF Source", 104, 24);
    return Pnl_Top;
}

QWidget* TForm_Main::Build_Toolbar()
{
    Pnl_Icons = new QWidget;
    Pnl_Icons->setObjectName("Pnl_Icons");
    Pnl_Icons->setFixedHeight(52);
    Set_Colors(Pnl_Icons, Qt::black, Qt::white);
    auto* lay = new QHBoxLayout(Pnl_Icons);
    lay->setContentsMargins(4, 1, 4, 1);
    lay->setSpacing(2);

    Btn_Reset = Make_Button(Pnl_Icons, "Btn_Reset", tiReset, false, "Reset");
    Btn_Rotate = Make_Button(Pnl_Icons, "Btn_Rotate", tiRotate, false, "Rotate 90");
    Btn_Flip_Horz = Make_Button(Pnl_Icons, "Btn_Flip_Horz", tiFlip_Horz, false, "Flip Horizontal");
    Btn_Flip_Vert = Make_Button(Pnl_Icons, "Btn_Flip_Vert", tiFlip_Vert, false, "Flip Vertical");
    Btn_Show_Start_Point = Make_Button(Pnl_Icons, "Btn_Show_Start_Point", tiStart_Point, true, "Show start point");
    Btn_Show_Start_Point->Set_Pressed(true);
    Btn_Show_Path = Make_Button(Pnl_Icons, "Btn_Show_Path", tiPath, true, "Show cutting sequence");
    Btn_Show_Node = Make_Button(Pnl_Icons, "Btn_Show_Node", tiNode, true, "Show cutting path");
    for (auto* b : {Btn_Reset, Btn_Rotate, Btn_Flip_Horz, Btn_Flip_Vert, Btn_Show_Start_Point, Btn_Show_Path,
                    Btn_Show_Node})
        lay->addWidget(b);
    lay->addStretch(1);

    Pnl_Icons_Right = new QWidget(Pnl_Icons);
    Pnl_Icons_Right->setObjectName("Pnl_Icons_Right");
    auto* right = new QHBoxLayout(Pnl_Icons_Right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    Btn_File = Make_Button(Pnl_Icons_Right, "Btn_File", tiFile, false, nullptr);
    Btn_HotFolder = Make_Button(Pnl_Icons_Right, "Btn_HotFolder", tiHotFolder, true,
                                "Hot folder: convert the files dropped into the input folder set in Setup");
    right->addWidget(Btn_File);
    right->addWidget(Btn_HotFolder);
    lay->addWidget(Pnl_Icons_Right);
    return Pnl_Icons;
}

QWidget* TForm_Main::Build_Header()
{
    // Never shown: its controls only hold state the code reads and sets.
    Op_Body_Header = new QWidget;
    Op_Body_Header->setObjectName("Op_Body_Header");
    auto* lay = new QHBoxLayout(Op_Body_Header);
    CB_Layer_RegMark = Make_Check(Op_Body_Header, "CB_Layer_RegMark", "Regs Mark", 0, 0, true);
    CB_Layer_HalfCut = Make_Check(Op_Body_Header, "CB_Layer_HalfCut", "Half Cut", 0, 0, true);
    CB_Layer_FullCut = Make_Check(Op_Body_Header, "CB_Layer_FullCut", "Full Cut", 0, 0, true);
    CB_Layer_GPGL = Make_Check(Op_Body_Header, "CB_Layer_GPGL", "GPGL,DMPL,PLT", 0, 0, false);
    Pnl_Plt_Overlay = Make_Swatch(Op_Body_Header, "Pnl_Plt_Overlay", 0xFF8000, 0, 0);
    CB_Plot_Scale = Make_List(Op_Body_Header, "CB_Plot_Scale", Plot_Scale_Items(), 4, 0, 0, 280);
    Lbl_Hint = Make_Label(Op_Body_Header, "Lbl_Hint", "삭제 예정", 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{CB_Layer_RegMark, CB_Layer_HalfCut, CB_Layer_FullCut,
                                                      CB_Layer_GPGL, Pnl_Plt_Overlay, CB_Plot_Scale, Lbl_Hint})
        lay->addWidget(w);
    lay->addStretch(1);
    Op_Body_Header->hide();
    return Op_Body_Header;
}

QWidget* TForm_Main::Build_Body()
{
    Op_Body = new QWidget;
    Op_Body->setObjectName("Op_Body");
    auto* lay = new QVBoxLayout(Op_Body);
    lay->setContentsMargins(0, 0, 0, 0);

    Split_Vert = Make_Splitter("Split_Vert", Qt::Horizontal);
    Preview_ = new TPDF_TreeView;
    Preview_->setObjectName("Preview");
    Preview_->Set_Color(14803425);
    Split_Vert->addWidget(Preview_);

    Op_Body_Main = new QWidget;
    Op_Body_Main->setObjectName("Op_Body_Main");
    auto* main_lay = new QVBoxLayout(Op_Body_Main);
    main_lay->setContentsMargins(0, 0, 0, 0);
    Splitter1 = Make_Splitter("Splitter1", Qt::Horizontal);
    PathView_ = new TPDF_PathView;
    PathView_->setObjectName("PathView");
    Splitter1->addWidget(PathView_);
    Memo_Debug = new QPlainTextEdit;
    Memo_Debug->setObjectName("Memo_Debug");
    Memo_Debug->setFrameShape(QFrame::NoFrame);
    Memo_Debug->setReadOnly(true);
    Memo_Debug->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_Debug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Debug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Set_Colors(Memo_Debug, Qt_Color(0xFFEFDF), Qt_Color(0x5A5A5A));
    Memo_Debug->setPlainText("drag & drop *.pdf or *.ai");
    // A pane that shows its newest line keeps showing it when its range
    // grows later (a relayout of the window, a late layout of the text); one
    // scrolled back by the user stays where it is.
    QScrollBar* lines = Memo_Debug->verticalScrollBar();
    connect(lines, &QScrollBar::rangeChanged, Memo_Debug, [lines, last_max = lines->maximum()](int, int max) mutable {
        if (lines->value() >= last_max)
            lines->setValue(max);
        last_max = max;
    });
    Splitter1->addWidget(Memo_Debug);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({520, 313});
    main_lay->addWidget(Splitter1);

    Split_Vert->addWidget(Op_Body_Main);
    Split_Vert->setStretchFactor(0, 0);
    Split_Vert->setStretchFactor(1, 1);
    Split_Vert->setSizes({169, 836});
    lay->addWidget(Split_Vert);
    return Op_Body;
}

void TForm_Main::Build_Menus()
{
    auto named = [](QAction* a, const char* name, QKeySequence keys = {}) {
        a->setObjectName(name);
        if (!keys.isEmpty())
            a->setShortcut(keys);
        return a;
    };
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("Menu_File");
    Menu_File_Open = named(file->addAction("&Open"), "Menu_File_Open", QKeySequence("Ctrl+O"));
    Menu_File_Close = named(file->addAction("&Close"), "Menu_File_Close", QKeySequence("Ctrl+W"));
    Menu_File_Exit = named(file->addAction("&Exit"), "Menu_File_Exit", QKeySequence("Ctrl+Q"));

    QMenu* pref = menuBar()->addMenu("&Preference");
    pref->setObjectName("Menu_Preference");
    QMenu* lang = pref->addMenu("Language");
    lang->setObjectName("Menu_Language");
    Menu_English = named(lang->addAction("English"), "Menu_English");
    Menu_English->setCheckable(true);
    Menu_English->setChecked(true);
    Menu_Korean = named(lang->addAction("Korean"), "Menu_Korean");
    Menu_Korean->setCheckable(true);
    Menu_Setup = named(pref->addAction("Setup"), "Menu_Setup");

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("Help1");
    MorcalWebSite1 = named(help->addAction("&Morcal Web Site"), "MorcalWebSite1");
    MorcalWebSite1->setEnabled(!Web_Site().isEmpty());
    Menu_About = named(help->addAction("&About Tarvex Convertor"), "Menu_About");

    // Saving does what the save button does; listed so that its shortcut
    // can be found.
    Menu_File_Save = named(new QAction("&Save", this), "Menu_File_Save", QKeySequence("Ctrl+S"));
    file->insertAction(Menu_File_Exit, Menu_File_Save);
    file->insertSeparator(Menu_File_Exit);
}

void TForm_Main::Build_Status()
{
    SB_Bottom = new QStatusBar;
    SB_Bottom->setObjectName("SB_Bottom");
    SB_Panel0 = new QLabel("Build 2023.12.07  (Since 2019.03.15)");
    SB_Panel0->setObjectName("SB_Bottom_Panel0");
    SB_Panel0->setFixedWidth(250);
    SB_Panel1 = new QLabel;
    SB_Panel1->setObjectName("SB_Bottom_Panel1");
    SB_Panel1->setMinimumWidth(50);
    SB_Job = new QLabel;
    SB_Job->setObjectName("SB_Bottom_Job");
    // The job's texts give way to the load's step and bar at the right,
    // which must stay in sight whatever the window's width.
    SB_Job->setMinimumWidth(40);
    SB_Job->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SB_Saved = new QLabel;
    SB_Saved->setObjectName("SB_Bottom_Saved");
    // A long path gives way to the window's width rather than widening it.
    SB_Saved->setMinimumWidth(40);
    SB_Saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SB_Bottom->addWidget(SB_Panel0);
    SB_Bottom->addWidget(SB_Panel1);
    SB_Saved->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SB_Bottom->addWidget(SB_Job, 2);
    SB_Bottom->addWidget(SB_Saved, 1);
    // The step of a long load and its busy bar, right of the job's texts,
    // which they leave as they are.
    SB_Step = new QLabel;
    SB_Step->setObjectName("SB_Bottom_Step");
    // Wide enough for a step's name; a longer one is cut at its end.
    SB_Step->setFixedWidth(220);
    SB_Progress = new QProgressBar;
    SB_Progress->setObjectName("SB_Bottom_Progress");
    SB_Progress->setFixedWidth(120);
    SB_Bottom->addPermanentWidget(SB_Step);
    SB_Bottom->addPermanentWidget(SB_Progress);
    Load_Progress_ = std::make_unique<TLoad_Progress>(SB_Step, SB_Progress);
    setStatusBar(SB_Bottom);
}

void TForm_Main::Place_Edits()
{
    const std::pair<QWidget*, QLineEdit*> pairs[] = {
        {Lbl_Opti_SmallObj, Ed_Opti_SmallObj}, {CB_Opti_Line, Ed_Opti_Line},   {CB_Opti_Curve, Ed_Opti_Curve},
        {CB_Opti_Near, Ed_Opti_Near},           {CB_Warn_Angle, Ed_Warn_Angle}, {Lbl_Angle_Warnning, Ed_Warn_Angle_Len},
        {CB_Warn_Near, Ed_Warn_Near},           {Lbl_Curve_Delta, Ed_Curve_Delta},
        {CB_Make_Contour, Ed_Make_Contour},
    };
    // Captions change length with the language.
    for (QWidget* w : Pnl_Top->findChildren<QWidget*>())
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w))
            Fit_Caption(w);
    for (const auto& [control, edit] : pairs)
        Place_Over_Blanks(control, edit);
}
