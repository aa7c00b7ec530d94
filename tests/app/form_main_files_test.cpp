// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window and files: opening and dropping, the layer lists a page
// fills, plot overlays, saving, turning and reading the page again.
#include "app/color_swatch.h"
#include "app_fixture.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_page.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QUrl>

#include <filesystem>

namespace app_test {
namespace {

namespace fs = std::filesystem;

QStringList Items(QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

TEST_F(Form_Main_Test, page_with_one_layer)
{
    const std::string doc = Dir.File("one.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Form->Drop_Files({doc});
    EXPECT_EQ(Form->Doc_File(), doc);
    auto* half = Child<QComboBox>("CB_HalfCut_Name");
    auto* flex = Child<QComboBox>("CB_FlexCut_Name");
    EXPECT_EQ(Items(half), QStringList{"KissCut"});
    EXPECT_EQ(Core().Layer_HalfCut, "KissCut");
    EXPECT_FALSE(flex->isEnabled());
    EXPECT_EQ(flex->count(), 0);
    EXPECT_EQ(flex->currentText(), "");
    EXPECT_FALSE(Core().ObjHs_.empty());

    // No marks: the red "Not Found" text.
    auto* reg = Child<QLineEdit>("Ed_RegMark");
    EXPECT_EQ(reg->text(), "Not Found( \"blackmark\" )");
    EXPECT_EQ(reg->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(reg->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_TRUE(Child<QCheckBox>("CB_Layer_RegMark")->isHidden());
    EXPECT_TRUE(Memo_Text().startsWith("FileName : one.pdf"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Form_Main_Test, page_with_three_layers)
{
    const std::string doc = Dir.File("three.pdf");
    // The mark layer stays hidden after the marks are read, so it is not
    // listed.
    ASSERT_TRUE(Make_Doc(doc, {"KissCut", "Contour", "blackmark", "FlexCut"}));
    Form->Drop_Files({doc});
    auto* half = Child<QComboBox>("CB_HalfCut_Name");
    auto* flex = Child<QComboBox>("CB_FlexCut_Name");
    const QStringList names{"KissCut", "Contour", "FlexCut"};
    EXPECT_EQ(Items(half), names);
    EXPECT_EQ(half->currentIndex(), 0);
    EXPECT_TRUE(flex->isEnabled());
    EXPECT_EQ(Items(flex), QStringList{"None"} + names);
    EXPECT_EQ(flex->currentText(), "Contour");
    // Listing does not choose the full-cut layer.
    EXPECT_EQ(Core().Layer_FlexCut, "FlexCut");

    auto* reg = Child<QLineEdit>("Ed_RegMark");
    EXPECT_EQ(reg->text(), "blackmark");
    EXPECT_EQ(reg->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_FALSE(Core().Regs_.empty());
    EXPECT_FALSE(Child<QCheckBox>("CB_Layer_RegMark")->isHidden());

    // A reprocess after the user picks a half-cut layer keeps the choice and
    // the lists.
    half->setCurrentIndex(1);
    Form->CB_HalfCut_NameChange();
    EXPECT_EQ(Core().Layer_HalfCut, "Contour");
    EXPECT_EQ(Items(half), names);
    EXPECT_EQ(half->currentIndex(), 1);
    EXPECT_EQ(flex->currentText(), "Contour");
    EXPECT_FALSE(Core().ObjHs_.empty());

    flex->setCurrentIndex(1);
    Form->CB_FlexCut_NameChange();
    EXPECT_EQ(Core().Layer_FlexCut, "KissCut");
    EXPECT_EQ(Items(flex), QStringList{"None"} + names);
}

TEST_F(Form_Main_Test, drop_takes_the_first_known_file)
{
    const std::string a = Dir.File("a.txt"), b = Dir.File("b.plt"), c = Dir.File("c.pdf");
    ASSERT_TRUE(Write_Text(a, "text"));
    ASSERT_TRUE(Make_Plot(b));
    ASSERT_TRUE(Make_Doc(c, {"KissCut"}));
    Form->Drop_Files({a, b, c});
    EXPECT_EQ(Form->Plt_File(), b);
    EXPECT_TRUE(Form->Doc_File().empty());
    EXPECT_NE(Core().Doc()->FileName, c);  // c.pdf is not opened
    EXPECT_FALSE(Core().Plts_.empty());
    EXPECT_TRUE(Core().Renders.Has(roPlotting));
    EXPECT_TRUE(Child<QCheckBox>("CB_Layer_GPGL")->isChecked());
    EXPECT_TRUE(Memo_Text().startsWith("FileName : b.plt"));
}

TEST_F(Form_Main_Test, files_dropped_from_a_file_manager)
{
    const std::string a = Dir.File("a.txt"), c = Dir.File("c.pdf");
    ASSERT_TRUE(Write_Text(a, "text"));
    ASSERT_TRUE(Make_Doc(c, {"KissCut"}));
    QMimeData mime;
    mime.setUrls({QUrl("https://example.com/x.pdf"), QUrl::fromLocalFile(QString::fromStdString(a)),
                  QUrl::fromLocalFile(QString::fromStdString(c))});
    // The toolkit hands a drop to the widget that accepted the drag.
    QDragEnterEvent enter(QPoint(300, 500), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 500), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Form->Doc_File(), c);
    EXPECT_EQ(Core().Doc()->FileName, c);
}

TEST_F(Form_Main_Test, preview_selects_the_page_to_read)
{
    TPDF_Fixture pdf;
    const int cut = pdf.Add_Layer("KissCut");
    for (auto [w, h] : {std::pair{400.f, 300.f}, {200.f, 500.f}}) {
        TFix_Page& page = pdf.Add_Page(w, h);
        page.Contents.push_back(TFix_Content().Layer(cut).Rect(20, 20, 50, 50).Stroke().End().Str());
    }
    const std::string doc = Dir.File("pages.pdf");
    ASSERT_TRUE(pdf.Save(doc));
    Form->Drop_Files({doc});
    ASSERT_FLOAT_EQ(Core().Page_Size.X, 400.f);
    const auto& groups = Form->Preview()->Groups();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0]->Pages.size(), 2u);
    Form->PreviewSelect(*groups[0]->Pages[1]);
    EXPECT_FLOAT_EQ(Core().Page_Size.X, 200.f);
    EXPECT_FLOAT_EQ(Core().Page_Size.Y, 500.f);
    EXPECT_FALSE(Core().ObjHs_.empty());
}

// Nothing the window reads: the document on screen stays whole, with its
// name, its report and its page, and the user is told.
TEST_F(Form_Main_Test, drop_of_unknown_files_keeps_the_document)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Form->Drop_Files({doc});
    ASSERT_EQ(Form->Doc_File(), doc);
    const QString pane = Memo_Text(), title = Form->windowTitle();
    const std::string dst = Dir.File("s.dst"), txt = Dir.File("a.txt");
    ASSERT_TRUE(Write_Text(dst, "x"));
    ASSERT_TRUE(Write_Text(txt, "x"));
    Form->Drop_Files({txt, dst});
    EXPECT_EQ(Form->Doc_File(), doc);
    EXPECT_EQ(Memo_Text(), pane);
    EXPECT_EQ(Form->windowTitle(), title);
    EXPECT_FALSE(Core().ObjHs_.empty());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Cannot open document");
    EXPECT_TRUE(Messages[0].Text.startsWith("a.txt")) << Messages[0].Text.toStdString();
}

TEST_F(Form_Main_Test, save_names_of_the_presets)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut", "blackmark"}));
    Form->Drop_Files({doc});
    ASSERT_EQ(Form->Doc_File(), doc);
    auto* format = Child<QComboBox>("CB_Doc_Format");
    auto* delta = Child<QLineEdit>("Ed_Curve_Delta");

    ASSERT_EQ(format->currentIndex(), 4);
    Form->Btn_FileClick();
    EXPECT_TRUE(fs::exists(Dir.File("card_plot.plt")));
    EXPECT_TRUE(Memo_Text().endsWith(QString::fromStdString("- Plotter Saved :" + Dir.File("card_plot.plt"))));

    // The stitch entry puts 2.50 into the field; another entry keeps it.
    format->setCurrentIndex(6);
    Form->CB_Doc_FormatChange();
    EXPECT_EQ(delta->text(), "2.50");
    ASSERT_EQ(Child<QComboBox>("CB_HalfCut_Name")->currentText(), "KissCut");
    Form->Btn_FileClick();
    EXPECT_TRUE(fs::exists(Dir.File("card_KissCut_2.5mm.dst")));
    format->setCurrentIndex(2);
    Form->CB_Doc_FormatChange();
    EXPECT_EQ(delta->text(), "2.50");

    // A word in the field: the preset's default parameter, still saved.
    delta->setText("fine");
    Form->Btn_FileClick();
    EXPECT_TRUE(fs::exists(Dir.File("card_plot.dmpl")));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Form_Main_Test, plot_drop_disables_saving)
{
    const std::string doc = Dir.File("card.pdf"), plot = Dir.File("b.plt");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    ASSERT_TRUE(Make_Plot(plot));
    Form->Drop_Files({doc});
    Form->Drop_Files({plot});
    Form->Btn_FileClick();
    EXPECT_FALSE(fs::exists(Dir.File("card_plot.plt")));
    // Reprocessing has nothing to read either.
    const TCoreOptions before = Core().Options;
    Form->Btn_RotateClick();
    EXPECT_FALSE(Core().Plts_.empty());  // a reload would have cleared the overlay
    EXPECT_NE(Core().Options, before);
}

TEST_F(Form_Main_Test, failed_save_is_shown_and_keeps_nothing_half_written)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Form->Drop_Files({doc});
    // The target cannot be replaced: a folder stands in its place.
    fs::create_directory(Dir.File("card_plot.plt"));
    Form->Btn_FileClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Cannot write file");
    EXPECT_TRUE(Messages[0].Text.contains(QString::fromStdString(Dir.File("card_plot.plt"))));
    EXPECT_FALSE(Memo_Text().contains("- Plotter Saved :"));
    EXPECT_TRUE(fs::is_directory(Dir.File("card_plot.plt")));
}

// A page with marks only: the plot file is still written but the window
// says there is nothing to cut; the stitch file is not written and the pane
// says so instead of "Saved".
TEST_F(Form_Main_Test, save_with_nothing_to_cut_is_told)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"blackmark"}));
    Form->Drop_Files({doc});
    ASSERT_EQ(Form->Doc_File(), doc);
    auto* format = Child<QComboBox>("CB_Doc_Format");

    ASSERT_EQ(format->currentIndex(), 4);
    Form->Btn_FileClick();
    EXPECT_TRUE(fs::exists(Dir.File("card_plot.plt")));
    EXPECT_TRUE(Memo_Text().endsWith(QString::fromStdString("- Plotter Saved :" + Dir.File("card_plot.plt"))));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Nothing to cut");
    EXPECT_TRUE(Messages[0].Text.startsWith("nothing to cut on layer \"")) << Messages[0].Text.toStdString();
    EXPECT_TRUE(Messages[0].Text.contains(" or \"FlexCut\""));

    Messages.clear();
    format->setCurrentIndex(6);
    Form->CB_Doc_FormatChange();
    Form->Btn_FileClick();
    const QString memo = Memo_Text();
    EXPECT_TRUE(memo.contains("- Plotter Not Saved :")) << memo.toStdString();
    EXPECT_EQ(memo.count("- Plotter Saved :"), 1);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].Text.contains("was not written"));
    for (const auto& e : fs::directory_iterator(Dir.Path()))
        EXPECT_NE(e.path().extension(), ".dst") << e.path();
}

