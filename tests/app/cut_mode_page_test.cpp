// SPDX-License-Identifier: AGPL-3.0-or-later
// The Setup dialog's cut-mode pages (one per cut list and the shared
// pattern and tools) and the stored cut modes.
#include "app/cut_mode_settings.h"
#include "app/form_setup.h"
#include "app_fixture.h"
#include "support/temp_dir.h"

#include <QDoubleSpinBox>
#include <QSettings>
#include <QTabWidget>

namespace app_test {
namespace {

TCut_Modes Changed_Modes()
{
    TCut_Modes m;
    m.Half = {mkPerforate, 2, 7, 0};
    m.Full = {mkCrease, 1, 0, 40};
    m.Perf = {mkCut, 3, 0, 0};
    m.Crease = {mkDraw, 1, 5, 0};
    m.Perf_Cut_Mm = 4.5f;
    m.Perf_Tie_Mm = 0.5f;
    m.Cut_Tool = 2;
    m.Crease_Tool = 5;
    m.Draw_Pen = 6;
    return m;
}

TEST(Cut_Mode_Pages, APagePerListShowsAndReadsBack)
{
    TForm_Setup setup(nullptr);
    const TCut_Modes want = Changed_Modes();
    const std::vector<QWidget*> pages = Add_Cut_Mode_Pages(setup, want);
    auto* tabs = setup.findChild<QTabWidget*>("TB_Menu");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(pages.size(), 5u);
    const char* tabs_in_cutting_order[] = {"Half Cut", "Perforation", "Crease", "Full Cut", "Perforation, Tools"};
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(tabs->tabText(tabs->indexOf(pages[i])), tabs_in_cutting_order[i]);
    EXPECT_EQ(Read_Cut_Mode_Pages(pages, TCut_Modes{}), want);
}

TEST(Cut_Mode_Pages, TieCannotBeZero)
{
    TForm_Setup setup(nullptr);
    const std::vector<QWidget*> pages = Add_Cut_Mode_Pages(setup, TCut_Modes{});
    auto* tie = pages.back()->findChild<QDoubleSpinBox*>("Ed_Perf_Tie");
    ASSERT_NE(tie, nullptr);
    tie->setValue(0);
    EXPECT_GT(Read_Cut_Mode_Pages(pages, TCut_Modes{}).Perf_Tie_Mm, 0);
}

TEST(Cut_Mode_Pages, SettingsAreKeptBetweenRunsAndTakenBackIntoRange)
{
    TTemp_Dir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.Path()));
    const TCut_Modes want = Changed_Modes();
    Store_Cut_Mode_Settings(want);
    TCut_Modes got;
    Load_Cut_Mode_Settings(got);
    EXPECT_EQ(got, want);
    {
        // Edited by hand: a tie of 0 and passes out of range.
        QSettings s("vantrel", "vantrel");
        s.setValue("CutModes/PerfTie", 0.0);
        s.setValue("CutModes/HalfPasses", 40);
    }
    Load_Cut_Mode_Settings(got);
    EXPECT_GT(got.Perf_Tie_Mm, 0);
    EXPECT_EQ(got.Half.Passes, Max_Passes);
    QSettings("vantrel", "vantrel").remove("CutModes");
    TCut_Modes fresh;
    Load_Cut_Mode_Settings(fresh);
    EXPECT_EQ(fresh, TCut_Modes{});
}

}  // namespace
}  // namespace app_test
