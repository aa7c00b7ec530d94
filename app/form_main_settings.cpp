// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window's settings: controls to core, the interface language,
// the number fields, the option boxes, the toolbar toggles and the colours.
#include "app/color_swatch.h"
#include "app/core_options.h"
#include "app/form_main.h"
#include "app/image_button.h"
#include "app/common/multilang.h"
#include "app/common/num_text.h"
#include "app/ui_style.h"
#include "views/path_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

std::string TForm_Main::Decimal_Sep() { return QLocale().decimalPoint().toStdString(); }

void TForm_Main::Show_Error(const QString& title, const QString& text)
{
    if (OnMessage)
        OnMessage(title, text);
}

void TForm_Main::Show_Info(const QString& title, const QString& text)
{
    if (OnInfo)
        OnInfo(title, text);
    else if (OnMessage)
        OnMessage(title, text);
}

bool TForm_Main::Ask(const QString& title, const QString& text) { return OnConfirm ? OnConfirm(title, text) : false; }

QString TForm_Main::Say(const char* english) const
{
    return QString::fromStdString(Lang_Text(Lang_Table_, english, English_));
}

bool TForm_Main::Apply_Settings()
{
    TPDF_PathCore& core = *PathCore_;
    PathView_->Zoom_Reset();
    PathView_->Zoom_Fit();
    core.Opti_Route_Style = Route_Style_Of(CB_Opti_Route_Style->currentText().toStdString());
    core.Opti_Route_Level = rlHigh;

    // All fields are read before any is stored: a field that cannot be read
    // leaves every threshold as it was.
    const std::string sep = Decimal_Sep();
    QLineEdit* const fields[] = {Ed_Opti_SmallObj, Ed_Opti_Line, Ed_Opti_Curve, Ed_Opti_Near,
                                 Ed_Warn_Near,     Ed_Warn_Angle, Ed_Warn_Angle_Len};
    float* const values[] = {&core.Opti_SmallObj, &core.Opti_Line,  &core.Opti_Curve,    &core.Opti_Near,
                             &core.Warn_Near,     &core.Warn_Angle, &core.Warn_Angle_Len};
    float read[7];
    for (int i = 0; i < 7; ++i) {
        std::string error;
        if (!Text_Num(fields[i]->text().toStdString(), sep, read[i], &error)) {
            Show_Error("Invalid number", QString::fromStdString(error));
            return false;
        }
    }
    float offset = 0;
    if (std::string error; !Text_Num(Ed_Make_Contour->text().toStdString(), sep, offset, &error) || offset < 0 ||
                           offset > 50) {
        Show_Error("Invalid number",
                   error.empty() ? Say("The contour's offset is a length from 0 to 50 mm.") : QString::fromStdString(error));
        return false;
    }
    core.Made.Contour = CB_Make_Contour->isChecked();
    core.Made.Contour_Set.Offset_mm = offset;
    for (int i = 0; i < 7; ++i)
        *values[i] = read[i];
    Store_Colors();
    return true;
}

void TForm_Main::Set_Caption(QWidget* control, const QString& text)
{
    if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QPushButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
}

void TForm_Main::Set_Field(QLineEdit* edit, const std::string& text)
{
    const QString t = QString::fromStdString(text);
    if (edit->text() != t)
        edit->setText(t);
}

void TForm_Main::Apply_Language(bool english)
{
    English_ = english;
    // The table is read once: the messages look their texts up in it.
    if (Lang_Table_.empty()) {
        QFile res(":/MULTILANG");
        if (res.open(QIODevice::ReadOnly))
            Lang_Table_ = Parse_MultiLang(res.readAll().toStdString());
    }
    for (const TLang_Line& line : Lang_Table_) {
        const std::string name = Lang_Control_Name(line.No);
        if (name.empty())
            continue;
        if (auto* control = findChild<QWidget*>(QString::fromStdString(name)))
            Set_Caption(control, QString::fromStdString(english ? line.English : line.Korean));
    }
    // Resetting the fields runs the change handlers of the fields that
    // differ, which puts their core values back to the conversion's
    // defaults (TConv_Settings) too.
    const std::string sep = Decimal_Sep();
    const TConv_Settings d;
    Set_Field(Ed_Opti_SmallObj, Num_Text(1, d.Opti_SmallObj, sep));
    Set_Field(Ed_Opti_Line, Num_Text(1, d.Opti_Line, sep));
    Set_Field(Ed_Opti_Curve, Num_Text(1, d.Opti_Curve, sep));
    Set_Field(Ed_Opti_Near, Num_Text(1, d.Opti_Near, sep));
    Set_Field(Ed_Warn_Angle, Num_Text(0, d.Warn_Angle, sep));
    Set_Field(Ed_Warn_Angle_Len, Num_Text(1, d.Warn_Angle_Len, sep));
    Set_Field(Ed_Warn_Near, Num_Text(1, d.Warn_Near, sep));
    Set_Field(Ed_Curve_Delta, Num_Text(2, 0.01, sep));
    Place_Edits();
}

void TForm_Main::Language_Click(bool english)
{
    Menu_English->setChecked(english);
    Menu_Korean->setChecked(!english);
    Apply_Language(english);
    // The choice is the user's from now on, in the next run too.
    QSettings("vantrel", "vantrel").setValue("Interface/English", english);
}

