// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf_test_util.h"

#include "pdf/pdf_fonts.h"

#include <algorithm>

// Drives a document through its component: creation, information entries, saving, loading, page
// changes and removal from the library. Every test builds its own TComp_Rig, which holds a
// component with a first document and gathers the messages and change events. The library knows
// its documents by ID, so the tests watch ID and document count to see that a load replaces the
// old document instead of adding one. Saved bytes are read back by a second rig, so that what is
// checked comes from the file and not from memory.
TEST(PDF_Doc, New_Doc_Is_An_A4_Page_With_The_Writer_Entries)
{
    TComp_Rig rig;
    ASSERT_TRUE(rig.Doc);
    EXPECT_NE(rig.Doc->ID, 0);
    EXPECT_EQ(rig.Doc->PageCount(), 1);
    EXPECT_TRUE(rig.Doc->FileName.empty());
    EXPECT_EQ(rig.Doc->Get_Info(ikPDFVersion), "1.5");
    EXPECT_EQ(rig.Doc->Get_Info(ikAuthor), "");
    EXPECT_EQ(rig.Doc->Get_Info(ikCreator), "Fendrel Creater / 2017.07.29");
    EXPECT_EQ(rig.Doc->Get_Info(ikProducer), "Fendrel Writer / 2017.07.29");
    EXPECT_EQ(rig.Doc->Get_Info(ikCreationDate).size(), 23u);
    EXPECT_EQ(rig.Doc->Get_Info(ikModDate).size(), 23u);

    TPDF_Page* page = rig.Doc->Page();
    EXPECT_EQ(page->Page_No(), 1);
    // A4 in points: 210 mm * 72 / 25.4 = 595.2756 and 297 mm * 72 / 25.4 = 841.8898.
    EXPECT_FLOAT_EQ(page->Get_Size().X, 595.2756f);
    EXPECT_FLOAT_EQ(page->Get_Size().Y, 841.8898f);
    // Counting with an int relies on the box types having consecutive values. Top equals the page
    // height because y grows upwards from the bottom edge.
    for (int type = pbMediaBox; type <= pbArtBox; ++type) {
        TPage_Box box = page->Get_Box(type);
        EXPECT_TRUE(box.Present) << type;
        EXPECT_FLOAT_EQ(box.Left, 0) << type;
        EXPECT_FLOAT_EQ(box.Top, 841.8898f) << type;
        EXPECT_FLOAT_EQ(box.Width, 595.2756f) << type;
        EXPECT_FLOAT_EQ(box.Height, 841.8898f) << type;
    }
}

TEST(PDF_Doc, Init_Lib_Runs_Once_And_Reports_The_Version)
{
    TComp_Rig rig;
    // Made by the same component, so the start-up messages must still be there just once, whereas
    // the library now counts two documents.
    auto second = rig.Comp->New_Doc({100, 100});
    ASSERT_TRUE(second);
    EXPECT_EQ(std::count(rig.Messages.begin(), rig.Messages.end(), std::string("Initialized Ver.") + FZ_VERSION), 1);
    EXPECT_EQ(std::count(rig.Messages.begin(), rig.Messages.end(), "GDI Event Started"), 1);
    EXPECT_TRUE(rig.Warnings.empty());
    EXPECT_EQ(rig.Comp->Lib()->Document_Count(), 2);
    // Destroying a document object also takes its document out of the library.
    second.reset();
    EXPECT_EQ(rig.Comp->Lib()->Document_Count(), 1);
}

TEST(PDF_Doc, Information_Survives_Save_And_Load)
{
    TComp_Rig rig;
    // A value's position is its information key, so the order here must follow the ik constants.
    // The last entry is a placeholder for ikModDate, which is not set.
    const std::string values[] = {"1.6", "Ann Åström", "Title (with) \\ brackets", "Subject", "cut, print",
                                  "Creator app", "anything", "D:20170729123456+09'00'", ""};
    for (int key = 0; key < 9; ++key)
        if (key != ikModDate) {
            EXPECT_TRUE(rig.Doc->Set_Info(key, values[key])) << key;
        }
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(rig.Doc->Save_To_Stream(bytes));
    // The version set as information also ends up in the file header, whose first 8 characters are
    // compared.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "%PDF-1.6");

    TComp_Rig other;
    ASSERT_TRUE(other.Doc->Load_From_Stream(bytes)) << other.All_Messages();
    for (int key = 0; key <= ikCreationDate; ++key) {
        // A non-empty producer is replaced by ours when saving.
        std::string expected = key == ikProducer ? "Fendrel Writer / 2017.07.29" : values[key];
        EXPECT_EQ(other.Doc->Get_Info(key), expected) << key;
    }
    // The modification date has no fixed value to compare, so its length is checked: 23 characters
    // is a full date with offset.
    EXPECT_EQ(other.Doc->Get_Info(ikModDate).size(), 23u);
    EXPECT_TRUE(other.Said("  Author       : Ann Åström"));
    EXPECT_TRUE(other.Said("  CreationData : 2017-07-29 12:34:56"));
}

