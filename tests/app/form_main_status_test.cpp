// SPDX-License-Identifier: AGPL-3.0-or-later
// What the window says: the title, the status bar's job summary and saved
// file, the notes over the view, and number fields that are marked while
// typed and reported when committed.
#include "app/blank_gap_style.h"
#include "app/job_summary.h"
#include "app_fixture.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

namespace app_test {
namespace {


QColor Field_Back(QLineEdit* edit) { return edit->palette().color(QPalette::Base); }

TEST_F(Form_Main_Test, title_names_document_page_and_unsaved_job)
{
    EXPECT_EQ(Form->windowTitle(), Base_Title());
    const std::string doc = Dir.File("pages.pdf");
    ASSERT_TRUE(Make_Pages(doc, 3));
    Form->Drop_Files({doc});
    EXPECT_EQ(Form->windowTitle(), "pages.pdf - page 1/3 * - " + Base_Title());
    Form->PreviewSelect(*Form->Preview()->Groups()[0]->Pages[1]);
    EXPECT_EQ(Form->windowTitle(), "pages.pdf - page 2/3 * - " + Base_Title());
    Form->Btn_FileClick();
    EXPECT_EQ(Form->windowTitle(), "pages.pdf - page 2/3 - " + Base_Title());
    EXPECT_FALSE(Form->Job_Dirty());
    // Reading the page again is a new job to save.
    Form->Btn_Flip_HorzClick();
    EXPECT_TRUE(Form->windowTitle().contains(" * - "));
    Form->Menu_File_CloseClick();
    EXPECT_EQ(Form->windowTitle(), Base_Title());
}

TEST_F(Form_Main_Test, status_bar_sums_up_the_job_and_names_the_saved_file)
{
    auto* job = Child<QLabel>("SB_Bottom_Job");
    auto* saved = Child<QLabel>("SB_Bottom_Saved");
    EXPECT_TRUE(job->text().isEmpty());
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Form->Drop_Files({doc});
    // Two boxes of 60 x 40 and 40 x 40 points: 360 points of cut.
    const TJob_Summary s = Job_Summary(Core());
    EXPECT_EQ(s.Objects, 2);
    EXPECT_NEAR(s.Cut_Mm, 360 * 25.4 / 72, 0.5);
    EXPECT_GT(s.Travel_Mm, 0);
    // Two passes: the knife goes down along every box twice.
    Core().Cut_Modes.Half.Passes = 2;
    EXPECT_NEAR(Job_Summary(Core()).Cut_Mm, 2 * s.Cut_Mm, 0.5);
    Core().Cut_Modes = {};
    const QString format = Child<QComboBox>("CB_Doc_Format")->currentText();
    EXPECT_TRUE(job->text().startsWith("2 objects, cut 127 mm, travel ")) << job->text().toStdString();
    EXPECT_TRUE(job->text().endsWith(", " + format)) << job->text().toStdString();
    EXPECT_TRUE(saved->text().isEmpty());
    Form->Btn_FileClick();
    EXPECT_EQ(saved->text(), QString::fromStdString("Saved: " + Dir.File("card_plot.plt")));
    // Another format: the summary names it.
    auto* formats = Child<QComboBox>("CB_Doc_Format");
    formats->setCurrentIndex(0);
    emit formats->activated(0);
    EXPECT_TRUE(job->text().endsWith(", " + formats->itemText(0)));
}

TEST(Job_Summary_Text, formats_counts_lengths_and_time)
{
    const struct {
        TJob_Summary S;
        const char* Format;
        const char* Text;
    } cases[] = {
        {{1, 10.4, 2.6, 0.2}, "PLT", "1 object, cut 10 mm, travel 3 mm, ~0:00, PLT"},
        {{12, 1234, 567, 38.4}, "", "12 objects, cut 1234 mm, travel 567 mm, ~0:38"},
        {{3, 0, 0, 3725}, "DST", "3 objects, cut 0 mm, travel 0 mm, ~1:02:05, DST"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Job_Summary_Text(c.S, c.Format), c.Text);
}

TEST_F(Form_Main_Test, page_without_the_cut_layer_says_which_to_choose)
{
    const std::string doc = Dir.File("other.pdf");
    // Only the full-cut layer: it is never chosen as the half-cut layer.
    ASSERT_TRUE(Make_Doc(doc, {"FlexCut"}));
    Form->Drop_Files({doc});
    ASSERT_EQ(Form->Doc_File(), doc);
    ASSERT_TRUE(Core().ObjHs_.empty());
    EXPECT_EQ(Form->Layer_Notice(), QString::fromUtf8("No layer 'HalfCut' on this page \u2014 choose Layer 1"));

    const std::string bare = Dir.File("bare.pdf");
    ASSERT_TRUE(Make_Doc(bare, {}));
    Form->Drop_Files({bare});
    ASSERT_EQ(Form->Doc_File(), bare);
    EXPECT_EQ(Form->Layer_Notice(), QString::fromUtf8("No layers on this page \u2014 nothing to cut"));

    const std::string good = Dir.File("good.pdf");
    ASSERT_TRUE(Make_Doc(good, {"KissCut"}));
    Form->Drop_Files({good});
    EXPECT_TRUE(Form->Layer_Notice().isEmpty());
}

// The notes are drawn where the page would be: the middle of the view.
TEST_F(Form_Main_Test, drop_hint_and_notice_are_drawn_in_the_middle)
{
    TPDF_PathView* view = Form->PathView();
    auto middle_ink = [view]() {
        view->Redraw(2);
        const QImage img = view->grab().toImage();
        int dark = 0;
        const int w = img.width(), h = img.height();
        for (int y = h / 2 - 10; y < h / 2 + 10; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x)
                dark += qGray(img.pixel(x, y)) < 160;
        return dark;
    };
    // Before any document: the hint, and no page square.
    EXPECT_GT(middle_ink(), 20);
    EXPECT_EQ(view->grab().toImage().pixel(20, 20), TPDF_PathView::Back_Color);
    const std::string doc = Dir.File("other.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"FlexCut"}));
    Form->Drop_Files({doc});
    EXPECT_GT(middle_ink(), 20);
}

TEST_F(Form_Main_Test, close_clears_the_mark_message)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Form->Drop_Files({doc});
    auto* reg = Child<QLineEdit>("Ed_RegMark");
    ASSERT_EQ(Field_Back(reg), QColor(Qt::red));
    Form->Menu_File_CloseClick();
    EXPECT_TRUE(reg->text().isEmpty());
    EXPECT_NE(Field_Back(reg), QColor(Qt::red));
}

// Typing into a number field: red while the text is no number, no box
// until it is committed, the previous value in use meanwhile.
TEST_F(Form_Main_Test, number_fields_mark_while_typing_and_tell_on_commit)
{
    Show_Active();
    auto* near = Child<QLineEdit>("Ed_Warn_Near");
    ASSERT_FLOAT_EQ(Core().Warn_Near, 2.f);
    near->setFocus();
    near->selectAll();
    const QColor white(Qt::white);
    const struct {
        const char* Typed;   // the whole text after the keys
        bool Red;
        float Value;         // Warn_Near after it
    } steps[] = {{".", true, 2.f}, {".5", false, .5f}, {".5.", true, .5f}};
    QString text;
    for (const auto& s : steps) {
        const QString want = QString::fromUtf8(s.Typed);
        QTest::keyClicks(near, want.mid(text.size()));
        text = want;
        EXPECT_EQ(near->text(), want);
        EXPECT_EQ(Field_Back(near) != white, s.Red) << s.Typed;
        EXPECT_FLOAT_EQ(Core().Warn_Near, s.Value) << s.Typed;
        EXPECT_TRUE(Messages.empty()) << s.Typed;
    }
    QTest::keyClick(near, Qt::Key_Return);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Invalid number");
    EXPECT_FLOAT_EQ(Core().Warn_Near, .5f);

    // A lone "-" is read as 0 and is no error.
    auto* line = Child<QLineEdit>("Ed_Opti_Line");
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, "-");
    EXPECT_EQ(Field_Back(line), white);
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(Messages.size(), 1u);
    // Committing by leaving the field.
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, "1.2.3");
    EXPECT_NE(Field_Back(line), white);
    EXPECT_EQ(Messages.size(), 1u);
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(Messages.size(), 2u);
    // A valid text takes the red away.
    line->setText("0.3");
    EXPECT_EQ(Field_Back(line), white);
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// Where the letters of control's caption before and after its longest run
// of blanks end and start, in the parent's pixels.
std::pair<int, int> Letters_Around_Blanks(QWidget* control)
{
    const auto [text, left] = Caption_Of(control);
    const auto [best, best_len] = Blank_Run(text);
    const QFontMetrics fm(control->font());
    const int x = control->x() + left;
    // The run may be drawn wider than the font's blanks make it.
    return {x + fm.horizontalAdvance(text.left(best)),
            x + fm.horizontalAdvance(text.left(best + best_len)) + Blank_Extra(control)};
}

TEST_F(Form_Main_Test, fields_keep_clear_of_their_captions_in_both_languages)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"Lbl_Opti_SmallObj", "Ed_Opti_SmallObj"}, {"CB_Opti_Line", "Ed_Opti_Line"},
        {"CB_Opti_Curve", "Ed_Opti_Curve"},         {"CB_Opti_Near", "Ed_Opti_Near"},
        {"CB_Warn_Angle", "Ed_Warn_Angle"},         {"Lbl_Angle_Warnning", "Ed_Warn_Angle_Len"},
        {"CB_Warn_Near", "Ed_Warn_Near"},           {"Lbl_Curve_Delta", "Ed_Curve_Delta"}};
    for (bool english : {true, false}) {
        Form->Apply_Language(english);
        for (const auto& [caption, field] : pairs) {
            auto* edit = Child<QLineEdit>(field);
            const auto [before, after] = Letters_Around_Blanks(Child<QWidget>(caption));
            // A field right against the letters reads as part of the
            // word: at least two pixels of the caption's ground between.
            EXPECT_GE(edit->x(), before + 2) << field << (english ? " en" : " ko");
            // The letters' side bearing leaves a pixel to spare.
            EXPECT_LE(edit->x() + edit->width(), after + 1 - 2) << field << (english ? " en" : " ko");
        }
    }
}

}  // namespace
}  // namespace app_test
