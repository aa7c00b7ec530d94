// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window's keyboard: every toolbar action, the plot overlay and
// the view's zoom as menu entries with shortcuts, the shortcuts repeated in
// the buttons' tooltips so that the mouse user learns them too.
#include "app/form_main.h"
#include "app/image_button.h"
#include "views/path_view.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

namespace {

QAction* Make_Action(QMenu* menu, const char* name, const char* text, const QList<QKeySequence>& keys)
{
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(name);
    a->setShortcuts(keys);
    // The view and the preview list keep the focus; the shortcut still
    // reaches the window.
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

QString Keys_Text(const QAction* action)
{
    QStringList keys;
    for (const QKeySequence& k : action->shortcuts())
        keys << k.toString(QKeySequence::NativeText);
    return keys.join(", ");
}

}  // namespace

QString TForm_Main::Hint_With_Keys(const QString& hint, const QAction* action)
{
    const QString keys = Keys_Text(action);
    return keys.isEmpty() ? hint : hint + " (" + keys + ")";
}

void TForm_Main::Build_Key_Actions()
{
    QMenu* view = new QMenu("&View", this);
    view->setObjectName("Menu_View");
    // Between the file menu and the preferences.
    menuBar()->insertMenu(menuBar()->actions().value(1), view);

    Act_Reset = Make_Action(view, "Act_Reset", "Reset", {QKeySequence("Ctrl+R")});
    Act_Rotate = Make_Action(view, "Act_Rotate", "Rotate 90", {QKeySequence("R")});
    Act_Flip_Horz = Make_Action(view, "Act_Flip_Horz", "Flip Horizontal", {QKeySequence("H")});
    Act_Flip_Vert = Make_Action(view, "Act_Flip_Vert", "Flip Vertical", {QKeySequence("V")});
    view->addSeparator();
    Act_Show_Start_Point = Make_Action(view, "Act_Show_Start_Point", "Show start point", {QKeySequence("S")});
    Act_Show_Path = Make_Action(view, "Act_Show_Path", "Show cutting sequence", {QKeySequence("P")});
    Act_Show_Node = Make_Action(view, "Act_Show_Node", "Show cutting path", {QKeySequence("N")});
    Act_Overlay = Make_Action(view, "Act_Overlay", "Show plot overlay", {QKeySequence("O")});
    view->addSeparator();
    Act_Fit = Make_Action(view, "Act_Fit", "Fit to window", {QKeySequence("F"), QKeySequence("Ctrl+0")});
    Act_Zoom_In = Make_Action(view, "Act_Zoom_In", "Zoom in", {QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")});
    Act_Zoom_Out = Make_Action(view, "Act_Zoom_Out", "Zoom out", {QKeySequence("Ctrl+-")});

    const std::pair<QAction*, TImage_Button*> toggles[] = {
        {Act_Show_Start_Point, Btn_Show_Start_Point}, {Act_Show_Path, Btn_Show_Path}, {Act_Show_Node, Btn_Show_Node}};
    for (const auto& [action, button] : toggles) {
        action->setCheckable(true);
        action->setChecked(button->Pressed());
    }
    Act_Overlay->setCheckable(true);
    Act_Overlay->setChecked(CB_Layer_GPGL->isChecked());

    const std::pair<TImage_Button*, QAction*> hints[] = {
        {Btn_Reset, Act_Reset},       {Btn_Rotate, Act_Rotate},       {Btn_Flip_Horz, Act_Flip_Horz},
        {Btn_Flip_Vert, Act_Flip_Vert}, {Btn_Show_Start_Point, Act_Show_Start_Point},
        {Btn_Show_Path, Act_Show_Path}, {Btn_Show_Node, Act_Show_Node}, {Btn_File, Menu_File_Save}};
    for (const auto& [button, action] : hints)
        button->setToolTip(Hint_With_Keys(button->toolTip().isEmpty() ? action->text().remove('&') : button->toolTip(),
                                          action));
}

void TForm_Main::Wire_Key_Actions()
{
    // A push action is a click of its button, so both run one handler.
    const std::pair<QAction*, TImage_Button*> clicks[] = {
        {Act_Reset, Btn_Reset}, {Act_Rotate, Btn_Rotate}, {Act_Flip_Horz, Btn_Flip_Horz},
        {Act_Flip_Vert, Btn_Flip_Vert}, {Act_Show_Start_Point, Btn_Show_Start_Point},
        {Act_Show_Path, Btn_Show_Path}, {Act_Show_Node, Btn_Show_Node}};
    for (const auto& [action, button] : clicks) {
        connect(action, &QAction::triggered, button, &TImage_Button::Click);
        if (action->isCheckable())
            // The menu's check mark follows the button, however it was pressed.
            connect(button, &TImage_Button::Clicked, action, [action, button]() {
                const QSignalBlocker quiet(action);
                action->setChecked(button->Pressed());
            });
    }
    connect(Act_Overlay, &QAction::triggered, CB_Layer_GPGL, &QCheckBox::setChecked);
    connect(CB_Layer_GPGL, &QCheckBox::toggled, Act_Overlay, [this](bool on) {
        const QSignalBlocker quiet(Act_Overlay);
        Act_Overlay->setChecked(on);
    });
    connect(Act_Fit, &QAction::triggered, PathView_, &TPDF_PathView::Fit_To_Window);
    connect(Act_Zoom_In, &QAction::triggered, PathView_, [this]() { PathView_->Zoom_Step(true); });
    connect(Act_Zoom_Out, &QAction::triggered, PathView_, [this]() { PathView_->Zoom_Step(false); });
}
