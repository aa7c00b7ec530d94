// Optional content in the canvas script: only what the document's current
// layer state shows is written, content outside every layer always.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "support/mupdf_fixture.h"
#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Each test shape is a stroked 5 x 5 square whose left edge x names it.
// Clipping paths (such as a form's bounding box, which MuPDF applies even
// inside hidden content) are not cut and do not count.
std::set<int> Squares_In(const std::vector<std::string>& lines) { return Painted_Block_Xs(lines); }

TFix_Content& Square(TFix_Content& c, int x)
{
    return c.Rect(static_cast<float>(x), 10, 5, 5).Stroke();
}

int Layer_Index(TMupdf_Fixture& mu, const char* name)
{
    for (int i = 0; i < pdf_count_layers(mu.Ctx(), mu.Pdf()); i++)
        if (std::string(pdf_layer_name(mu.Ctx(), mu.Pdf(), i)) == name)
            return i;
    return -1;
}

class Canvas_Layers : public ::testing::Test {
protected:
    TPDF_Fixture Pdf;
    int Mark = Pdf.Add_Layer("mySummaCutMark");
    int Flex = Pdf.Add_Layer("FlexCut", false);
    std::string Expected_Error;

    std::set<int> Squares(const std::string& content)
    {
        Pdf.Add_Page(200, 100).Contents = {content};
        TMupdf_Fixture mu(Pdf.Bytes());
        std::string error;
        std::vector<std::string> lines = mu.Script_Lines(0, 72, &error);
        EXPECT_EQ(error, Expected_Error);
        return Squares_In(lines);
    }
};

TEST_F(Canvas_Layers, Hidden_Layer_Left_Out_Base_Content_Kept)
{
    TFix_Content c;
    Square(c, 10);
    Square(c.Layer(Mark), 20).End();
    Square(c.Layer(Flex), 30).End();
    Square(c, 40);
    EXPECT_EQ(Squares(c.Str()), (std::set<int>{10, 20, 40}));
}

// The script follows the document's current state, not only its default.
TEST_F(Canvas_Layers, Follows_Layers_Switched_At_Run_Time)
{
    TFix_Content c;
    Square(c, 10);
    Square(c.Layer(Mark), 20).End();
    Square(c.Layer(Flex), 30).End();
    Pdf.Add_Page(200, 100).Contents = {c.Str()};
    TMupdf_Fixture mu(Pdf.Bytes());
    ASSERT_TRUE(mu.Ok());
    pdf_enable_layer(mu.Ctx(), mu.Pdf(), Layer_Index(mu, "mySummaCutMark"), 0);
    pdf_enable_layer(mu.Ctx(), mu.Pdf(), Layer_Index(mu, "FlexCut"), 1);
    EXPECT_EQ(Squares_In(mu.Script_Lines(0)), (std::set<int>{10, 30}));
    pdf_enable_layer(mu.Ctx(), mu.Pdf(), Layer_Index(mu, "mySummaCutMark"), 1);
    EXPECT_EQ(Squares_In(mu.Script_Lines(0)), (std::set<int>{10, 20, 30}));
}

// Content is shown only when every layer around it is shown.
TEST_F(Canvas_Layers, Nested_Marked_Content)
{
    TFix_Content c;
    c.Layer(Mark);
    Square(c, 10);
    Square(c.Layer(Flex), 20).End();  // hidden inside shown
    Square(c.Marked("Artifact"), 30).End();
    c.End();
    c.Layer(Flex);
    Square(c.Layer(Mark), 40).End();  // shown inside hidden
    Square(c.Marked("Artifact"), 50).End();
    c.End();
    Square(c, 60);
    EXPECT_EQ(Squares(c.Str()), (std::set<int>{10, 30, 60}));
}

TEST_F(Canvas_Layers, Layers_Of_Forms)
{
    TFix_Content plain, marked_hidden, marked_shown;
    Square(plain, 10);
    Square(marked_hidden.Layer(Flex), 20).End();
    Square(marked_shown.Layer(Mark), 30).End();
    int form_hidden = Pdf.Add_Form({.Content = plain.Str(), .Layer = Flex});
    int form_shown = Pdf.Add_Form({.Content = plain.Str(), .Matrix = {1, 0, 0, 1, 60, 0}, .Layer = Mark});
    int inner_hidden = Pdf.Add_Form({.Content = marked_hidden.Str()});
    int inner_shown = Pdf.Add_Form({.Content = marked_shown.Str()});
    // A form drawn inside a hidden layer stays hidden whatever it holds.
    int nested = Pdf.Add_Form({.Content = TFix_Content().Do_Form(inner_shown).Str(), .Matrix = {1, 0, 0, 1, 100, 0}});
    TFix_Content c;
    c.Do_Form(form_hidden).Do_Form(form_shown).Do_Form(inner_hidden).Do_Form(inner_shown);
    c.Layer(Flex).Do_Form(nested).End();
    EXPECT_EQ(Squares(c.Str()), (std::set<int>{30, 70}));
}

// Unbalanced marked content must not hide or show the rest of the page.
TEST_F(Canvas_Layers, Unbalanced_Marked_Content)
{
    TFix_Content c;
    c.End().End();
    Square(c, 10);
    Square(c.Layer(Flex), 20);  // never closed: hides to the end
    // A stream that ends inside a section may have been cut off there.
    Expected_Error = "the page content ends inside a marked-content section or layer";
    EXPECT_EQ(Squares(c.Str()), (std::set<int>{10}));
}

// A layer that the order list leaves out still hides its content.
TEST_F(Canvas_Layers, Unlisted_Hidden_Layer)
{
    int extra = Pdf.Add_Layer("CutContour", false, false);
    TFix_Content c;
    Square(c.Layer(extra), 10).End();
    Square(c, 20);
    EXPECT_EQ(Squares(c.Str()), (std::set<int>{20}));
}

}  // namespace

// What we show or hide is what is read, whatever the file's usage entries
// and auto-state arrays say about viewing or printing.
TEST(Canvas_Layer_Usage, Our_Visibility_Wins_Over_Usage_And_Auto_State)
{
    struct {
        const char* name;
        const char* usage;
        const char* auto_state;
    } cases[] = {
        {"view on", "/Usage << /View << /ViewState /ON >> >>", ""},
        {"view off", "/Usage << /View << /ViewState /OFF >> >>", ""},
        {"print off", "/Usage << /Print << /PrintState /OFF >> >>", ""},
        {"auto state", "/Usage << /View << /ViewState /OFF >> >>",
         "/AS [<< /Event /View /OCGs [{1} {2}] /Category [/View] >>]"},
    };
    for (const auto& c : cases) {
        for (bool shown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (shown ? ", shown" : ", hidden"));
            TPDF_Fixture pdf;
            int kiss = pdf.Add_Layer("KissCut", true, true, c.usage);
            int flex = pdf.Add_Layer("FlexCut", true, true, c.usage);
            pdf.D_Extra = c.auto_state;
            TFix_Content content;
            Square(content.Layer(kiss), 20).End();
            Square(content.Layer(flex), 30).End();
            pdf.Add_Page(200, 100).Contents = {content.Str()};
            TMupdf_Fixture mu(pdf.Bytes());
            ASSERT_TRUE(mu.Ok());
            pdf_enable_layer(mu.Ctx(), mu.Pdf(), Layer_Index(mu, "KissCut"), shown);
            pdf_enable_layer(mu.Ctx(), mu.Pdf(), Layer_Index(mu, "FlexCut"), !shown);
            EXPECT_EQ(Squares_In(mu.Script_Lines(0)), (std::set<int>{shown ? 20 : 30}));
        }
    }
}