void TForm_Main::Load_Language()
{
    const bool english = QSettings("vantrel", "vantrel").value("Interface/English", true).toBool();
    Menu_English->setChecked(english);
    Menu_Korean->setChecked(!english);
    Apply_Language(english);
}

namespace {

// A line at the end of the pane in its own character format, so that a
// warning's colour never runs on into the lines after it.
void Append_Line(QPlainTextEdit& pane, const std::string& text, const QTextCharFormat& format)
{
    QTextCursor cursor(pane.document());
    cursor.movePosition(QTextCursor::End);
    if (!pane.document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(QString::fromUtf8(text.data(), qsizetype(text.size())), format);
    pane.ensureCursorVisible();
    // Showing the end of a long last line would pull the pane sideways and
    // cut off the start of every line in view; lines are read from their
    // start.
    pane.horizontalScrollBar()->setValue(0);
}

}  // namespace

void TForm_Main::Log(const std::string& text)
{
    Append_Line(*Memo_Debug, text, QTextCharFormat());
}

void TForm_Main::Log_Warning(const std::string& text)
{
    QTextCharFormat warn;
    warn.setForeground(Warning_Text_Color);
    Append_Line(*Memo_Debug, text, warn);
}

void TForm_Main::Log_Clear() { Memo_Debug->clear(); }

bool TForm_Main::Pick_Color(TColor& colour)
{
    // The dialog opens on its own last choice, as the platform's does, not
    // on the swatch's colour.
    QColor c = Color_Dlg_Last_.isValid() ? Color_Dlg_Last_ : QColor(Qt::black);
    if (!OnColorDialog || !OnColorDialog(c))
        return false;
    Color_Dlg_Last_ = c;
    colour = To_TColor(c);
    return true;
}

void TForm_Main::Store_Colors()
{
    TCore_Colors& c = PathCore_->Colors;
    c.Clr_Opened = Pnl_Warn_Opened->Color();
    c.Clr_Angle = Pnl_Warn_Angle->Color();
    c.Clr_Line = Pnl_Warn_Line->Color();
    c.Clr_Curve = Pnl_Warn_Curve->Color();
    c.Clr_Near = Pnl_Warn_Near->Color();
    c.Clr_Plot = Pnl_Plt_Overlay->Color();
}

void TForm_Main::Swatch_DblClick(TColor_Swatch* swatch)
{
    TColor colour = swatch->Color();
    Pick_Color(colour);
    swatch->Set_Color(colour);
    Store_Colors();
    PathView_->Redraw(0);
}

void TForm_Main::Option_Box(QCheckBox* box, TCoreOption option, bool redraw)
{
    PathCore_->Options.Set(option, box->isChecked());
    if (redraw)
        PathView_->Redraw(0);
}

void TForm_Main::Render_Box(QCheckBox* box, TRenderOption option)
{
    PathCore_->Renders.Set(option, box->isChecked());
    PathView_->Redraw(0);
}

void TForm_Main::CB_Warn_AngleClick()
{
    // The angle is read with the plain conversion ("." only); a text it
    // cannot read leaves the option and the box as they were.
    float angle = 0;
    std::string error;
    if (!Str_To_Float(Ed_Warn_Angle->text().toStdString(), angle, &error)) {
        const QSignalBlocker quiet(CB_Warn_Angle);
        CB_Warn_Angle->setChecked(!CB_Warn_Angle->isChecked());
        Show_Error("Invalid number", QString::fromStdString(error));
        return;
    }
    PathCore_->Warn_Angle = angle;
    PathCore_->Options.Set(coRender_Warn_Angle, CB_Warn_Angle->isChecked());
    PathView_->Redraw(0);
}

void TForm_Main::Warn_Edit_Change(QLineEdit* edit, float& value)
{
    const std::string sep = Decimal_Sep();
    const std::string text = edit->text().toStdString();
    if (!Is_Num_Text(text, sep))
        return;
    // A text that is no number yet ("1.", "1.2.3" on the way to "1.23")
    // keeps the value in use; the field shows red and the message waits
    // until the text is committed (form_main_fields.cpp).
    float v = 0;
    if (!Text_Num_Def(text, value, sep, v))
        return;
    value = v;
    PathView_->Redraw(0);
}

void TForm_Main::Toolbar_Toggle(TImage_Button* button, TCoreOption option)
{
    PathCore_->Options.Set(option, button->Pressed());
    PathView_->Redraw(0);
}

void TForm_Main::Contour_Toggled(bool on)
{
    // With the contour the half cut is made, not read: the layer of the
    // setting's name (when the page has one) stays out of the art, and the
    // layer the page's list chose is art again.
    TPDF_PathCore& core = *PathCore_;
    if (on) {
        Half_Cut_Before_Contour_ = core.Layer_HalfCut;
        static const TConv_Settings defaults;
        core.Layer_HalfCut = defaults.Layer_HalfCut;
    } else if (!Half_Cut_Before_Contour_.empty()) {
        core.Layer_HalfCut = Half_Cut_Before_Contour_;
    }
    CB_HalfCut_Name->setEnabled(!on);
    Reprocess(false);
}
