// SPDX-License-Identifier: AGPL-3.0-or-later
// The window's hot folder: the Setup dialog's folders kept with the
// settings, unusable folders refused with a message, and files converted
// by worker processes with the window's format into the output folder,
// then moved to the success or the failed folder (with its log), while the
// document open in the window stays as it is.
#include "app_fixture.h"

#include "app/form_setup.h"
#include "app/hot_folder_settings.h"
#include "app/hot_folder_watch.h"
#include "app/hot_worker_args.h"
#include "app/cli/cli_options.h"
#include "pdf/pdf_doc.h"
#include "views/path_view.h"

#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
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
        Form->Hot_Watch()->Set_Worker(VANTREL_CLI_EXE);
        Form->Hot_Watch()->Set_Settle(0ms);
    }
    // Looks at the folder until it holds no file left to take and every
    // worker has ended; false when that never came.
    bool Drain(int files)
    {
        THot_Folder_Watch& w = *Form->Hot_Watch();
        return QTest::qWaitFor([&] {
            w.Scan();
            return w.Done() + w.Failed() >= files && w.In_Hand() == 0;
        }, 120000);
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

    // Nor does it start without its converter: every file would fail.
    Store_Hot_Folders(f);
    Form->Hot_Watch()->Set_Worker(Dir.File("no-such-converter"));
    Form->Btn_HotFolderClick();
    EXPECT_FALSE(Form->Hot_Watch()->Running());
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_TRUE(Messages[1].Text.contains("cannot be run")) << Messages[1].Text.toStdString();
}

TEST_F(Hot_Folder_Window_Test, ConvertsIntoOutputAndMovesEachFile)
{
    Store_Hot_Folders(f);
    ASSERT_TRUE(Make_Doc(f.In + "/job.pdf", {"blackmark", "KissCut", "FlexCut"}));
    // Ends as a finished file does, so the watch takes it and fails it.
    ASSERT_TRUE(Write_Text(f.In + "/broken.pdf", "%PDF-1.4\nnot a document\n%%EOF\n"));
    Form->Btn_HotFolderClick();
    ASSERT_TRUE(Form->Hot_Watch()->Running()) << (Messages.empty() ? "" : Messages[0].Text.toStdString());
    ASSERT_TRUE(Drain(2));
    EXPECT_TRUE(fs::exists(f.Done + "/job.pdf"));
    EXPECT_TRUE(fs::exists(f.Failed + "/broken.pdf"));
    EXPECT_TRUE(fs::exists(f.Failed + "/broken.pdf.log"));
    EXPECT_FALSE(fs::is_empty(f.Out));
    EXPECT_TRUE(Messages.empty()) << Messages[0].Title.toStdString();
    EXPECT_EQ(Child<QLabel>("SB_Bottom_Hot")->text().toStdString(),
              "Hot folder: 1 done, 1 failed, watching " + f.In);
    EXPECT_TRUE(fs::exists(f.Out + "/job_plot.plt"));
    // The window had no document and still has none.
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
    ASSERT_TRUE(Drain(1));
    EXPECT_TRUE(fs::exists(f.Done + "/job.pdf"));
    Form->Btn_HotFolderClick();
}

// Files converted while a document is open leave it as it was: its name,
// its page, its report and what Save writes.
TEST_F(Hot_Folder_Window_Test, ConvertsBesideTheOpenDocument)
{
    Store_Hot_Folders(f);
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Form->Drop_Files({doc});
    const QString title = Form->windowTitle();
    const std::size_t objects = Core().ObjHs_.size();
    ASSERT_TRUE(Make_Pages(f.In + "/big.pdf", 1));
    ASSERT_TRUE(Write_Text(f.In + "/encrypted.pdf", "%PDF-1.4\nnot a document\n%%EOF\n"));
    Form->Btn_HotFolderClick();
    ASSERT_TRUE(Drain(2));
    EXPECT_TRUE(fs::exists(f.Done + "/big.pdf"));
    EXPECT_TRUE(fs::exists(f.Failed + "/encrypted.pdf"));
    EXPECT_EQ(Form->Doc_File(), doc);
    EXPECT_EQ(Form->windowTitle(), title);
    EXPECT_EQ(Core().Doc()->FileName, doc);
    EXPECT_EQ(Core().ObjHs_.size(), objects);
    EXPECT_FLOAT_EQ(Form->PathView()->Info().Content.X, 400.f);
    const QString pane = Memo_Text();
    EXPECT_TRUE(pane.startsWith("FileName : card.pdf")) << pane.toStdString();
    EXPECT_TRUE(pane.contains("Hot folder: done: ")) << pane.toStdString();
    EXPECT_TRUE(pane.contains("Hot folder: failed: ")) << pane.toStdString();
    Form->Btn_FileClick();
    EXPECT_TRUE(fs::exists(Dir.File("card_plot.plt")));
    EXPECT_TRUE(Messages.empty()) << Messages[0].Title.toStdString();
    Form->Btn_HotFolderClick();
}

