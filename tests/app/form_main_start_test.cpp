// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window after start-up, its languages, its number fields in
// other locales, and what its option boxes, toggles and swatches change.
#include "app/color_swatch.h"
#include "app/form_setup.h"
#include "app/form_splash.h"
#include "app/image_button.h"
#include "app/common/multilang.h"
#include "app/version_text.h"
#include "app_fixture.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace app_test {
namespace {

// Checks the window as it is built, before a document is opened, and then calls Apply_Settings
// once. The first part pins what the fields show and what the core holds, which differ in places;
// the last lines show them brought together. A new default for a field or a core option has to be
// changed here too.
TEST_F(Form_Main_Test, start_up_state)
{
    EXPECT_EQ(Form->objectName(), "Form_Main");
    EXPECT_EQ(Form->windowTitle(), Base_Title());
    EXPECT_EQ(Form->size(), QSize(1021, 886));
    EXPECT_EQ(Form->minimumSize(), QSize(660, 800));
    EXPECT_TRUE(Form->Doc_File().empty());
    EXPECT_TRUE(Form->First_Show());

    // The angle field shows 35 while the core keeps its stored 160 until
    // the settings are first applied.
    EXPECT_EQ(Child<QLineEdit>("Ed_Warn_Angle")->text(), "35");
    EXPECT_FLOAT_EQ(Core().Warn_Angle, 160.f);
    EXPECT_EQ(Core().Layer_HalfCut, "HalfCut");
    EXPECT_EQ(Core().Layer_FlexCut, "FlexCut");
    EXPECT_EQ(Child<QComboBox>("CB_Opti_Route_Style")->currentText(), "Route TSPOpt");
    // "Route Best" is appended: the other entries keep their indexes.
    EXPECT_EQ(Child<QComboBox>("CB_Opti_Route_Style")->currentIndex(), 2);
    EXPECT_EQ(Child<QComboBox>("CB_Opti_Route_Style")->count(), 5);
    EXPECT_EQ(Child<QComboBox>("CB_Opti_Route_Style")->itemText(4), "Route Best");
    // The box already shows "Route TSPOpt" while the core still holds rsRoute_TSP; as with the
    // angle, the two agree only after Apply_Settings.
    EXPECT_EQ(Core().Opti_Route_Style, rsRoute_TSP);
    EXPECT_EQ(Child<QComboBox>("CB_HalfCut_Name")->count(), 0);
    EXPECT_EQ(Child<QComboBox>("CB_FlexCut_Name")->count(), 0);
    EXPECT_EQ(Child<QComboBox>("CB_Doc_Format")->currentIndex(), 4);
    // The comparison is exact, so the blank at the end of "PDF " counts.
    EXPECT_EQ(Child<QComboBox>("CB_Doc_Format")->itemText(0), "PDF ");
    EXPECT_EQ(Child<QComboBox>("CB_Plot_Scale")->currentIndex(), 4);
    // isHidden tells whether the widget itself was hidden, whatever the state of its window.
    // isVisible would be false for every control of a window not on screen and could not tell
    // these cases apart.
    EXPECT_TRUE(Child<QGroupBox>("GB_Deprecated")->isHidden());
    EXPECT_TRUE(Child<QWidget>("Op_Body_Header")->isHidden());
    EXPECT_FALSE(Child<QWidget>("Btn_HotFolder")->isHidden());
    EXPECT_TRUE(Child<TImage_Button>("Btn_Show_Start_Point")->Pressed());
    EXPECT_FALSE(Child<TImage_Button>("Btn_Show_Path")->Pressed());
    EXPECT_EQ(Memo_Text(), "drag & drop *.pdf or *.ai");
    EXPECT_EQ(Child<QLabel>("SB_Bottom_Panel0")->text(), "Build 2023.12.07  (Since 2019.03.15)");
    // The version label is checked twice: against the text built from the build's own macros, and
    // against the written-out text below. A new version or build number therefore needs the
    // literal changed as well.
    EXPECT_EQ(Child<QLabel>("SB_Bottom_Panel1")->text().toStdString(), Version_Text(VANTREL_VERSION, VANTREL_BUILD));
    EXPECT_EQ(Child<QLabel>("SB_Bottom_Panel1")->text(), "Ver 1.0.2 Build 779");

    // The core's options as stored with the window: the near pass on.
    const TCoreOptions stored{coOpti_Route, coOpti_SameObj, coOpti_SmallObj, coOpti_AdjStartPt, coOpti_Line,
                              coOpti_Curve, coOpti_Angle,   coOpti_Near,     coRender_Show_iObj};
    // The whole set is compared, so an option that is on without being listed fails the test just
    // as a missing one does. None of the coRender_Warn_ options is in it.
    EXPECT_EQ(Core().Options, stored);

    // Applying carries the fields into the core: the angle goes from 160 to the 35 on screen, and
    // the route style from rsRoute_TSP to the rsRoute_TSPOpt the box has shown since the start.
    ASSERT_TRUE(Form->Apply_Settings());
    EXPECT_FLOAT_EQ(Core().Warn_Angle, 35.f);
    EXPECT_FLOAT_EQ(Core().Opti_SmallObj, 0.1f);
    EXPECT_EQ(Core().Opti_Route_Style, rsRoute_TSPOpt);
    EXPECT_EQ(Core().Opti_Route_Level, rlHigh);
}

// The controls are found by object name, at any depth below the window. The other tests reach them
// by the same names through Child, so renaming a control breaks them too. EXPECT is used instead
// of ASSERT so that one run reports every missing name.
TEST_F(Form_Main_Test, controls_carry_their_form_names)
{
    for (const char* name :
         {"Pnl_Top", "Split_Horz", "Pnl_Icons", "Pnl_Icons_Right", "Op_Body_Header", "Op_Body", "Preview",
          "Split_Vert", "Op_Body_Main", "PathView", "Splitter1", "Memo_Debug", "SB_Bottom", "Lbl_Menu_Optimization",
          "Lbl_Menu_Correction", "Lbl_Menu_Warning", "Lbl_Menu_Layers", "Lbl_Menu_Output_Format",
          "CB_Load_Inc_FillObj", "CB_Opti_Route_Style", "CB_Opti_SameObj", "CB_Opti_SmallObj", "Lbl_Opti_SmallObj",
          "Ed_Opti_SmallObj", "CB_Opti_AdjStartPt", "CB_Opti_Line", "Ed_Opti_Line", "CB_Opti_Curve", "Ed_Opti_Curve",
          "CB_Opti_Near", "Ed_Opti_Near", "CB_Render_Show_Layer_Color", "CB_Warn_Opened", "CB_Warn_Angle",
          "Ed_Warn_Angle", "Lbl_Angle_Warnning", "Ed_Warn_Angle_Len", "CB_Warn_Line", "CB_Warn_Curve",
          "CB_Warn_Near", "Ed_Warn_Near", "Pnl_Warn_Opened", "Pnl_Warn_Angle", "Pnl_Warn_Line", "Pnl_Warn_Curve",
          "Pnl_Warn_Near", "Lbl_RegMark", "Ed_RegMark", "Lbl_HalfCut_Name", "CB_HalfCut_Name", "Lbl_FlexCut_Name",
          "CB_FlexCut_Name", "CB_Doc_Format", "Lbl_Curve_Delta", "Ed_Curve_Delta", "GB_Deprecated", "Btn_Obj_Dump",
          "CB_Load_PDF_Source", "Btn_Reset", "Btn_Rotate", "Btn_Flip_Horz", "Btn_Flip_Vert",
          "Btn_Show_Start_Point", "Btn_Show_Path", "Btn_Show_Node", "Btn_File", "Btn_HotFolder",
          "CB_Layer_RegMark", "CB_Layer_HalfCut", "CB_Layer_FullCut", "CB_Layer_GPGL", "Pnl_Plt_Overlay",
          "CB_Plot_Scale", "Lbl_Hint"})
        EXPECT_NE(Form->findChild<QWidget*>(name), nullptr) << name;
    // Menu entries are actions, not widgets, so the widget search above would not find them and
    // they need a list of their own.
    for (const char* name : {"Menu_File_Open", "Menu_File_Close", "Menu_File_Exit", "Menu_English", "Menu_Korean",
                             "Menu_Setup", "MorcalWebSite1", "Menu_About"})
        EXPECT_NE(Form->findChild<QAction*>(name), nullptr) << name;
    EXPECT_EQ(Child<QAction>("Menu_File_Open")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(Child<QAction>("Menu_File_Close")->shortcut(), QKeySequence("Ctrl+W"));
    EXPECT_EQ(Child<QAction>("Menu_File_Save")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(Child<QAction>("Menu_File_Exit")->shortcut(), QKeySequence("Ctrl+Q"));
    // The hints, followed by their shortcuts.
    EXPECT_EQ(Child<QWidget>("Btn_Rotate")->toolTip(), "Rotate 90 (R)");
    EXPECT_EQ(Child<QWidget>("Btn_Show_Path")->toolTip(), "Show cutting sequence (P)");
    // Every caption line of the language table has its control.
    for (int no = 1; no <= 21; ++no)
        EXPECT_NE(Form->findChild<QWidget*>(QString::fromStdString(Lang_Control_Name(no))), nullptr) << no;
}

// A language change puts the number fields back to their defaults, whatever was typed. Each field
// first gets a value that is not its default, since otherwise the reset could not be told from a
// field left alone.
TEST_F(Form_Main_Test, korean_and_back_resets_the_fields)
{
    auto* curve = Child<QLineEdit>("Ed_Curve_Delta");
    auto* angle = Child<QLineEdit>("Ed_Warn_Angle");
    auto* near = Child<QLineEdit>("Ed_Warn_Near");
    auto* line = Child<QLineEdit>("Ed_Opti_Line");
    curve->setText("0.5");
    angle->setText("50");
    near->setText("3");
    line->setText("0.7");
    EXPECT_FLOAT_EQ(Core().Warn_Angle, 50.f);  // the warning fields act at once
    EXPECT_FLOAT_EQ(Core().Warn_Near, 3.f);

    Child<QAction>("Menu_Korean")->trigger();
    EXPECT_TRUE(Child<QAction>("Menu_Korean")->isChecked());
    EXPECT_FALSE(Child<QAction>("Menu_English")->isChecked());
    EXPECT_EQ(Child<QCheckBox>("CB_Opti_SameObj")->text(), QString::fromUtf8("중복 객체 제거"));
    // The run of blanks before "mm" belongs to the caption: the number field lies on it. The
    // blanks are compared one for one, so widening the gap means changing this text as well.
    EXPECT_EQ(Child<QLabel>("Lbl_Curve_Delta")->text(), QString::fromUtf8("커브 분해 해상도:           mm"));
    EXPECT_EQ(Child<QGroupBox>("GB_Deprecated")->title(), QString::fromUtf8("삭제예정"));
    EXPECT_EQ(Child<QPushButton>("Btn_Obj_Dump")->text(), QString::fromUtf8("객체 List"));
    EXPECT_EQ(curve->text(), "0.01");
    EXPECT_EQ(angle->text(), "35");
    EXPECT_EQ(near->text(), "2.0");
    EXPECT_EQ(line->text(), "0.2");
    // The core follows the reset, not only the text: the 50 and 3 typed above are 35 and 2 again
    // without a call of Apply_Settings.
    EXPECT_FLOAT_EQ(Core().Warn_Angle, 35.f);
    EXPECT_FLOAT_EQ(Core().Warn_Near, 2.f);
    // Texts outside the table stay.
    EXPECT_EQ(Child<QLabel>("Lbl_Menu_Warning")->text(), "Show Warning");

    // The field is moved off its default once more, so that the way back to English is seen to
    // reset it too: 2.50 becomes 0.01.
    curve->setText("2.50");
    Child<QAction>("Menu_English")->trigger();
    EXPECT_TRUE(Child<QAction>("Menu_English")->isChecked());
    EXPECT_FALSE(Child<QAction>("Menu_Korean")->isChecked());
    EXPECT_EQ(Child<QCheckBox>("CB_Opti_SameObj")->text(), "Remove Same Object");
    EXPECT_EQ(Child<QCheckBox>("CB_Opti_Line")->text(), "Adjacent Line            mm");
    EXPECT_EQ(curve->text(), "0.01");
}

TEST_F(Form_Main_Test, korean_captions_have_a_font_with_hangul)
{
    const QStringList korean = QFontDatabase::families(QFontDatabase::Korean);
    // Without a Hangul font on the machine there is nothing the captions could be drawn in, so the
    // test is skipped and not failed.
    if (korean.isEmpty())
        GTEST_SKIP() << "no font with Hangul installed (fonts-noto-cjk)";
    Form->Apply_Language(false);
    auto* box = Child<QCheckBox>("CB_Opti_SameObj");
    // The font the captions are drawn in must itself cover Hangul, or the
    // Korean captions would depend on a glyph fallback.
    const QString used = QFontInfo(box->font()).family();
    // The family tested is the one QFontInfo reports as really matched, which can differ from the
    // one the control's font asks for. The message prints both, to show where a wrong match came
    // from.
    EXPECT_TRUE(QFontDatabase::writingSystems(used).contains(QFontDatabase::Korean))
        << used.toStdString() << " from " << box->font().families().join(",").toStdString() << " / " << box->font().family().toStdString();
}

TEST_F(Form_Main_Test, number_fields_use_the_locale_separator)
{
    // A locale with a decimal comma, as the user's default.
    struct TLocale_Guard {
        // A default-constructed QLocale copies the default in force, here the one before the
        // change. The destructor puts it back on every way out of the test, a failed ASSERT
        // included; otherwise later tests in the same process would run with a decimal comma.
        QLocale Before;
        ~TLocale_Guard() { QLocale::setDefault(Before); }
    } guard;
    // The order matters: the old window goes first, then the default locale changes, and only then
    // does SetUp build a window whose fields are written with a comma. The guard above must
    // already exist by then, or it would keep the German locale as the one to restore.
    Form.reset();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetUp();
    const std::pair<const char*, const char*> fields[] = {
        {"Ed_Opti_SmallObj", "0,1"}, {"Ed_Opti_Line", "0,2"},      {"Ed_Opti_Curve", "1,0"},
        {"Ed_Opti_Near", "5,0"},     {"Ed_Warn_Angle", "35"},      {"Ed_Warn_Angle_Len", "5,0"},
        {"Ed_Warn_Near", "2,0"},     {"Ed_Curve_Delta", "0,01"},
    };
    for (const auto& [name, text] : fields)
        EXPECT_EQ(Child<QLineEdit>(name)->text(), text) << name;
    // Reading has to use the same separator as writing: "0,1" must come back as 0.1, not as 0 or
    // 1.
    EXPECT_TRUE(Form->Apply_Settings());
    EXPECT_FLOAT_EQ(Core().Opti_SmallObj, 0.1f);
    EXPECT_FLOAT_EQ(Core().Opti_Line, 0.2f);
    EXPECT_FLOAT_EQ(Core().Opti_Curve, 1.f);
    EXPECT_FLOAT_EQ(Core().Opti_Near, 5.f);
    EXPECT_FLOAT_EQ(Core().Warn_Angle_Len, 5.f);
    EXPECT_FLOAT_EQ(Core().Warn_Near, 2.f);
    // Typed text is read with the comma as well, and the warning field acts at once: "1,5" gives
    // 1.5 with no further Apply_Settings.
    Child<QLineEdit>("Ed_Warn_Near")->setText("1,5");
    EXPECT_FLOAT_EQ(Core().Warn_Near, 1.5f);
}

// Guards against a box wired to the wrong option, or one that rewrites the whole set. The option
// bits are compared before and after each click, so the test does not depend on which boxes start
// checked.
TEST_F(Form_Main_Test, option_boxes_touch_only_their_own_option)
{
    const std::pair<const char*, TCoreOption> boxes[] = {
        {"CB_Opti_SameObj", coOpti_SameObj},
        {"CB_Opti_SmallObj", coOpti_SmallObj},
        {"CB_Opti_AdjStartPt", coOpti_AdjStartPt},
        {"CB_Opti_Line", coOpti_Line},
        {"CB_Opti_Curve", coOpti_Curve},
        {"CB_Opti_Near", coOpti_Near},
        {"CB_Render_Show_Layer_Color", coRender_Show_Layer},
        {"CB_Warn_Opened", coRender_Warn_Opened},
        {"CB_Warn_Angle", coRender_Warn_Angle},
        {"CB_Warn_Line", coRender_Warn_Line},
        {"CB_Warn_Curve", coRender_Warn_Curve},
        {"CB_Warn_Near", coRender_Warn_Near},
    };
    for (const auto& [name, option] : boxes) {
        auto* box = Child<QCheckBox>(name);
        // Two clicks cover switching on and switching off, and leave the option as it was for the
        // next box.
        for (int click = 0; click < 2; ++click) {
            const std::uint32_t before = Core().Options.Bits();
            box->click();
            // XOR leaves just the bits that changed, and an option's value is its bit position.
            // For an option of value 3 the result must be 1 << 3 = 8; if bit 1 had changed too it
            // would be 10 and the test would fail.
            EXPECT_EQ(Core().Options.Bits() ^ before, std::uint32_t{1} << option) << name;
            // The XOR shows that the bit changed but not which way; this ties its new state to the
            // check mark.
            EXPECT_EQ(Core().Options.Has(option), box->isChecked()) << name;
        }
    }
}

TEST_F(Form_Main_Test, angle_box_reads_the_angle_with_a_dot_only)
{
    auto* angle = Child<QLineEdit>("Ed_Warn_Angle");
    auto* box = Child<QCheckBox>("CB_Warn_Angle");
    angle->setText("40");
    box->click();
    EXPECT_TRUE(Core().Options.Has(coRender_Warn_Angle));
    EXPECT_FLOAT_EQ(Core().Warn_Angle, 40.f);
    // Switched off again on purpose: the click further down must be an attempt to switch the
    // warning on with a bad number in the field.
    box->click();

    // "1.2.3" passes the field's character test but is no number: the user
    // is told once the text is committed, and neither the box nor the core
    // changes.
    angle->setText("1.2.3");
    EXPECT_TRUE(Messages.empty());
    // setText does not send editingFinished, so the signal is sent by hand, as Enter or leaving
    // the field would. Until then no message may appear, or the user would be interrupted while
    // typing.
    emit angle->editingFinished();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_FLOAT_EQ(Core().Warn_Angle, 40.f);
    // The click reads the field again and so brings a second message. The box must fall back to
    // unchecked, since a check mark without the option would show a warning that is not in force.
    box->click();
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(Core().Options.Has(coRender_Warn_Angle));
    // Letters are ignored by the field.
    angle->setText("abc");
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_FLOAT_EQ(Core().Warn_Angle, 40.f);
}

// Apply_Settings takes the optimization thresholds all together or not at all. One bad field
// returns false and gives one message that quotes the text.
TEST_F(Form_Main_Test, apply_settings_with_a_bad_number_keeps_the_thresholds)
{
    ASSERT_TRUE(Form->Apply_Settings());
    Child<QLineEdit>("Ed_Opti_SmallObj")->setText("0.7");
    Child<QLineEdit>("Ed_Opti_Line")->setText("1.2.3");
    EXPECT_FALSE(Form->Apply_Settings());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].Text.contains("1.2.3"));
    // 0.7 was a valid entry, yet the core keeps 0.1 because the field after it was bad. The 0.7
    // stays in its field and is taken by the next call that succeeds, at the end of the test.
    EXPECT_FLOAT_EQ(Core().Opti_SmallObj, 0.1f);
    EXPECT_FLOAT_EQ(Core().Opti_Line, 0.2f);
    // A word is no number at all: 0.
    Child<QLineEdit>("Ed_Opti_Line")->setText("word");
    EXPECT_TRUE(Form->Apply_Settings());
    EXPECT_FLOAT_EQ(Core().Opti_Line, 0.f);
    EXPECT_FLOAT_EQ(Core().Opti_SmallObj, 0.7f);
}

// Each toggle drives one render option, whether it is worked by the mouse or by Click().
TEST_F(Form_Main_Test, toolbar_toggles_follow_the_pressed_state)
{
    auto* path = Child<TImage_Button>("Btn_Show_Path");
    auto* node = Child<TImage_Button>("Btn_Show_Node");
    auto* start = Child<TImage_Button>("Btn_Show_Start_Point");
    QTest::mouseClick(path, Qt::LeftButton);
    EXPECT_TRUE(path->Pressed());
    EXPECT_TRUE(Core().Options.Has(coRender_Show_Route));
    QTest::mouseClick(path, Qt::LeftButton);
    EXPECT_FALSE(Core().Options.Has(coRender_Show_Route));
    node->Click();
    EXPECT_TRUE(Core().Options.Has(coRender_Show_iOp));
    // This button starts pressed, as start_up_state checks, so a single Click switches its option
    // off.
    start->Click();
    EXPECT_FALSE(start->Pressed());
    EXPECT_FALSE(Core().Options.Has(coRender_Show_iObj));

    // A press dragged off the button does nothing.
    QTest::mousePress(path, Qt::LeftButton);
    EXPECT_TRUE(path->Pressed());
    // The point is in the button's own coordinates and is meant to lie outside it. Without it
    // QTest would release at the button's centre, which counts as a click and would switch the
    // option on.
    QTest::mouseRelease(path, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_FALSE(path->Pressed());
    EXPECT_FALSE(Core().Options.Has(coRender_Show_Route));
}

TEST_F(Form_Main_Test, warning_colour_leaves_the_layer_colours)
{
    const TCore_Colors before = Core().Colors;
    QColor offered;
    // Takes the place of the colour dialog. The argument works both ways: it comes in as the
    // colour the dialog opens on and goes out as the choice, and the return value tells OK (true)
    // from Cancel (false).
    Form->OnColorDialog = [&offered](QColor& c) {
        offered = c;
        c = QColor(10, 20, 30);
        return true;
    };
    auto* swatch = Child<TColor_Swatch>("Pnl_Warn_Angle");
    QTest::mouseDClick(swatch, Qt::LeftButton);
    // The core keeps red in the lowest byte: red 10 is 0x0A, green 20 is 0x14 and blue 30 is 0x1E,
    // which makes 0x1E140A. Read in the usual RRGGBB order, red and blue would be swapped.
    EXPECT_EQ(swatch->Color(), 0x1E140Au);
    EXPECT_EQ(Core().Colors.Clr_Angle, 0x1E140Au);
    // before is a copy taken ahead of the double click, so a change to any of the ten layer
    // colours shows up here.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Core().Colors.Clr_Layer[i], before.Clr_Layer[i]) << i;
    EXPECT_EQ(Core().Colors.Clr_Opened, before.Clr_Opened);

    // The dialog opens on its last choice; cancelling keeps the colour.
    Form->OnColorDialog = [&offered](QColor& c) {
        offered = c;
        return false;
    };
    auto* plot = Child<TColor_Swatch>("Pnl_Plt_Overlay");
    emit plot->Double_Clicked();
    // The colour offered is the one chosen for the angle warning, although another swatch was
    // used: the last choice is shared between swatches and does not start from the swatch's own
    // colour.
    EXPECT_EQ(offered, QColor(10, 20, 30));
    EXPECT_EQ(plot->Color(), 0xFF8000u);
    EXPECT_EQ(Core().Colors.Clr_Plot, 0xFF8000u);  // stored from the swatch
}

// Set_Caption leaves a line edit alone, because its text is the user's value and not a caption.
// For a group box the caption is the title.
TEST_F(Form_Main_Test, set_caption_changes_captioned_controls_only)
{
    auto* edit = Child<QLineEdit>("Ed_Curve_Delta");
    TForm_Main::Set_Caption(edit, "x");
    EXPECT_EQ(edit->text(), "0.01");
    TForm_Main::Set_Caption(Child<QGroupBox>("GB_Deprecated"), "G");
    EXPECT_EQ(Child<QGroupBox>("GB_Deprecated")->title(), "G");
}

// The ticks are called by hand, so the test need not wait the three seconds that three 1000 ms
// intervals would take.
TEST(Form_Splash, closes_after_three_ticks_or_at_the_tick_after_a_click)
{
    QWidget owner;
    // QPointer turns null when its object is deleted. The checks after the last tick therefore
    // accept both a splash that is gone and one that is merely hidden; a plain pointer could
    // dangle there.
    QPointer<TForm_Splash> splash = new TForm_Splash(&owner);
    splash->show();
    EXPECT_EQ(splash->size(), QSize(640, 384));
    EXPECT_TRUE(splash->Timer().isActive());
    EXPECT_EQ(splash->Timer().interval(), 1000);
    splash->Timer_Tick();
    splash->Timer_Tick();
    EXPECT_TRUE(splash->isVisible());
    splash->Timer_Tick();
    EXPECT_TRUE(!splash || !splash->isVisible());

    QPointer<TForm_Splash> clicked = new TForm_Splash(&owner);
    clicked->show();
    QTest::mousePress(clicked->findChild<QWidget*>("Img_Splash"), Qt::LeftButton);
    // The press only sets the counter to 3; closing is left to the next tick, so the splash is
    // still visible here.
    EXPECT_EQ(clicked->Counter(), 3);
    EXPECT_TRUE(clicked->isVisible());
    clicked->Timer_Tick();
    EXPECT_TRUE(!clicked || !clicked->isVisible());
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// The program started with files, as a file manager starts it: the first
// document opens; a file that is missing or no document is told.
TEST_F(Form_Main_Test, start_files_open_the_first_document)
{
    const std::string doc = Dir.File("card.pdf"), txt = Dir.File("notes.txt");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    ASSERT_TRUE(Write_Text(txt, "x"));
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        bool Opens;
    } cases[] = {
        {"a document", {doc}, true},
        {"a text file before the document", {txt, doc}, true},
        {"a missing document", {Dir.File("gone.pdf")}, false},
        {"no document at all", {txt}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts with no document open. Otherwise the document of an earlier case would
        // still be there when the missing file and the text file are tried, and the empty name
        // expected for them would not be met.
        Form->Menu_File_CloseClick();
        Messages.clear();
        Form->Open_Start_Files(c.Args);
        EXPECT_EQ(Form->Doc_File(), c.Opens ? doc : std::string());
        // The text file ahead of the document is passed over without a message; a message comes
        // only when nothing could be opened, and then just one.
        EXPECT_EQ(Messages.size(), c.Opens ? 0u : 1u);
    }
    // The desktop file hands the chosen files over.
    const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    // Three steps up from this source file (tests/app, tests, root) lead to the source tree, which
    // must be there when the test runs. If the file cannot be read, exec stays empty and the
    // comparison below fails.
    std::ifstream desktop(source / "app/resources/vantrel.desktop");
    std::string line, exec;
    while (std::getline(desktop, line))
        if (line.rfind("Exec=", 0) == 0)
            exec = line;
    // %F stands for a list of files, %f for one only. The program takes several and picks the
    // first document, as the cases above show.
    EXPECT_EQ(exec, "Exec=vantrel %F");
}

TEST_F(Form_Main_Test, language_choice_is_kept_for_the_next_run)
{
    Child<QAction>("Menu_Korean")->trigger();
    // The new window is built before the assignment destroys the old one. The choice must
    // therefore be stored by the time the menu action returns; storing it when the window is
    // destroyed would be too late for this test.
    Form = std::make_unique<TForm_Main>();
    EXPECT_TRUE(Child<QAction>("Menu_Korean")->isChecked());
    EXPECT_FALSE(Child<QAction>("Menu_English")->isChecked());
    EXPECT_EQ(Child<QCheckBox>("CB_Opti_SameObj")->text(), QString::fromUtf8("중복 객체 제거"));
    // The English text is the key of a message: Say returns its Korean form here, and the key
    // itself once English is chosen.
    EXPECT_EQ(Form->Say("Nothing to cut"), QString::fromUtf8("자를 것이 없습니다"));
    Child<QAction>("Menu_English")->trigger();
    Form = std::make_unique<TForm_Main>();
    EXPECT_TRUE(Child<QAction>("Menu_English")->isChecked());
    EXPECT_EQ(Form->Say("Nothing to cut"), "Nothing to cut");
}

// Quitting with a job not saved asks first; No keeps the window.
TEST_F(Form_Main_Test, quitting_an_unsaved_job_asks)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    // The window is shown first because the test judges by isVisible whether quitting went
    // through.
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->Drop_Files({doc});
    // The answer No to the question that follows. It stays in force for the second exit, so a
    // question asked there would also keep the window open.
    Answer = false;
    Child<QAction>("Menu_File_Exit")->trigger();
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0].Title, "Unsaved job");
    EXPECT_TRUE(Form->isVisible());
    // Saved: nothing to ask.
    Form->Btn_FileClick();
    Child<QAction>("Menu_File_Exit")->trigger();
    EXPECT_EQ(Questions.size(), 1u);
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(Form_Main_Test, hot_folder_button_and_setup_tell_what_they_do)
{
    EXPECT_TRUE(Child<QWidget>("Btn_HotFolder")->toolTip().startsWith("Hot folder")) <<
        Child<QWidget>("Btn_HotFolder")->toolTip().toStdString();
    // The dialog is built but not shown, and its labels are searched at any depth.
    TForm_Setup setup(Form.get());
    for (const QLabel* label : setup.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains("PLT")) << label->text().toStdString();
}

}  // namespace
}  // namespace app_test