TEST_F(Form_Main_Test, document_that_cannot_be_loaded_is_shown)
{
    const std::string bad = Dir.File("broken.pdf");
    ASSERT_TRUE(Write_Text(bad, "this is no PDF"));
    Form->Drop_Files({bad});
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Cannot open document");
    EXPECT_TRUE(Messages[0].Text.contains("broken.pdf"));

    // A missing file is no error: nothing happens.
    Messages.clear();
    Form->Open_Doc(Dir.File("missing.pdf"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Form_Main_Test, turns_and_reset)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    Form->Drop_Files({doc});
    const TCoreOptions start = Core().Options;
    const TfPt size = Core().Page_Size;
    Form->Btn_RotateClick();
    EXPECT_TRUE(Core().Options.Has(coLoad_Doc_Rot090));
    EXPECT_FLOAT_EQ(Core().Page_Size.X, size.Y);
    for (int i = 0; i < 3; ++i)
        Form->Btn_RotateClick();
    EXPECT_EQ(Core().Options, start);
    EXPECT_FLOAT_EQ(Core().Page_Size.X, size.X);

    Form->Btn_RotateClick();
    Form->Btn_Flip_HorzClick();
    Form->Btn_Flip_VertClick();
    EXPECT_TRUE(Core().Options.Has(coLoad_Doc_FlipH) && Core().Options.Has(coLoad_Doc_FlipV));
    Form->Btn_ResetClick();
    EXPECT_EQ(Core().Options, start);
}

TEST_F(Form_Main_Test, close_forgets_the_document)
{
    const std::string doc = Dir.File("card.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut", "Contour"}));
    Form->Drop_Files({doc});
    Form->Menu_File_CloseClick();
    EXPECT_TRUE(Form->Doc_File().empty());
    EXPECT_TRUE(Core().ObjHs_.empty() && Core().ObjFs_.empty() && Core().Regs_.empty());
    EXPECT_EQ(Child<QComboBox>("CB_HalfCut_Name")->count(), 0);
    EXPECT_EQ(Child<QComboBox>("CB_FlexCut_Name")->count(), 0);
    EXPECT_EQ(Memo_Text(), "");
    // Save and Send without a document say so rather than nothing.
    Form->Btn_FileClick();
    Form->Btn_SendClick();
    EXPECT_FALSE(fs::exists(Dir.File("card_plot.plt")));
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0].Title, "Nothing to save");
    EXPECT_EQ(Messages[1].Title, "Nothing to send");
}

