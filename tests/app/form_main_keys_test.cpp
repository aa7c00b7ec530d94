// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window by keyboard: the shortcuts of the toolbar actions, the
// overlay and the zoom, the arrow keys of the preview list and the
// toolbar buttons in the focus chain.
#include "app/image_button.h"
#include "app_fixture.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace app_test {
namespace {

// Fixture for tests that act through key events. Each one starts with the main window active and
// the path view focused; a test about another widget moves the focus itself. Options and renders
// are read back from the core, so a test sees the effect of a key and not just the state of a
// button.
class Form_Keys_Test : public Form_Main_Test {
protected:
    void SetUp() override
    {
        Form_Main_Test::SetUp();
        // The window is activated before the focus is set, because a widget gets keyboard focus
        // only in an active window.
        Show_Active();
        Form->PathView()->setFocus();
    }
    // A key as the user types it into the path view.
    void Key(const QKeySequence& keys)
    {
        // Only the first combination of the sequence is sent, so a shortcut of several strokes in
        // a row cannot be tested with this helper. "Ctrl+R" gives the R key with the control
        // modifier.
        const QKeyCombination k = keys[0];
        QTest::keyClick(Form->PathView(), k.key(), k.keyboardModifiers());
    }
    // A failed ASSERT_EQ here ends this helper only; the calling test runs on.
    void Open(const std::string& doc)
    {
        Form->Drop_Files({doc});
        ASSERT_EQ(Form->Doc_File(), doc);
    }
};

// Toggles: the key flips the button and the option it stands for, and back.
struct TToggle_Case {
    const char* Keys;
    const char* Button;
    // Must hold the same value as the button's Pressed() before the first key, as both are
    // compared with one starting value.
    TCoreOption Option;
};

TEST_F(Form_Keys_Test, toggle_keys_flip_button_and_option)
{
    const TToggle_Case cases[] = {
        {"S", "Btn_Show_Start_Point", coRender_Show_iObj},
        {"P", "Btn_Show_Path", coRender_Show_Route},
        {"N", "Btn_Show_Node", coRender_Show_iOp},
    };
    for (const auto& c : cases) {
        auto* button = Child<TImage_Button>(c.Button);
        // The starting state is read, not assumed, so a case holds whether its button starts on or
        // off.
        const bool before = button->Pressed();
        ASSERT_EQ(Core().Options.Has(c.Option), before) << c.Keys;
        Key(QKeySequence(c.Keys));
        EXPECT_EQ(button->Pressed(), !before) << c.Keys;
        EXPECT_EQ(Core().Options.Has(c.Option), !before) << c.Keys;
        Key(QKeySequence(c.Keys));
        EXPECT_EQ(button->Pressed(), before) << c.Keys;
        EXPECT_EQ(Core().Options.Has(c.Option), before) << c.Keys;
    }
}

TEST_F(Form_Keys_Test, overlay_key_shows_and_hides_the_plot)
{
    auto* gpgl = Child<QCheckBox>("CB_Layer_GPGL");
    // The key toggles, so the plot must start hidden; otherwise the first press would hide it and
    // the checks below would run the wrong way round.
    ASSERT_FALSE(Core().Renders.Has(roPlotting));
    Key(QKeySequence("O"));
    EXPECT_TRUE(gpgl->isChecked());
    EXPECT_TRUE(Core().Renders.Has(roPlotting));
    EXPECT_TRUE(Child<QAction>("Act_Overlay")->isChecked());
    Key(QKeySequence("O"));
    EXPECT_FALSE(Core().Renders.Has(roPlotting));
    EXPECT_FALSE(Child<QAction>("Act_Overlay")->isChecked());
}

TEST_F(Form_Keys_Test, page_keys_turn_mirror_and_reset)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Open(doc);
    ASSERT_FLOAT_EQ(Core().Page_Size.X, 400.f);
    // A quarter turn swaps the sides: the 400 x 300 page becomes 300 x 400. The flips below leave
    // the size alone, so they are read from the options instead.
    Key(QKeySequence("R"));
    EXPECT_FLOAT_EQ(Core().Page_Size.X, 300.f);
    EXPECT_FLOAT_EQ(Core().Page_Size.Y, 400.f);
    Key(QKeySequence("H"));
    EXPECT_TRUE(Core().Options.Has(coLoad_Doc_FlipH));
    Key(QKeySequence("V"));
    EXPECT_TRUE(Core().Options.Has(coLoad_Doc_FlipV));
    // One reset has to undo the turn and both flips together.
    Key(QKeySequence("Ctrl+R"));
    EXPECT_FLOAT_EQ(Core().Page_Size.X, 400.f);
    EXPECT_FALSE(Core().Options.Has(coLoad_Doc_FlipH));
    EXPECT_FALSE(Core().Options.Has(coLoad_Doc_FlipV));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Form_Keys_Test, save_key_writes_the_plot)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Open(doc);
    Key(QKeySequence("Ctrl+S"));
    // The log line is the proof that the save ran; the plot file itself is not read here.
    EXPECT_TRUE(Memo_Text().contains("- Plotter Saved :"));
}

