// SPDX-License-Identifier: AGPL-3.0-or-later
// The pane and the status bar tell of one document: each report begins
// with its document's name, a file that cannot be opened leaves the report
// of the one on screen, and the status bar's saved file belongs to the
// document open.
#include "app_fixture.h"
#include "views/path_view.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace std::chrono_literals;

namespace app_test {
namespace {

class Form_Main_Report_Test : public Form_Main_Test {
protected:
    void SetUp() override
    {
        Form_Main_Test::SetUp();
        A = Dir.File("card.pdf");
        B = Dir.File("two-pages.pdf");
        Bad = Dir.File("encrypted.pdf");
        ASSERT_TRUE(Make_Doc(A, {"KissCut"}));
        ASSERT_TRUE(Make_Pages(B, 2));
        ASSERT_TRUE(Write_Text(Bad, "%PDF-1.4\nnot a document\n"));
    }
    void Open_Menu(const std::string& name)
    {
        Form->OnOpenDialog = [name]() { return QString::fromStdString(name); };
        Form->Menu_File_OpenClick();
    }
    QString Saved() const { return Child<QLabel>("SB_Bottom_Saved")->text(); }
    std::string A, B, Bad;
};

TEST_F(Form_Main_Report_Test, each_report_begins_with_its_document)
{
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Open;
    } ways[] = {{"menu", [&](const std::string& f) { Open_Menu(f); }},
                {"drop", [&](const std::string& f) { Form->Drop_Files({f}); }}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.Name);
        w.Open(A);
        EXPECT_TRUE(Memo_Text().startsWith("FileName : card.pdf")) << Memo_Text().toStdString();
        w.Open(B);
        EXPECT_TRUE(Memo_Text().startsWith("FileName : two-pages.pdf")) << Memo_Text().toStdString();
        EXPECT_EQ(Memo_Text().count("FileName : "), 1);
    }
}

TEST_F(Form_Main_Report_Test, failed_open_leaves_the_report_and_status_of_the_document_on_screen)
{
    Form->Drop_Files({B});
    Form->Btn_FileClick();
    const QString pane = Memo_Text(), saved = Saved();
    ASSERT_TRUE(saved.startsWith("Saved: ")) << saved.toStdString();
    for (const auto& open : {std::function<void()>([&] { Form->Drop_Files({Bad}); }),
                             std::function<void()>([&] { Open_Menu(Bad); })}) {
        Messages.clear();
        open();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Title, "Cannot open document");
        EXPECT_EQ(Memo_Text(), pane);
        EXPECT_EQ(Saved(), saved);
        EXPECT_EQ(Form->Doc_File(), B);
    }
}

TEST_F(Form_Main_Report_Test, saved_file_goes_with_its_document)
{
    Form->Drop_Files({A});
    Form->Btn_FileClick();
    ASSERT_FALSE(Saved().isEmpty());
    Form->Drop_Files({B});
    EXPECT_TRUE(Saved().isEmpty());
    Form->Btn_FileClick();
    ASSERT_FALSE(Saved().isEmpty());
    Form->Menu_File_CloseClick();
    EXPECT_TRUE(Saved().isEmpty());
}

// At the window's first size the load's step and bar stay inside the
// status bar, the step whole or ending in an ellipsis.
TEST_F(Form_Main_Report_Test, load_progress_stays_in_sight)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->Drop_Files({A});
    Form->Btn_FileClick();  // a long "Saved: …" beside the summary
    Form->Set_Progress_Delay(0ms);
    auto* bar = Child<QProgressBar>("SB_Bottom_Progress");
    auto* step = Child<QLabel>("SB_Bottom_Step");
    QStatusBar* status = Form->statusBar();
    int seen = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!Form->Loading() || !bar->isVisible())
            return;
        ++seen;
        const QRect in = status->rect();
        EXPECT_TRUE(in.contains(QRect(bar->mapTo(status, QPoint(0, 0)), bar->size())));
        EXPECT_TRUE(in.contains(QRect(step->mapTo(status, QPoint(0, 0)), step->size())));
        EXPECT_LE(QFontMetrics(step->font()).horizontalAdvance(step->text()), step->width()) << step->text().toStdString();
    });
    tick.start();
    Form->Drop_Files({B});
    tick.stop();
    EXPECT_GT(seen, 0);
}

// The open dialog's place is painted over before a long read begins.
TEST_F(Form_Main_Report_Test, window_repaints_between_the_open_dialog_and_the_read)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QTest::qWait(10);
    Form->Set_Progress_Delay(std::chrono::hours(1));  // no repaint from the load itself
    int paints = 0, paints_at_read = -1;
    struct TCount : QObject {
        int& N;
        explicit TCount(int& n) : N(n) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            N += e->type() == QEvent::Paint;
            return false;
        }
    } count(paints);
    Form->PathView()->installEventFilter(&count);
    auto debug = Core().OnDebug;
    Core().OnDebug = [&](TMsg_Code code, const std::string& text) {
        if (paints_at_read < 0)
            paints_at_read = paints;
        debug(code, text);
    };
    Form->OnOpenDialog = [&]() {
        // What the closed dialog leaves: a part of the window to paint.
        Form->PathView()->update();
        return QString::fromStdString(A);
    };
    Form->Menu_File_OpenClick();
    EXPECT_EQ(Form->Doc_File(), A);
    EXPECT_GT(paints_at_read, 0);
}

}  // namespace
}  // namespace app_test