TEST(PDF_Doc, Information_Stays_On_Its_Line_Of_The_Messages)
{
    TComp_Rig rig;
    // The title contains a line break and then text that looks like a message line of its own. The
    // stored value must come back unchanged, while in the message \r and \n become a space each,
    // hence the two spaces after Card.
    ASSERT_TRUE(rig.Doc->Set_Info(ikTitle, "Card\r\n- Plotter Saved :x"));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(rig.Doc->Save_To_Stream(bytes));
    TComp_Rig other;
    ASSERT_TRUE(other.Doc->Load_From_Stream(bytes)) << other.All_Messages();
    EXPECT_EQ(other.Doc->Get_Info(ikTitle), "Card\r\n- Plotter Saved :x");
    EXPECT_TRUE(other.Said("  Title        : Card  - Plotter Saved :x")) << other.All_Messages();
}

TEST(PDF_Doc, Set_Info_Refuses_Bad_Keys_And_Versions)
{
    TComp_Rig rig;
    // The keys run from 0 to 8, so 9 and -1 are the nearest values outside.
    EXPECT_FALSE(rig.Doc->Set_Info(9, "x"));
    EXPECT_FALSE(rig.Doc->Set_Info(-1, "x"));
    EXPECT_FALSE(rig.Doc->Set_Info(ikPDFVersion, "one"));
    // A refused version leaves the old one in place.
    EXPECT_EQ(rig.Doc->Get_Info(ikPDFVersion), "1.5");
    EXPECT_EQ(rig.Doc->Get_Info(9), "");
}

TEST(PDF_Doc, Loading_Twice_Leaves_One_Library_Document)
{
    TComp_Rig rig;
    TPDF_Lib* lib = rig.Comp->Lib();
    ASSERT_EQ(lib->Document_Count(), 1);
    int first_id = rig.Doc->ID;
    ASSERT_TRUE(rig.Load(One_Layer_Page(200, 100)));
    int second_id = rig.Doc->ID;
    ASSERT_TRUE(rig.Load(One_Layer_Page(300, 100)));
    EXPECT_EQ(lib->Document_Count(), 1);
    // Library positions count from 1.
    EXPECT_EQ(lib->Document_ID(1), rig.Doc->ID);
    // A load gives the document a new ID, so an ID kept from before a load no longer stands for
    // the current document.
    EXPECT_NE(rig.Doc->ID, first_id);
    EXPECT_NE(rig.Doc->ID, second_id);
    EXPECT_FLOAT_EQ(rig.Doc->Page()->Get_Size().X, 300);
    rig.Doc.reset();
    EXPECT_EQ(lib->Document_Count(), 0);
}

TEST(PDF_Doc, Load_Reports_Information_Fonts_And_Changes)
{
    TComp_Rig rig;
    // Removes what creating the first document reported, so that the first message is the first
    // line of the load.
    rig.Messages.clear();
    rig.Changes.clear();
    TPDF_Fixture pdf = One_Layer_Page(200, 100);
    pdf.Add_Page(100, 50);
    // The stored date ends in Z, which Pdf_Date_Text alone would show as "-"; the expected line
    // has the time because the date is brought to its normal form first. ModDate is absent and
    // does show "-".
    pdf.Info = {{"Title", "Card"}, {"CreationDate", "D:20200102030405Z"}};
    ASSERT_TRUE(rig.Load(pdf));

    const std::vector<std::string> head = {"Document ------------------------------",
                                           "  PDFVersion   : 1.7",
                                           "  Author       : ",
                                           "  Title        : Card",
                                           "  Subject      : ",
                                           "  Keyword      : ",
                                           "  Creator      : ",
                                           "  Producer     : ",
                                           "  CreationData : 2020-01-02 03:04:05",
                                           "  ModDate : -",
                                           "",
                                           "Doc Structure ------------------------------",
                                           "  Doc ID       : " + std::to_string(rig.Doc->ID),
                                           "  Page Total   : 2",
                                           "  Page Current : 1"};
    // The two extra lines are the object count and the blank line read by index below; stopping
    // here keeps those reads inside the vector.
    ASSERT_GE(rig.Messages.size(), head.size() + 2);
    EXPECT_EQ(std::vector<std::string>(rig.Messages.begin(), rig.Messages.begin() + head.size()), head);
    // The number of objects is not fixed by the test, so just the start of the line is compared.
    EXPECT_EQ(rig.Messages[head.size()].rfind("  Object Count : ", 0), 0u);
    EXPECT_EQ(rig.Messages[head.size() + 1], "");
    EXPECT_TRUE(rig.Said("Fonts ------------------------------"));

    // The order matters to listeners: document and fonts are announced before the page and its
    // layers.
    const std::vector<TPDF_OnChange> changes = {ocDocLoaded, ocDocFonts, ocPageLoaded, ocPageLayers};
    EXPECT_EQ(rig.Changes, changes);
}