TEST_F(Form_Main_Test, open_menu_takes_documents_only)
{
    const std::string doc = Dir.File("card.pdf"), plot = Dir.File("b.plt");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    ASSERT_TRUE(Make_Plot(plot));
    Form->OnOpenDialog = [&plot]() { return QString::fromStdString(plot); };
    Form->Menu_File_OpenClick();
    EXPECT_TRUE(Form->Doc_File().empty());
    EXPECT_TRUE(Core().Plts_.empty());
    Form->OnOpenDialog = [&doc]() { return QString::fromStdString(doc); };
    Form->Menu_File_OpenClick();
    EXPECT_EQ(Form->Doc_File(), doc);
    EXPECT_EQ(Core().Doc()->FileName, doc);
    EXPECT_FALSE(Core().ObjHs_.empty());
}

// Warnings met while reading (a damaged content stream here) reach the pane
// and one box per load, each once.
TEST_F(Form_Main_Test, load_warnings_shown_once_per_load)
{
    const std::string doc = Dir.File("damaged.pdf");
    TPDF_Fixture pdf;
    int kiss = pdf.Add_Layer("KissCut");
    TFix_Page& p = pdf.Add_Page(200, 100);
    p.Contents.push_back(TFix_Content().Layer(kiss).Stroke_Rgb(1, 0, 0).Rect(40, 30, 20, 20).Stroke().End().Str());
    p.Contents.push_back(TFix_Content().Raw("0 0 m 10 10 l S } 5 5 m zz 99 l S").Str());
    ASSERT_TRUE(pdf.Save(doc));
    Form->Drop_Files({doc});
    EXPECT_EQ(Form->Doc_File(), doc);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Page not read in full");
    EXPECT_TRUE(Messages[0].Text.contains("not read in full")) << Messages[0].Text.toStdString();
    const QString pane = Memo_Text();
    const int at = pane.indexOf("Warning : page 1 not read in full");
    EXPECT_GE(at, 0) << pane.toStdString();
    EXPECT_EQ(pane.indexOf("Warning : page 1 not read in full", at + 1), -1) << "said once";
}

