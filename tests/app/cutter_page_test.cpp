// SPDX-License-Identifier: AGPL-3.0-or-later
// The Setup dialog's "Cutter" page, the stored cutter settings and the
// window's "Send" button.
#include "app/cutter_settings.h"
#include "app/form_setup.h"
#include "app_fixture.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>

namespace app_test {
namespace {

TCutter_Options Changed_Options()
{
    TCutter_Options o;
    o.Overcut_Mm = 1.5f;
    o.Blade_Offset_Mm = 0.25f;
    o.Blade_Angle = 45;
    o.Pen_Color[2] = 0x0000FF;
    o.Nearest_Pen = true;
    o.Send_Device = "tcp:127.0.0.1:9100";
    o.Serial = {19200, 7, 'E', 1, fcXon_Xoff};
    o.Send_Timeout_S = 12;
    return o;
}

void Expect_Same(const TCutter_Options& a, const TCutter_Options& b)
{
    EXPECT_FLOAT_EQ(a.Overcut_Mm, b.Overcut_Mm);
    EXPECT_FLOAT_EQ(a.Blade_Offset_Mm, b.Blade_Offset_Mm);
    EXPECT_FLOAT_EQ(a.Blade_Angle, b.Blade_Angle);
    EXPECT_EQ(a.Pen_Color, b.Pen_Color);
    EXPECT_EQ(a.Nearest_Pen, b.Nearest_Pen);
    EXPECT_EQ(a.Send_Device, b.Send_Device);
    EXPECT_EQ(a.Serial.Baud, b.Serial.Baud);
    EXPECT_EQ(a.Serial.Data_Bits, b.Serial.Data_Bits);
    EXPECT_EQ(a.Serial.Parity, b.Serial.Parity);
    EXPECT_EQ(a.Serial.Stop_Bits, b.Serial.Stop_Bits);
    EXPECT_EQ(a.Serial.Flow, b.Serial.Flow);
    EXPECT_EQ(a.Send_Timeout_S, b.Send_Timeout_S);
}

TEST(Cutter_Page, ShowsAndReadsBackEverySetting)
{
    TForm_Setup setup(nullptr);
    const TCutter_Options want = Changed_Options();
    QWidget* page = Add_Cutter_Page(setup, want);
    auto* tabs = setup.findChild<QTabWidget*>("TB_Menu");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(page)), "Cutter");
    Expect_Same(Read_Cutter_Page(*page, TCutter_Options{}), want);
}

TEST(Cutter_Page, SettingsAreKeptBetweenRuns)
{
    TTemp_Dir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.Path()));
    const TCutter_Options want = Changed_Options();
    Store_Cutter_Settings(want);
    TCutter_Options got;
    Load_Cutter_Settings(got);
    Expect_Same(got, want);
    QSettings("vantrel", "vantrel").remove("Cutter");
    // Nothing stored: the defaults, which leave every file as it was.
    TCutter_Options fresh;
    Load_Cutter_Settings(fresh);
    Expect_Same(fresh, TCutter_Options{});
}

TEST_F(Form_Main_Test, send_button_sits_next_to_save)
{
    auto* send = Form->findChild<QPushButton*>("Btn_Send");
    ASSERT_NE(send, nullptr);
    QWidget* save = Form->findChild<QWidget*>("Btn_File");
    ASSERT_NE(save, nullptr);
    auto* lay = qobject_cast<QHBoxLayout*>(save->parentWidget()->layout());
    ASSERT_NE(lay, nullptr);
    EXPECT_EQ(lay->indexOf(send), lay->indexOf(save) + 1);
}


std::string Read_File(const std::string& f)
{
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Said(const std::vector<TMessage>& messages, const QString& title)
{
    return std::any_of(messages.begin(), messages.end(), [&](const TMessage& m) { return m.Title == title; });
}

TEST_F(Form_Main_Test, send_saves_and_writes_the_job_to_the_cutter)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut", "blackmark"}));
    Form->Drop_Files({doc});
    ASSERT_EQ(Form->Doc_File(), doc);

    // No device yet: the user is told where to set one, nothing is saved.
    Core().Cutter = TCutter_Options{};
    Form->Btn_SendClick();
    EXPECT_TRUE(Said(Messages, "No cutter"));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("card_plot.plt")));

    // A pseudo-terminal as the cutter's serial port.
    auto pty = std::make_unique<TPty_Pair>();
    ASSERT_TRUE(pty->Ok());
    const int master = pty->Master();
    const std::string tty = pty->Device();
    Core().Cutter.Send_Device = tty;
    auto got = std::async(std::launch::async, [master]() {
        std::string bytes;
        char buf[4096];
        for (pollfd p{master, POLLIN, 0}; ::poll(&p, 1, 1500) == 1;) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            bytes.append(buf, size_t(n));
        }
        return bytes;
    });
    Form->Btn_SendClick();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->Sending(); }, 60000));
    const std::string file = Dir.File("card_plot.plt");
    EXPECT_EQ(got.get(), Read_File(file));
    EXPECT_TRUE(Memo_Text().contains(QString::fromStdString("- Sent : " + tty))) << Memo_Text().toStdString();
    pty.reset();

    // A device that is not there: the reason is shown and logged.
    Core().Cutter.Send_Device = Dir.File("no/such/tty");
    Form->Btn_SendClick();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->Sending(); }, 60000));
    EXPECT_TRUE(Said(Messages, "Cannot send the job"));
    EXPECT_TRUE(Memo_Text().contains("- Not Sent : cannot open")) << Memo_Text().toStdString();
}

}  // namespace
}  // namespace app_test
