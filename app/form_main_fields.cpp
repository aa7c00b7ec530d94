// SPDX-License-Identifier: AGPL-3.0-or-later
// The number fields while the user types: a text that is no number marks
// its field red (and the value in use stays the previous one); the message
// comes when the text is committed, by Enter or by leaving the field, so
// that starting ".5" with "." or a negative number with "-" never pops up
// a box.
#include "app/form_main.h"
#include "app/common/num_text.h"
#include "app/ui_style.h"

#include <QLineEdit>

namespace {

const QColor Field_Ok = Qt::white;
const QColor Field_Bad(0xFF, 0xC8, 0xC8);
const QColor Field_Text(0x80, 0x80, 0x80);
const QColor Field_Bad_Text(0x9C, 0x1C, 0x00);

}  // namespace

bool TForm_Main::Field_Valid(QLineEdit* edit, std::string* error) const
{
    // Each field is checked with the reading its value goes through: the
    // warning fields and the curve resolution fall back to a default for
    // a non-number, the thresholds read it as 0.
    const std::string text = edit->text().toStdString();
    const std::string sep = Decimal_Sep();
    float v = 0;
    const bool with_default =
        edit == Ed_Warn_Angle || edit == Ed_Warn_Angle_Len || edit == Ed_Warn_Near || edit == Ed_Curve_Delta;
    return with_default ? Text_Num_Def(text, 0, sep, v, error) : Text_Num(text, sep, v, error);
}

void TForm_Main::Mark_Field(QLineEdit* edit)
{
    std::string error;
    const bool ok = Field_Valid(edit, &error);
    Set_Colors(edit, ok ? Field_Ok : Field_Bad, ok ? Field_Text : Field_Bad_Text);
    edit->setToolTip(ok ? QString() : QString::fromStdString(error));
}

void TForm_Main::Commit_Field(QLineEdit* edit)
{
    std::string error;
    if (!Field_Valid(edit, &error))
        Show_Error("Invalid number", QString::fromStdString(error));
}

void TForm_Main::Wire_Fields()
{
    for (QLineEdit* edit : {Ed_Opti_SmallObj, Ed_Opti_Line, Ed_Opti_Curve, Ed_Opti_Near, Ed_Warn_Angle,
                            Ed_Warn_Angle_Len, Ed_Warn_Near, Ed_Curve_Delta}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit]() { Mark_Field(edit); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit]() { Commit_Field(edit); });
    }
}
