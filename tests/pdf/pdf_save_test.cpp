// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf_test_util.h"
#include "support/size_limit.h"
#include "support/unprivileged.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Two pages with a line each, the second on a layer.
TPDF_Fixture Two_Pages()
{
    TPDF_Fixture pdf;
    int cut = pdf.Add_Layer("FlexCut");
    // On a page 100 high the line at y = 20 is written at 80, which is the value the saved files
    // are searched for.
    pdf.Add_Page(200, 100).Contents.push_back(TFix_Content().Move(10, 20).Line(30, 20).Stroke().Str());
    // The only curve in the fixture, so finding a curve command in a file proves that it holds
    // page 2.
    pdf.Add_Page(100, 50).Contents.push_back(
        TFix_Content().Layer(cut).Move(5, 5).Curve(10, 10, 20, 10, 25, 5).Close().Fill().End().Str());
    return pdf;
}

}  // namespace

// Mode 0 writes the whole document as PDF over an existing file and takes the path as the
// document's file name.
TEST(PDF_Save, Pdf_File_Replaces_The_Target)
{
    TTemp_Dir dir;
    std::string path = dir.File("card.pdf");
    Write_File(path, "old content");
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(Two_Pages()));
    rig.Messages.clear();
    ASSERT_TRUE(rig.Doc->Save_To_File(path, 0)) << rig.All_Messages();
    EXPECT_EQ(rig.Doc->FileName, path);
    EXPECT_TRUE(rig.Said("Saved:" + path));
    // No other file may remain in the folder next to the target.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"card.pdf"});

    // Reads the file back in a second document, which shows that the old text was replaced by a
    // complete PDF.
    TComp_Rig again;
    ASSERT_TRUE(again.Doc->Load_From_File(path)) << again.All_Messages();
    EXPECT_EQ(again.Doc->PageCount(), 2);
    EXPECT_EQ(again.Doc->FileName, path);
}

TEST(PDF_Save, One_File_Per_Page_Whatever_The_Case_Of_The_Extension)
{
    // Mode 1 writes EPS and mode 2 HTML5. The ".pdf" in the name, in whatever case, becomes
    // "_page1" plus the new extension, and the text after it stays: "Card.Pdf.backup" gives
    // "Card_page1.html5.backup".
    struct {
        int mode;
        const char* name;
        const char* expected[2];
        const char* head;  // how each file begins
        const char* drawn; // what shows the page's path was written
    } cases[] = {
        {2, "Card.PDF", {"Card_page1.html5", "Card_page2.html5"}, "<!DOCTYPE html>", "ctx.moveTo(10, 80);"},
        {1, "Card.pdf", {"Card_page1.eps", "Card_page2.eps"}, "%!PS-Adobe-3.0 EPSF-3.0", "10 80 m"},
        {2, "Card.Pdf.backup", {"Card_page1.html5.backup", "Card_page2.html5.backup"}, "<!DOCTYPE html>",
         "ctx.moveTo(10, 80);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTemp_Dir dir;
        TComp_Rig rig;
        ASSERT_TRUE(rig.Load(Two_Pages()));
        EXPECT_TRUE(rig.Doc->Save_To_File(dir.File(c.name), c.mode)) << rig.All_Messages();
        // Also shows that no file is left under the name that was asked for.
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{c.expected[0], c.expected[1]}));
        std::string first = Read_File(dir.File(c.expected[0]));
        // rfind with position 0 accepts the head only at the very start of the file.
        EXPECT_EQ(first.rfind(c.head, 0), 0u);
        EXPECT_NE(first.find(c.drawn), std::string::npos) << first;
        // Every page is written, not only the selected one.
        EXPECT_NE(Read_File(dir.File(c.expected[1])).find(c.mode == 1 ? " c\n" : "bezierCurveTo"), std::string::npos);
    }
}