TEST_F(Form_Keys_Test, zoom_keys_step_about_the_middle_and_fit_again)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Open(doc);
    TPDF_PathView* view = Form->PathView();
    TView_Xform fit;
    // Taken before any zoom key, this is the fitted view that all later values are measured
    // against.
    view->Get_Xform(fit);
    Key(QKeySequence("Ctrl++"));
    EXPECT_TRUE(view->Info().Zoom_Set);
    EXPECT_NEAR(view->Info().Zoom, fit.Zoom * TPDF_PathView::Wheel_Zoom_In, 1e-4);
    // The middle of the view shows the same page point.
    const double mx = view->width() / 2;
    // A page point x is drawn at x * Zoom + Dx, so this solves for the page point under mx. With
    // mx 400, Dx 100 and Zoom 2 it is 150; at Zoom 2.5 Dx must become 25 to keep it there.
    EXPECT_NEAR((mx - view->Info().Dx) / view->Info().Zoom, (mx - fit.Dx) / fit.Zoom, 1e-2);
    Key(QKeySequence("Ctrl+-"));
    // The expected value multiplies both factors, so the test does not rely on zooming out being
    // the exact inverse of zooming in.
    EXPECT_NEAR(view->Info().Zoom, fit.Zoom * TPDF_PathView::Wheel_Zoom_In * TPDF_PathView::Wheel_Zoom_Out, 1e-4);
    for (const char* fit_key : {"F", "Ctrl+0"}) {
        // Zooming in first gives each fit key something to undo; on a view already fitted the
        // checks would pass without it.
        Key(QKeySequence("Ctrl++"));
        Key(QKeySequence(fit_key));
        EXPECT_FALSE(view->Info().Zoom_Set) << fit_key;
        TView_Xform again;
        view->Get_Xform(again);
        EXPECT_FLOAT_EQ(again.Zoom, fit.Zoom) << fit_key;
    }
}

TEST_F(Form_Keys_Test, every_action_shows_its_keys_in_menu_and_tooltip)
{
    const std::pair<const char*, const char*> actions[] = {
        {"Act_Reset", "Ctrl+R"}, {"Act_Rotate", "R"},        {"Act_Flip_Horz", "H"}, {"Act_Flip_Vert", "V"},
        {"Act_Show_Start_Point", "S"}, {"Act_Show_Path", "P"}, {"Act_Show_Node", "N"}, {"Act_Overlay", "O"},
        {"Act_Fit", "F"},         {"Act_Zoom_In", "Ctrl++"}, {"Act_Zoom_Out", "Ctrl+-"}, {"Menu_File_Save", "Ctrl+S"}};
    for (const auto& [name, keys] : actions) {
        auto* a = Child<QAction>(name);
        // shortcut() returns only the first key of an action, which is why the second key of
        // Act_Fit is looked up in shortcuts() below.
        EXPECT_EQ(a->shortcut(), QKeySequence(keys)) << name;
        // Listed in a menu, where the shortcut is shown beside the entry.
        EXPECT_FALSE(a->associatedObjects().isEmpty()) << name;
    }
    EXPECT_TRUE(Child<QAction>("Act_Fit")->shortcuts().contains(QKeySequence("Ctrl+0")));
    // The first entry spells out std::pair so that the element type of the list can be deduced;
    // the others can then be plain braces.
    for (const auto& [button, hint] : {std::pair{"Btn_Reset", "Reset (Ctrl+R)"}, {"Btn_Flip_Vert", "Flip Vertical (V)"},
                                       {"Btn_Show_Node", "Show cutting path (N)"}, {"Btn_File", "Save (Ctrl+S)"}})
        EXPECT_EQ(Child<QWidget>(button)->toolTip(), QString::fromUtf8(hint)) << button;
    // The menus of the window keep their order; the view's entries sit
    // between File and Preference.
    QStringList titles;
    for (QAction* a : Form->menuBar()->actions())
        titles << a->text();
    // Comparing the whole list catches a missing or an extra menu as well as a changed order.
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Preference", "&Help"}));
}

