// SPDX-License-Identifier: AGPL-3.0-or-later
// The window's hot folder: the Setup dialog's folders kept with the
// settings, unusable folders refused with a message, and files converted
// with the window's format into the output folder, then moved to the
// success or the failed folder (with its log).
#include "app_fixture.h"

#include "app/form_setup.h"
#include "app/hot_folder_settings.h"
#include "app/hot_folder_watch.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace app_test {
namespace {

class Hot_Folder_Window_Test : public Form_Main_Test {
protected:
    THot_Folders f;
    void SetUp() override
    {
        // The settings go to Qt's test folder, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        Form_Main_Test::SetUp();
        f = {Dir.File("in"), Dir.File("out"), Dir.File("done"), Dir.File("failed")};
        for (const std::string* d : {&f.In, &f.Out, &f.Done, &f.Failed})
            fs::create_directory(*d);
    }
    void TearDown() override
    {
        Store_Hot_Folders({});
        Form_Main_Test::TearDown();
    }
};

TEST_F(Hot_Folder_Window_Test, SetupDialogKeepsTheFolders)
{
    Store_Hot_Folders(f);
    {
        TForm_Setup setup(Form.get());
        auto* input = setup.findChild<QLineEdit*>("Ed_Input_Folder");
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->text().toStdString(), f.In);
        setup.findChild<QLineEdit*>("Ed_Output_Folder")->setText(QString::fromStdString(Dir.File("elsewhere")));
        setup.accept();
    }
    EXPECT_EQ(Load_Hot_Folders().Out, Dir.File("elsewhere"));
    EXPECT_EQ(Load_Hot_Folders().Failed, f.Failed);
}

TEST_F(Hot_Folder_Window_Test, UnusableFoldersAreRefused)
{
    Store_Hot_Folders({f.In, f.Out, f.Done, f.Done});
    Form->Btn_HotFolderClick();
    EXPECT_FALSE(Form->Hot_Watch()->Running());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].Text.contains("the success and the failed folders are the same")) << Messages[0].Text.toStdString();
}

TEST_F(Hot_Folder_Window_Test, ConvertsIntoOutputAndMovesEachFile)
{
    Store_Hot_Folders(f);
    ASSERT_TRUE(Make_Doc(f.In + "/job.pdf", {"blackmark", "KissCut", "FlexCut"}));
    // Ends as a finished file does, so the watch takes it and fails it.
    ASSERT_TRUE(Write_Text(f.In + "/broken.pdf", "%PDF-1.4\nnot a document\n%%EOF\n"));
    Form->Hot_Watch()->Set_Settle(0ms);
    Form->Btn_HotFolderClick();
    ASSERT_TRUE(Form->Hot_Watch()->Running()) << (Messages.empty() ? "" : Messages[0].Text.toStdString());
    for (int i = 0; i < 4; ++i)
        Form->Hot_Watch()->Scan();
    EXPECT_TRUE(fs::exists(f.Done + "/job.pdf"));
    EXPECT_TRUE(fs::exists(f.Failed + "/broken.pdf"));
    EXPECT_TRUE(fs::exists(f.Failed + "/broken.pdf.log"));
    EXPECT_FALSE(fs::is_empty(f.Out));
    EXPECT_TRUE(Messages.empty()) << Messages[0].Title.toStdString();
    EXPECT_EQ(Form->statusBar()->currentMessage().toStdString(),
              "Hot folder: 1 done, 1 failed, watching " + f.In);
    // The page shown is no document a save could write over.
    EXPECT_TRUE(Form->Doc_File().empty());
    Form->Btn_HotFolderClick();
    EXPECT_FALSE(Form->Hot_Watch()->Running());
    EXPECT_TRUE(Memo_Text().contains("Hot folder: 1 done, 1 failed, stopped"));
}

// The folder's timer runs between the steps of a page the user dropped;
// its file waits for the next look after that page is read.
TEST_F(Hot_Folder_Window_Test, WaitsWhileTheWindowReadsAPage)
{
    Store_Hot_Folders(f);
    ASSERT_TRUE(Make_Doc(f.In + "/job.pdf", {"blackmark", "KissCut"}));
    const std::string page = Dir.File("page.pdf");
    ASSERT_TRUE(Make_Doc(page, {"KissCut"}));
    Form->Hot_Watch()->Set_Settle(0ms);
    Form->Btn_HotFolderClick();
    ASSERT_TRUE(Form->Hot_Watch()->Running());
    Form->Set_Progress_Delay(0ms);
    int looks = 0;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (Form->Loading() && looks++ == 0)
            Form->Hot_Watch()->Scan();
    });
    look.start();
    ASSERT_TRUE(Form->Open_Doc(page));
    look.stop();
    ASSERT_GT(looks, 0);
    EXPECT_TRUE(fs::exists(f.In + "/job.pdf"));
    EXPECT_EQ(Form->Doc_File(), page);
    Form->Hot_Watch()->Scan();
    EXPECT_TRUE(fs::exists(f.Done + "/job.pdf"));
    Form->Btn_HotFolderClick();
}

}  // namespace
}  // namespace app_test