// Each file carries the size of its own page, not that of the first or the selected one.
TEST(PDF_Save, Eps_Has_The_Page_Bounding_Box)
{
    TTemp_Dir dir;
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(Two_Pages()));
    ASSERT_TRUE(rig.Doc->Save_To_File(dir.File("a.pdf"), 1));
    EXPECT_NE(Read_File(dir.File("a_page1.eps")).find("%%BoundingBox: 0 0 200 100\n"), std::string::npos);
    EXPECT_NE(Read_File(dir.File("a_page2.eps")).find("%%BoundingBox: 0 0 100 50\n"), std::string::npos);
}

TEST(PDF_Save, Other_Modes_Write_Nothing)
{
    TTemp_Dir dir;
    TComp_Rig rig;
    // An unknown mode reports success although no file is made.
    EXPECT_TRUE(rig.Doc->Save_To_File(dir.File("a.pdf"), 3));
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(PDF_Save, Target_That_Cannot_Be_Opened_Is_In_Use)
{
    TTemp_Dir dir;
    std::string path = dir.File("busy.pdf");
    fs::create_directory(path);  // even root cannot open a folder for writing
    TComp_Rig rig;
    EXPECT_FALSE(rig.Doc->Save_To_File(path, 0));
    EXPECT_TRUE(rig.Said("Error : File in used"));
    EXPECT_TRUE(fs::is_directory(path));
    // A failed save must not set the file name, or the document would claim a file it was never
    // written to.
    EXPECT_TRUE(rig.Doc->FileName.empty());
}

namespace {

// Run as an ordinary user, for root may write anywhere: 0 when both saves
// fail with a message and write nothing.
int Save_Fails_Unprivileged(const std::string& path)
{
    // 1 means that a save went through, 2 that it failed without a message. The caller also has to
    // expect Unprivileged_Unavailable.
    return Run_Unprivileged([&] {
        TComp_Rig rig;
        // The second save is tried only when the first has failed, so 0 needs both to fail.
        if (rig.Doc->Save_To_File(path, 0) || rig.Doc->Save_To_File(path, 2))
            return 1;
        return rig.Said("Error : ") ? 0 : 2;
    });
}

}  // namespace

TEST(PDF_Save, Failed_Write_Keeps_The_Previous_File)
{
    TTemp_Dir dir;
    std::string path = dir.File("card.pdf");
    Write_File(path, "previous");
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(Two_Pages()));

    bool saved;
    {
        // Held in a block of its own so that the limit ends before the checks run.
        TSize_Limit limit(64);
        saved = rig.Doc->Save_To_File(path, 0);
    }

    EXPECT_FALSE(saved);
    EXPECT_TRUE(rig.Said("Error : ")) << rig.All_Messages();
    EXPECT_EQ(Read_File(path), "previous");
    // The part already written before the failure must not stay behind as a file.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"card.pdf"});
    EXPECT_TRUE(rig.Doc->FileName.empty());
}

TEST(PDF_Save, Read_Only_Folder_Or_Protected_File_Keeps_The_Previous_File)
{
    using P = fs::perms;
    // The rights given to the target and to its folder before the save is tried.
    struct Case {
        const char* name;
        fs::perms file, folder;
    };
    // In the second case the folder is open to everyone. There a rename over the file would
    // succeed whatever the file's own rights, so the save has to respect these by itself.
    const Case cases[] = {
        {"read-only folder", P::owner_read | P::owner_write | P::others_read,
         P::owner_read | P::owner_exec | P::others_read | P::others_exec},
        {"write-protected file", P::owner_read | P::group_read | P::others_read, P::all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTemp_Dir dir;
        std::string path = dir.File("card.pdf");
        Write_File(path, "previous");
        fs::permissions(path, c.file);
        fs::permissions(dir.Path(), c.folder);
        const int result = Save_Fails_Unprivileged(path);
        // Gives the folder back its rights before the skip or any check can leave the loop, so
        // that its contents can be removed again.
        fs::permissions(dir.Path(), P::owner_all);
        if (result == Unprivileged_Unavailable)
            GTEST_SKIP() << "cannot run as an ordinary user";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Read_File(path), "previous");
        // Covers the HTML5 save as well, which would have added page files beside the target.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"card.pdf"});
    }
}