TEST_F(Form_Keys_Test, letters_go_into_a_number_field_not_to_the_shortcut)
{
    auto* near = Child<QLineEdit>("Ed_Opti_Near");
    near->setFocus();
    // With the old number selected, the typed letter replaces it, so the field must hold exactly
    // "S" afterwards.
    near->selectAll();
    const bool before = Child<TImage_Button>("Btn_Show_Start_Point")->Pressed();
    QTest::keyClicks(near, "S");
    EXPECT_EQ(near->text(), "S");
    EXPECT_EQ(Child<TImage_Button>("Btn_Show_Start_Point")->Pressed(), before);
}

TEST_F(Form_Keys_Test, toolbar_buttons_take_focus_and_answer_space)
{
    for (const char* name : {"Btn_Reset", "Btn_Rotate", "Btn_Flip_Horz", "Btn_Flip_Vert", "Btn_Show_Start_Point",
                             "Btn_Show_Path", "Btn_Show_Node", "Btn_File", "Btn_HotFolder"})
        EXPECT_TRUE(Child<QWidget>(name)->focusPolicy() & Qt::TabFocus) << name;
    auto* path = Child<TImage_Button>("Btn_Show_Path");
    path->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(path->hasFocus());
    // The expected values are fixed, so the button has to start released: Space presses it and
    // Return releases it again.
    QTest::keyClick(path, Qt::Key_Space);
    EXPECT_TRUE(path->Pressed());
    EXPECT_TRUE(Core().Options.Has(coRender_Show_Route));
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_FALSE(path->Pressed());
    EXPECT_FALSE(Core().Options.Has(coRender_Show_Route));
}

TEST_F(Form_Keys_Test, arrow_keys_in_the_preview_pick_the_next_and_previous_page)
{
    const std::string doc = Dir.File("pages.pdf");
    ASSERT_TRUE(Make_Pages(doc, 3));
    Open(doc);
    TPDF_TreeView* preview = Form->Preview();
    preview->setFocus();
    ASSERT_FLOAT_EQ(Core().Page_Size.X, 400.f);
    // The pages are 400, 500 and 600 wide, so the width tells which page was read. Down and Right
    // go forward, Up and Left go back, and the last Up stays on page 1 at 400.
    const struct {
        Qt::Key Key;
        float Width;  // of the page read after the key
    } steps[] = {{Qt::Key_Down, 500}, {Qt::Key_Right, 600}, {Qt::Key_Down, 600} /* last page: stays */,
                 {Qt::Key_Up, 500},   {Qt::Key_Left, 400},  {Qt::Key_Up, 400}};
    for (const auto& s : steps) {
        QTest::keyClick(preview, s.Key);
        EXPECT_FLOAT_EQ(Core().Page_Size.X, s.Width) << s.Key;
    }
    // Adding up the numbers of the selected pages checks two things at once: the sum is 1 only if
    // page 1 alone is selected. Pages 1 and 2 together would give 3, no selection 0.
    int selected = 0;
    for (const auto& p : preview->Groups()[0]->Pages)
        selected += p->Selected ? p->Page_No : 0;
    EXPECT_EQ(selected, 1);
}

}  // namespace
}  // namespace app_test
