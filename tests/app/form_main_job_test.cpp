// SPDX-License-Identifier: AGPL-3.0-or-later
// What is on screen is what is written: a field edited after the page was
// read marks the job stale and Save makes it again; a reprocess keeps the
// page the user chose; a new document starts unturned; a page not read in
// full is said plainly and written only when the user agrees.
#include "app_fixture.h"

#include "pdf/pdf_doc.h"
#include "pdf/pdf_page.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace app_test {
namespace {

namespace fs = std::filesystem;

std::string Read_File(const std::string& f)
{
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Form_Main_Job_Test : public Form_Main_Test {
protected:
    void SetUp() override
    {
        Form_Main_Test::SetUp();
        Card = Dir.File("card.pdf");
        Pages = Dir.File("pages.pdf");
        ASSERT_TRUE(Make_Doc(Card, {"KissCut"}));
        ASSERT_TRUE(Make_Pages(Pages, 2));
    }
    void Select_Page(int n) { Form->PreviewSelect(*Form->Preview()->Groups()[0]->Pages[std::size_t(n - 1)]); }
    // Saves with the save button and takes the file away: its bytes.
    std::string Save_Bytes(const std::string& doc)
    {
        const std::string file = Dir.File(fs::path(doc).stem().string() + "_plot.plt");
        fs::remove(file);
        Form->Btn_FileClick();
        std::string bytes = Read_File(file);
        fs::remove(file);
        return bytes;
    }
    QString Job_Text() const { return Child<QLabel>("SB_Bottom_Job")->text(); }
    std::string Card, Pages;
};

// Each action leaves a job on screen; Save must write that job, the one a
// fresh open with the same settings, page and turns writes.
TEST_F(Form_Main_Job_Test, actions_save_the_job_on_screen)
{
    auto field = [this](const char* name, const char* text) { Child<QLineEdit>(name)->setText(text); };
    auto route = [this](int index) {
        auto* list = Child<QComboBox>("CB_Opti_Route_Style");
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    auto small_box = [this](bool on) { Child<QCheckBox>("CB_Opti_SmallObj")->setChecked(on); };
    const std::function<void()> none = [] {};
    const struct {
        const char* Name;
        bool Two_Pages;
        std::function<void()> Setup;        // before either way opens
        std::function<void()> Before_Open;  // the plain way: set, then open
        int Page;
        std::function<void()> After_Open;   // the way under test
    } cases[] = {
        {"small-object length edited after the page was read", false, none,
         [&] { field("Ed_Opti_SmallObj", "60"); }, 1, [&] { field("Ed_Opti_SmallObj", "60"); }},
        {"small-object pass ticked off after the page was read", false, [&] { field("Ed_Opti_SmallObj", "60"); },
         [&] { small_box(false); }, 1, [&] { small_box(false); }},
        {"route changed on page 2", true, none, [&] { route(0); }, 2, [&] { route(0); }},
        {"fill objects included on page 2", true, none,
         [&] { Child<QCheckBox>("CB_Load_Inc_FillObj")->setChecked(true); }, 2,
         [&] { Child<QCheckBox>("CB_Load_Inc_FillObj")->setChecked(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string doc = c.Two_Pages ? Pages : Card;
        // Fresh settings each round.
        Form = std::make_unique<TForm_Main>();
        Form->OnMessage = [this](const QString& t, const QString& x) { Messages.push_back({t, x}); };
        Form->OnConfirm = [](const QString&, const QString&) { return true; };
        c.Setup();
        c.Before_Open();
        Form->Drop_Files({doc});
        if (c.Page != 1)
            Select_Page(c.Page);
        const std::string want = Save_Bytes(doc);
        ASSERT_FALSE(want.empty());

        Form = std::make_unique<TForm_Main>();
        Form->OnMessage = [this](const QString& t, const QString& x) { Messages.push_back({t, x}); };
        Form->OnConfirm = [](const QString&, const QString&) { return true; };
        c.Setup();
        Form->Drop_Files({doc});
        const std::string first = Save_Bytes(doc);
        if (c.Page != 1)
            Select_Page(c.Page);
        c.After_Open();
        EXPECT_EQ(Form->Page_No(), c.Page);
        EXPECT_EQ(Save_Bytes(doc), want);
        // The action makes a difference, or the case would prove nothing.
        EXPECT_NE(want, first);
        EXPECT_EQ(Form->Page_No(), c.Page);
        EXPECT_FALSE(Form->Job_Stale());
    }
    EXPECT_TRUE(Messages.empty()) << Messages[0].Title.toStdString();
}

TEST_F(Form_Main_Job_Test, edited_field_marks_the_job_stale_until_it_is_made_again)
{
    Form->Drop_Files({Card});
    ASSERT_EQ(Core().ObjHs_.size(), 2u);
    EXPECT_FALSE(Form->Job_Stale());
    auto* small = Child<QLineEdit>("Ed_Opti_SmallObj");
    const QString kept = small->text();
    small->setText("60");
    EXPECT_TRUE(Form->Job_Stale());
    EXPECT_TRUE(Form->windowTitle().contains("[settings changed, not applied yet]")) << Form->windowTitle().toStdString();
    EXPECT_TRUE(Job_Text().startsWith("Settings changed")) << Job_Text().toStdString();
    // Back to the value the job was made with: nothing to do.
    small->setText(kept);
    EXPECT_FALSE(Form->Job_Stale());
    EXPECT_FALSE(Form->windowTitle().contains("settings changed"));
    // A box of a pass counts as a field.
    Child<QCheckBox>("CB_Opti_Near")->setChecked(false);
    EXPECT_TRUE(Form->Job_Stale());
    Form->Reprocess(false);
    EXPECT_FALSE(Form->Job_Stale());

    // A text that is no number: Save says so and writes nothing.
    small->setText("1.2.3");
    EXPECT_TRUE(Form->Job_Stale());
    Form->Btn_FileClick();
    EXPECT_FALSE(fs::exists(Dir.File("card_plot.plt")));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Invalid number");
}

TEST_F(Form_Main_Job_Test, reprocess_keeps_the_chosen_page)
{
    Form->Drop_Files({Pages});
    Select_Page(2);
    ASSERT_FLOAT_EQ(Core().Page_Size.X, 500.f);
    const struct {
        const char* Name;
        std::function<void()> Act;
        float Width;  // page 2 is 500 x 300 points
    } acts[] = {
        {"route", [&] { Form->CB_Opti_Route_StyleChange(); }, 500.f},
        {"rotate", [&] { Form->Btn_RotateClick(); }, 300.f},
        {"flip", [&] { Form->Btn_Flip_HorzClick(); }, 300.f},
        {"reset", [&] { Form->Btn_ResetClick(); }, 500.f},
    };
    for (const auto& a : acts) {
        SCOPED_TRACE(a.Name);
        a.Act();
        EXPECT_EQ(Form->Page_No(), 2);
        EXPECT_FLOAT_EQ(Core().Page_Size.X, a.Width);
        EXPECT_TRUE(Form->windowTitle().startsWith("pages.pdf - page 2/2")) << Form->windowTitle().toStdString();
        EXPECT_EQ(Core().Doc()->Page()->Page_No(), 2);
    }
}

TEST_F(Form_Main_Job_Test, new_document_starts_unturned)
{
    const std::string other = Dir.File("other.pdf");
    ASSERT_TRUE(Make_Doc(other, {"KissCut"}));
    Form->Drop_Files({other});
    const std::string plain = Save_Bytes(other);
    const TCoreOptions unturned = Core().Options;

    Form->Drop_Files({Card});
    Form->Btn_RotateClick();
    Form->Btn_Flip_VertClick();
    ASSERT_NE(Core().Options, unturned);
    Form->Drop_Files({other});
    EXPECT_EQ(Core().Options, unturned);
    EXPECT_FLOAT_EQ(Core().Page_Size.X, 400.f);
    EXPECT_EQ(Save_Bytes(other), plain);

    // A document that cannot be opened leaves the one on screen with its
    // turns.
    Form->Btn_RotateClick();
    const TCoreOptions turned = Core().Options;
    const std::string bad = Dir.File("bad.pdf");
    ASSERT_TRUE(Write_Text(bad, "this is no PDF"));
    Form->Drop_Files({bad});
    EXPECT_EQ(Form->Doc_File(), other);
    EXPECT_EQ(Core().Options, turned);
    EXPECT_FLOAT_EQ(Core().Page_Size.X, 300.f);
}

// A damaged content stream: the page is read in part.
class Form_Main_Partial_Test : public Form_Main_Job_Test {
protected:
    void SetUp() override
    {
        Form_Main_Job_Test::SetUp();
        Damaged = Dir.File("damaged.pdf");
        TPDF_Fixture pdf;
        const int kiss = pdf.Add_Layer("KissCut");
        TFix_Page& p = pdf.Add_Page(200, 100);
        p.Contents.push_back(TFix_Content().Layer(kiss).Stroke_Rgb(1, 0, 0).Rect(40, 30, 20, 20).Stroke().End().Str());
        p.Contents.push_back(TFix_Content().Raw("0 0 m 10 10 l S } 5 5 m zz 99 l S").Str());
        ASSERT_TRUE(pdf.Save(Damaged));
    }
    std::string Damaged;
};

TEST_F(Form_Main_Partial_Test, partial_page_is_said_plainly_and_shown_before_the_box)
{
    Form->Drop_Files({Card});
    QString title_at_box;
    float width_at_box = 0;
    Form->OnMessage = [&](const QString& title, const QString& text) {
        Messages.push_back({title, text});
        title_at_box = Form->windowTitle();
        width_at_box = Form->PathView()->Info().Content.X;
    };
    Form->Drop_Files({Damaged});
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Page not read in full");
    EXPECT_TRUE(Messages[0].Text.contains("cut lines may be missing")) << Messages[0].Text.toStdString();
    // The new document is on screen while the box is up.
    EXPECT_TRUE(title_at_box.startsWith("damaged.pdf")) << title_at_box.toStdString();
    EXPECT_FLOAT_EQ(width_at_box, 200.f);
    EXPECT_TRUE(Form->Job_Partial());
    EXPECT_TRUE(Form->windowTitle().contains("[page not read in full]")) << Form->windowTitle().toStdString();
    EXPECT_TRUE(Job_Text().startsWith("Page not read in full")) << Job_Text().toStdString();
}

TEST_F(Form_Main_Partial_Test, save_and_send_ask_before_writing_a_partial_page)
{
    Form->Drop_Files({Damaged});
    const std::string file = Dir.File("damaged_plot.plt");
    Core().Cutter.Send_Device = Dir.File("no/such/tty");
    const struct {
        const char* Name;
        std::function<void()> Act;
        const char* Question;
    } acts[] = {{"save", [&] { Form->Btn_FileClick(); }, "Save this job anyway?"},
                {"send", [&] { Form->Btn_SendClick(); }, "Send this job anyway?"}};
    for (const auto& a : acts) {
        SCOPED_TRACE(a.Name);
        Questions.clear();
        Answer = false;
        a.Act();
        ASSERT_EQ(Questions.size(), 1u);
        EXPECT_EQ(Questions[0].Title, "Page not read in full");
        EXPECT_TRUE(Questions[0].Text.endsWith(a.Question)) << Questions[0].Text.toStdString();
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(Form->Sending());
    }
    Answer = true;
    Form->Btn_FileClick();
    EXPECT_TRUE(fs::exists(file));
    // A whole page asks nothing.
    Questions.clear();
    Form->Drop_Files({Card});
    Form->Btn_FileClick();
    EXPECT_TRUE(Questions.empty());
    EXPECT_TRUE(fs::exists(Dir.File("card_plot.plt")));
}

}  // namespace
}  // namespace app_test
