// SPDX-License-Identifier: AGPL-3.0-or-later
// How the window looks where a picture of it showed faults: captions fit
// their controls and touch nothing in both languages, every window of the
// program carries its icon, and the debug pane keeps the start of its
// lines in view.
#include "app/blank_gap_style.h"
#include "app_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace app_test {
namespace {

// The box a caption's letters take, in the top panel's pixels.
QRect Letters_Box(QWidget* control)
{
    const auto [text, left] = Caption_Of(control);
    const QFontMetrics fm(control->font());
    const QRect letters = fm.boundingRect(text);
    return QRect(control->x() + left, control->y() + (control->height() - fm.height()) / 2,
                 std::max(fm.horizontalAdvance(text), letters.right() + 1) + Blank_Extra(control), fm.height());
}

// Every caption of the top panel at the window's first size: its letters
// lie inside its control and inside the panel, and meet no other control
// (the number fields lie on the blanks of their own captions).
TEST_F(Form_Main_Test, captions_fit_and_touch_nothing_in_both_languages)
{
    Form->show();
    QWidget* panel = Child<QWidget>("Pnl_Top");
    for (bool english : {true, false}) {
        Form->Apply_Language(english);
        QApplication::processEvents();
        const char* lang = english ? " en" : " ko";
        std::vector<std::pair<QWidget*, QRect>> captions;
        std::vector<QWidget*> others;
        for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisibleTo(panel))
                continue;
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w))
                captions.emplace_back(w, Letters_Box(w));
            else if (!qobject_cast<QLineEdit*>(w) || w->objectName() == "Ed_RegMark")
                others.push_back(w);
        }
        ASSERT_GT(captions.size(), 15u);
        for (const auto& [w, box] : captions) {
            const QString name = w->objectName();
            EXPECT_LE(box.right(), w->geometry().right()) << name.toStdString() << lang;
            EXPECT_LE(box.right(), panel->width() - 1) << name.toStdString() << lang;
            for (const auto& [v, other] : captions) {
                if (v == w)
                    continue;
                EXPECT_FALSE(box.intersects(other))
                    << name.toStdString() << " meets " << v->objectName().toStdString() << lang;
            }
            for (QWidget* v : others) {
                EXPECT_FALSE(box.intersects(v->geometry()))
                    << name.toStdString() << " meets " << v->objectName().toStdString() << lang;
            }
        }
    }
}

TEST_F(Form_Main_Test, every_window_of_the_program_has_its_icon)
{
    EXPECT_FALSE(Form->windowIcon().isNull());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // A dialog is a window of its own: it shows the application's icon.
    QDialog dialog(Form.get());
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // Sharp from a title bar's 16 pixels up to a dock's 256.
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (int s : {16, 32, 256})
        EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
}

// A line longer than the pane must not scroll it sideways: the start of
// every line in view would be cut off.
TEST_F(Form_Main_Test, debug_pane_shows_the_start_of_its_lines)
{
    Form->resize(800, 886);
    Form->show();
    auto* pane = Child<QPlainTextEdit>("Memo_Debug");
    Form->Log_Clear();  // as opening a document does
    for (int i = 0; i < 60; ++i)
        Form->Log("line " + std::to_string(i));
    Form->Log(">> Loading : " + std::string(400, 'x') + " the end of a long line");
    Form->Log_Warning("Warning : " + std::string(400, 'w'));
    QApplication::processEvents();
    EXPECT_GT(pane->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(pane->horizontalScrollBar()->value(), 0);
    // The newest line stays in view.
    EXPECT_EQ(pane->verticalScrollBar()->value(), pane->verticalScrollBar()->maximum());
    EXPECT_GT(pane->verticalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace app_test