// The message code, not the text, makes a warning: a plain line that reads
// like one stays in the pane only, a warning is printed under its head and
// listed bare in the box after the load.
TEST_F(Form_Main_Test, warnings_are_told_by_their_code)
{
    Core().Debug_Msg(mcMsg, "Warning : only a line");
    Core().Debug_Msg(mcWarn, "the real one");
    Core().Comp()->Debug(nullptr, mcLib_Warn, "the library's");
    const QString pane = Memo_Text();
    EXPECT_TRUE(pane.contains("Warning : only a line")) << pane.toStdString();
    EXPECT_TRUE(pane.contains("Warning : the real one")) << pane.toStdString();
    EXPECT_TRUE(pane.contains("MuPDF warning: the library's")) << pane.toStdString();
    Form->Show_Load_Warnings("card.pdf");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "card.pdf\n\nthe real one\nthe library's");
}

// Only the thumbnail reads a page other than the open one: what the PDF
// library says about a damaged second page still reaches the box.
TEST_F(Form_Main_Test, thumbnail_warnings_of_other_pages_are_shown)
{
    const std::string doc = Dir.File("second_damaged.pdf");
    TPDF_Fixture pdf;
    int kiss = pdf.Add_Layer("KissCut");
    pdf.Add_Page(200, 100).Contents.push_back(
        TFix_Content().Layer(kiss).Stroke_Rgb(1, 0, 0).Rect(40, 30, 20, 20).Stroke().End().Str());
    TFix_Page& second = pdf.Add_Page(100, 200);
    second.Claim_Flate = true;
    second.Contents.push_back(TFix_Content().Stroke_Rgb(1, 0, 0).Rect(10, 10, 20, 20).Stroke().Str());
    ASSERT_TRUE(pdf.Save(doc));
    Form->Drop_Files({doc});
    EXPECT_EQ(Form->Doc_File(), doc);
    EXPECT_EQ(Core().Doc()->Page()->Page_No(), 1);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Document read with warnings");
    EXPECT_FALSE(Messages[0].Text.contains("not read in full")) << "page 2 was only drawn";
    EXPECT_TRUE(Memo_Text().contains("MuPDF warning")) << Memo_Text().toStdString();
}

}  // namespace

