// SPDX-License-Identifier: AGPL-3.0-or-later
// A send from the window: it runs while the window goes on, its progress
// box goes before anything is said, and it ends in one box with its result
// after which the window takes input again, however the send ended.
#include "app_fixture.h"
#include "support/pty_pair.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace app_test {
namespace {

// Generous: a send that times out takes its second, and more on a busy
// machine under a sanitizer.
constexpr int Send_Wait_Ms = 60000;

class Form_Main_Send_Test : public Form_Main_Test {
protected:
    void SetUp() override
    {
        Form_Main_Test::SetUp();
        const std::string doc = Dir.File("card.pdf");
        ASSERT_TRUE(Make_Doc(doc, {"KissCut", "blackmark"}));
        Form->Drop_Files({doc});
        ASSERT_EQ(Form->Doc_File(), doc);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        // What is on screen when each box comes up.
        Form->OnMessage = Form->OnInfo = [this](const QString& title, const QString& text) {
            Messages.push_back({title, text});
            bool shown = false;
            for (const QProgressDialog* d : Form->findChildren<QProgressDialog*>())
                shown = shown || d->isVisible();
            Progress_Shown.push_back(shown);
            Modal_At_Box.push_back(QApplication::activeModalWidget() != nullptr);
        };
    }
    // Waits for the send's end; false when it never ended.
    bool Wait_Send() { return QTest::qWaitFor([this] { return !Form->Sending(); }, Send_Wait_Ms); }
    void Expect_Usable_After()
    {
        EXPECT_FALSE(Form->Sending());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(Form->findChildren<QProgressDialog*>().isEmpty());
        EXPECT_TRUE(Form->isEnabled());
    }
    std::vector<bool> Progress_Shown, Modal_At_Box;
};

// Every way a send ends: one box, with the progress box gone before it.
TEST_F(Form_Main_Send_Test, each_end_is_one_box_after_the_progress_box)
{
    auto pty = std::make_unique<TPty_Pair>();
    ASSERT_TRUE(pty->Ok());
    ASSERT_TRUE(pty->Raw_Xon_Xoff());
    const struct {
        const char* Name;
        std::string Device;
        bool Hold;       // the cutter says XOFF and never takes the job
        bool Cancel;     // the user presses Cancel while it waits
        const char* Title;
    } cases[] = {
        {"device missing", Dir.File("no/such/tty"), false, false, "Cannot send the job"},
        {"device takes nothing until the timeout", pty->Device(), true, false, "Cannot send the job"},
        {"cancelled while the device takes nothing", pty->Device(), true, true, "Send cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        Progress_Shown.clear();
        Modal_At_Box.clear();
        Core().Cutter.Send_Device = c.Device;
        Core().Cutter.Serial.Flow = fcXon_Xoff;
        Core().Cutter.Send_Timeout_S = 1;
        if (c.Hold) {
            ASSERT_TRUE(pty->Cutter_Says(0x13));
        }
        Form->Btn_SendClick();
        if (c.Cancel) {
            ASSERT_TRUE(Form->Sending());
            ASSERT_NE(Form->Send_Dialog(), nullptr);
            EXPECT_TRUE(Form->Send_Dialog()->isVisible());
            auto* cancel = Form->Send_Dialog()->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        }
        ASSERT_TRUE(Wait_Send());
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Title, c.Title);
        EXPECT_FALSE(Progress_Shown[0]);
        EXPECT_FALSE(Modal_At_Box[0]);
        Expect_Usable_After();
        if (c.Hold) {
            ASSERT_TRUE(pty->Cutter_Says(0x11));
        }
        // Whatever came through is read away for the next case.
        char buf[4096];
        for (pollfd p{pty->Master(), POLLIN, 0}; ::poll(&p, 1, 100) == 1 && ::read(pty->Master(), buf, sizeof buf) > 0;)
            p.revents = 0;
    }
}

TEST_F(Form_Main_Send_Test, a_send_that_went_through_says_so_once)
{
    TPty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Core().Cutter.Send_Device = pty.Device();
    std::atomic<bool> reading{true};
    std::thread cutter([&]() {
        char buf[4096];
        while (reading)
            for (pollfd p{pty.Master(), POLLIN, 0}; ::poll(&p, 1, 50) == 1 && ::read(pty.Master(), buf, sizeof buf) > 0;)
                p.revents = 0;
    });
    Form->Btn_SendClick();
    // The window goes on while the send runs: a second send keeps out.
    Form->Btn_SendClick();
    const bool ended = Wait_Send();
    reading = false;
    cutter.join();
    ASSERT_TRUE(ended);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Job sent");
    EXPECT_FALSE(Progress_Shown[0]);
    Expect_Usable_After();
}

// Closing the window during a send stops it; the window goes at its end.
TEST_F(Form_Main_Send_Test, closing_the_window_stops_the_send)
{
    TPty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(pty.Raw_Xon_Xoff());
    ASSERT_TRUE(pty.Cutter_Says(0x13));
    Core().Cutter.Send_Device = pty.Device();
    Core().Cutter.Serial.Flow = fcXon_Xoff;
    Core().Cutter.Send_Timeout_S = 30;
    Form->Btn_SendClick();
    ASSERT_TRUE(Form->Sending());
    Form->close();
    EXPECT_TRUE(Form->isVisible());
    ASSERT_TRUE(Wait_Send());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->isVisible(); }, 5000));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Send cancelled");
}

}  // namespace
}  // namespace app_test
