// SPDX-License-Identifier: AGPL-3.0-or-later
// A long load in the window: the status bar shows the step and a busy bar
// while the page is read (after a delay the tests set to 0), the window
// repaints meanwhile, what would start a second load keeps out, and the
// job's summary after the load is the one a quiet load leaves.
#include "app_fixture.h"

#include "support/bench_pages.h"
#include "views/tree_view.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace std::chrono_literals;

namespace app_test {
namespace {

bool Write_Bytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

// Counts what happens to a widget: how often it was shown and painted.
class TWatch_Events : public QObject {
public:
    explicit TWatch_Events(QWidget* w) { w->installEventFilter(this); }
    int Shows = 0, Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        Shows += e->type() == QEvent::Show;
        Paints += e->type() == QEvent::Paint;
        return false;
    }
};

class Form_Main_Progress_Test : public Form_Main_Test {
protected:
    void SetUp() override
    {
        Form_Main_Test::SetUp();
        Big = Dir.File("shapes.pdf");
        Small = Dir.File("card.pdf");
        ASSERT_TRUE(Write_Bytes(Big, Shapes_Page(2000)));
        ASSERT_TRUE(Make_Doc(Small, {"blackmark", "KissCut"}));
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    QProgressBar* Bar() const { return Child<QProgressBar>("SB_Bottom_Progress"); }
    QLabel* Step() const { return Child<QLabel>("SB_Bottom_Step"); }
    QString Summary() const { return Child<QLabel>("SB_Bottom_Job")->text(); }

    // Runs during(step label) each time the window lets events through
    // while load runs; the number of such turns.
    int During_Load(const std::function<void()>& load, const std::function<void()>& during = {})
    {
        int turns = 0;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (!Form->Loading())
                return;
            ++turns;
            if (during)
                during();
        });
        tick.start();
        load();
        return turns;
    }

    std::string Big, Small;
};

TEST_F(Form_Main_Progress_Test, long_load_shows_step_and_bar_then_hides_them)
{
    Form->Set_Progress_Delay(0ms);
    TWatch_Events bar(Bar());
    QStringList steps;
    const int turns = During_Load([&] { Form->Drop_Files({Big}); }, [&] {
        if (Bar()->isVisible() && Step()->isVisible())
            steps << Step()->text();
    });
    // The window went on with its events (and painted the bar) while the
    // page was read.
    EXPECT_GT(turns, 0);
    EXPECT_GE(bar.Shows, 1);
    EXPECT_GE(bar.Paints, 1);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_FALSE(steps.front().isEmpty());
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_FALSE(Step()->isVisible());
    EXPECT_FALSE(Form->Loading());
    EXPECT_EQ(Form->Doc_File(), Big);
    EXPECT_EQ(Core().ObjHs_.size(), 2000u);
}

TEST_F(Form_Main_Progress_Test, summary_after_a_shown_load_is_that_of_a_quiet_one)
{
    Form->Set_Progress_Delay(std::chrono::hours(1));
    Form->Drop_Files({Big});
    const QString quiet = Summary();
    ASSERT_FALSE(quiet.isEmpty());
    Form->Menu_File_CloseClick();
    Form->Set_Progress_Delay(0ms);
    Form->Drop_Files({Big});
    EXPECT_EQ(Summary(), quiet);
}

TEST_F(Form_Main_Progress_Test, small_page_never_shows_the_indicator)
{
    TWatch_Events bar(Bar()), step(Step());
    During_Load([&] { Form->Drop_Files({Small}); });
    Form->Btn_RotateClick();
    Form->PreviewSelect(*Form->Preview()->Groups()[0]->Pages[0]);
    EXPECT_EQ(bar.Shows, 0);
    EXPECT_EQ(step.Shows, 0);
    EXPECT_EQ(Form->Doc_File(), Small);
}

// Between the steps of a load only user input waits; a drop, a rerun, a
// close of the document or a save would start on a half-read page, so
// they keep out, and closing the window waits for the load's end.
TEST_F(Form_Main_Progress_Test, nothing_starts_a_second_load_while_one_runs)
{
    Form->Set_Progress_Delay(0ms);
    const struct {
        const char* What;
        std::function<void()> Act;
    } tries[] = {
        {"drop", [&] { Form->Drop_Files({Small}); }},
        {"open", [&] { Form->Open_Doc(Small); }},
        {"rerun", [&] { Form->Reprocess(true); }},
        {"rotate", [&] { Form->Btn_RotateClick(); }},
        {"close document", [&] { Form->Menu_File_CloseClick(); }},
        {"save", [&] { Form->Btn_FileClick(); }},
        {"close window", [&] { Form->close(); }},
    };
    for (const auto& t : tries) {
        SCOPED_TRACE(t.What);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        int tried = 0;
        During_Load([&] { Form->Drop_Files({Big}); }, [&] {
            if (tried++ == 0)
                t.Act();
        });
        EXPECT_GT(tried, 0);
        EXPECT_EQ(Form->Doc_File(), Big);
        EXPECT_EQ(Core().ObjHs_.size(), 2000u);
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(Form->Plt_File().empty());
    }
    // Nothing was written beside the two documents.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 2);
    // The close asked for during the last load happens after it.
    QTest::qWait(50);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Messages.empty()) << Messages[0].Text.toStdString();
}

}  // namespace
}  // namespace app_test