TEST(PDF_Doc, Two_Components_Own_Their_Documents)
{
    TComp_Rig a, b;
    ASSERT_NE(a.Comp->Lib(), b.Comp->Lib());
    ASSERT_TRUE(a.Load(One_Layer_Page(200, 100)));
    ASSERT_TRUE(b.Load(One_Layer_Page(300, 150)));
    EXPECT_EQ(a.Comp->Lib()->Document_Count(), 1);
    EXPECT_EQ(b.Comp->Lib()->Document_Count(), 1);
    EXPECT_FLOAT_EQ(a.Doc->Page()->Get_Size().X, 200);
    EXPECT_FLOAT_EQ(b.Doc->Page()->Get_Size().X, 300);
    // One component going away leaves the other's document whole.
    a.Doc.reset();
    a.Comp.reset();
    EXPECT_FLOAT_EQ(b.Doc->Page()->Get_Size().Y, 150);
    std::vector<std::string> lines;
    EXPECT_TRUE(b.Doc->Page()->Layer_Script("FlexCut", lines, 72));
    EXPECT_FALSE(lines.empty());
}

TEST(PDF_Doc, Pages_Are_Selected_Clamped_Moved_And_Added)
{
    TComp_Rig rig;
    TPDF_Fixture pdf;
    for (float w : {100.f, 200.f, 300.f})
        pdf.Add_Page(w, 50);
    ASSERT_TRUE(rig.Load(pdf));
    TPDF_Doc& doc = *rig.Doc;
    EXPECT_EQ(doc.PageCount(), 3);

    EXPECT_TRUE(doc.Select_Page(3));
    EXPECT_FLOAT_EQ(doc.Page()->Get_Size().X, 300);
    EXPECT_TRUE(doc.Select_Page(7));  // clamped to the last page
    EXPECT_EQ(doc.Page()->Page_No(), 3);
    EXPECT_TRUE(doc.Select_Page(-2));  // clamped to the first page
    EXPECT_EQ(doc.Page()->Page_No(), 1);

    // The clamped selection above left page 1 current, so position 1 changes nothing and gives
    // false.
    EXPECT_FALSE(doc.Move_Page(1));  // its own position
    EXPECT_TRUE(doc.Move_Page(3));
    // Moving the 100 wide page from first to third place shifts the other two forward.
    const float order[] = {200, 300, 100};
    for (int n = 1; n <= 3; ++n) {
        doc.Select_Page(n);
        EXPECT_FLOAT_EQ(doc.Page()->Get_Size().X, order[n - 1]) << n;
    }

    TPage_Info info;
    info.Size = {40, 30};
    EXPECT_TRUE(doc.New_Page(info));
    EXPECT_EQ(doc.PageCount(), 4);
    // A new page is added at the end and becomes the current one.
    EXPECT_EQ(doc.Page()->Page_No(), 4);
    EXPECT_FLOAT_EQ(doc.Page()->Get_Size().X, 40);
    // Present, left 0, top 30, width 40, height 30: the trim box falls back to the full page.
    EXPECT_EQ(doc.Page()->Get_Box(pbTrimBox), (TPage_Box{true, 0, 30, 40, 30}));
}

TEST(PDF_Doc, Progress_Is_Clamped)
{
    TComp_Rig rig;
    std::vector<int> seen;
    rig.Comp->OnProgress = [&](TPDF_Doc*, TPDF_OnProgress, int p) { seen.push_back(p); };
    rig.Comp->Drawing_Progress(rig.Doc.get(), 140);
    rig.Comp->Drawing_Progress(rig.Doc.get(), -3);
    EXPECT_EQ(seen, (std::vector<int>{100, 0}));
}

TEST(PDF_Doc, A_Removed_Document_Makes_Operations_Neutral)
{
    TComp_Rig rig;
    // Takes the document out of the library while the TPDF_Doc still holds its ID. From here on,
    // calls must fail with false or empty values instead of crashing.
    rig.Comp->Lib()->Remove_Document(rig.Doc->ID);
    TPDF_Doc& doc = *rig.Doc;
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_FALSE(doc.Select_Page(1));
    EXPECT_EQ(doc.Get_Info(ikCreator), "");
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(doc.Save_To_Stream(bytes));
    // Page number and size still answer with the values from before the removal.
    EXPECT_EQ(doc.Page()->Page_No(), 1);
    EXPECT_FLOAT_EQ(doc.Page()->Get_Size().X, 595.2756f);
    // Even good bytes are refused once the document to be replaced is gone.
    EXPECT_FALSE(doc.Load_From_Stream(One_Layer_Page(10, 10).Bytes()));
}