// A document that cannot be opened, or a setting that cannot be read while
// opening, leaves the previous document with its name and its objects: a
// save writes that job under that name, never its paths under the new name.
TEST_F(Form_Main_Test, failed_open_keeps_the_previous_job_together)
{
    const std::string doc = Dir.File("card.pdf"), other = Dir.File("other.pdf"), bad = Dir.File("bad.pdf");
    ASSERT_TRUE(Make_Doc(doc, {"KissCut"}));
    ASSERT_TRUE(Make_Doc(other, {"KissCut"}));
    ASSERT_TRUE(Write_Text(bad, "this is no PDF"));
    struct {
        const char* name;
        std::string file;
        bool bad_setting;
    } cases[] = {{"unreadable file", bad, false}, {"unreadable setting", other, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form->Drop_Files({doc});
        ASSERT_EQ(Form->Doc_File(), doc);
        const std::size_t objects = Core().ObjHs_.size();
        auto* field = Child<QLineEdit>("Ed_Opti_SmallObj");
        const QString kept = field->text();
        if (c.bad_setting)
            field->setText("1.2.3");
        Form->Drop_Files({c.file});
        field->setText(kept);
        EXPECT_EQ(Form->Doc_File(), doc);
        EXPECT_EQ(Core().Doc()->FileName, doc);
        EXPECT_EQ(Core().ObjHs_.size(), objects);
        Form->Btn_FileClick();
        EXPECT_FALSE(fs::exists(Dir.File(fs::path(c.file).stem().string() + "_plot.plt")));
        EXPECT_TRUE(fs::exists(Dir.File("card_plot.plt")));
        fs::remove(Dir.File("card_plot.plt"));
    }
}

// The list opens on the layer the command line would take: never a QR
// code, a spare mark layer or the full cut; the setting's name first.
TEST_F(Form_Main_Test, automatic_half_cut_skips_codes_and_marks)
{
    struct {
        const char* name;
        std::vector<std::string> layers;
        const char* chosen;
    } cases[] = {
        {"QR layers before KissCut", {"My QRCode layer", "QR-Code", "KissCut"}, "KissCut"},
        {"code and spare marks first", {"My QRCode layer", "blackmark", "mySummaCutMark", "Labels"}, "Labels"},
        {"full cut first", {"FlexCut", "Labels"}, "Labels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string doc = Dir.File("auto.pdf");
        ASSERT_TRUE(Make_Doc(doc, c.layers));
        // Each document starts from the setting's name, as after start-up.
        Core().Layer_HalfCut = "KissCut";
        Form->Drop_Files({doc});
        EXPECT_EQ(Child<QComboBox>("CB_HalfCut_Name")->currentText().toStdString(), c.chosen);
        EXPECT_EQ(Core().Layer_HalfCut, c.chosen);
    }
}

}  // namespace app_test