// Without a success or failed folder set, the window does as the command
// line: "done" and "failed" inside the input folder.
TEST_F(Hot_Folder_Window_Test, ResultFoldersDefaultAsOnTheCommandLine)
{
    Store_Hot_Folders({f.In, f.Out, "", ""});
    ASSERT_TRUE(Make_Doc(f.In + "/job.pdf", {"KissCut"}));
    Form->Btn_HotFolderClick();
    ASSERT_TRUE(Form->Hot_Watch()->Running()) << (Messages.empty() ? "" : Messages[0].Text.toStdString());
    ASSERT_TRUE(Drain(1));
    EXPECT_TRUE(fs::exists(f.In + "/done/job.pdf"));
    EXPECT_TRUE(fs::is_directory(f.In + "/failed"));
    Form->Btn_HotFolderClick();
}

// The window closing while a file converts: the file is finished and moved,
// not left claimed until its claim ages.
TEST_F(Hot_Folder_Window_Test, ClosingFinishesTheFilesInHand)
{
    Store_Hot_Folders(f);
    ASSERT_TRUE(Make_Doc(f.In + "/job.pdf", {"KissCut"}));
    Form->Btn_HotFolderClick();
    ASSERT_TRUE(QTest::qWaitFor([this] {
        Form->Hot_Watch()->Scan();
        return Form->Hot_Watch()->In_Hand() > 0;
    }, 60000));
    Form.reset();
    EXPECT_TRUE(fs::exists(f.Done + "/job.pdf"));
    EXPECT_TRUE(fs::is_empty(f.In + "/" + Hot_Claim_Folder));
}

// The worker's command line carries the window's settings: read back by the
// command line's own parser, they are the ones set.
TEST(Hot_Worker_Args, read_back_as_set)
{
    THot_Job_Settings s;
    s.Route = rsRoute_YMin;
    s.Near = false;
    s.Small_Obj_Mm = 0.3f;
    s.Line_Mm = 12.5f;
    s.Include_Fill = true;
    s.Format = 6;  // the stitch file: its parameter is the stitch length
    s.Param = 3.25f;
    s.Cutter.Overcut_Mm = 1.5f;
    s.Cutter.Pen_Color[2] = 0x123456;
    std::vector<std::string> args = Hot_Worker_Args(s, "/out");
    args.insert(args.end(), {"--", "a.pdf"});
    TCli_Options o;
    std::string error;
    ASSERT_TRUE(Parse_Cli_Args(args, o, error)) << error;
    EXPECT_EQ(o.Route, rsRoute_YMin);
    EXPECT_FALSE(o.Near);
    EXPECT_TRUE(o.Same_Obj && o.Small_Obj && o.Adjust_Start && o.Line && o.Curve);
    EXPECT_EQ(o.Small_Obj_Mm, 0.3f);
    EXPECT_EQ(o.Line_Mm, 12.5f);
    EXPECT_TRUE(o.Include_Fill);
    EXPECT_EQ(o.Formats, std::vector<int>{6});
    EXPECT_EQ(o.Stitch_Mm, 3.25f);
    EXPECT_EQ(o.Out_Dir, "/out");
    EXPECT_EQ(o.Cutter.Overcut_Mm, 1.5f);
    EXPECT_EQ(o.Cutter.Pen_Color[2], 0x123456u);
    EXPECT_EQ(o.Cutter.Pen_Color[0], Default_Pen_Colors()[0]);
    EXPECT_EQ(o.Files, std::vector<std::string>{"a.pdf"});
    EXPECT_EQ(o.Modes, TCut_Modes{});
}

// Setup's spot colour table reaches the worker; unchanged kinds add no
// option.
TEST(Hot_Worker_Args, SpotNamesReachTheWorker)
{
    THot_Job_Settings s;
    s.Spot_Names.Half_Cut = {"Kiss Cut", "CutContour"};
    s.Spot_Names.Crease = {};
    std::vector<std::string> args = Hot_Worker_Args(s, "/out");
    EXPECT_EQ(std::count(args.begin(), args.end(), "--spot-names"), 2);
    args.insert(args.end(), {"--", "a.pdf"});
    TCli_Options o;
    std::string error;
    ASSERT_TRUE(Parse_Cli_Args(args, o, error)) << error;
    EXPECT_EQ(o.Spot_Names.Half_Cut, s.Spot_Names.Half_Cut);
    EXPECT_TRUE(o.Spot_Names.Crease.empty());
    EXPECT_EQ(o.Spot_Names.Full_Cut, TSpot_Names{}.Full_Cut);
}

TEST(Hot_Worker_Args, CutModesReachTheWorker)
{
    THot_Job_Settings s;
    s.Modes.Half.Mode = mkPerforate;
    s.Modes.Full.Mode = mkDraw;
    // Passes, speed and force reach the worker for every list alike.
    for (TCut_Mode* m : {&s.Modes.Half, &s.Modes.Full, &s.Modes.Perf, &s.Modes.Crease}) {
        m->Passes = 2;
        m->Speed = 9;
        m->Force = 60;
    }
    s.Modes.Perf_Cut_Mm = 3.5f;
    s.Modes.Perf_Tie_Mm = 0.75f;
    s.Modes.Draw_Pen = 4;
    std::vector<std::string> args = Hot_Worker_Args(s, "/out");
    args.insert(args.end(), {"--", "a.pdf"});
    TCli_Options o;
    std::string error;
    ASSERT_TRUE(Parse_Cli_Args(args, o, error)) << error;
    EXPECT_EQ(o.Modes, s.Modes);
}

}  // namespace
}  // namespace app_test
