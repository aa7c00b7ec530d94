// Reading the paths painted in one spot colour: which paints count as the
// colour (its name however spelled, any tint above 0, wherever the path is
// drawn) and which do not (other inks, process colours that look the same,
// clips, layers the file keeps off).
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/page_paths.h"
#include "pdf/spot_spaces.h"
#include "support/mupdf_fixture.h"
#include "pdf_test_util.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each shape is a 5 x 5 square whose left edge x names it.
class Spot_Read : public ::testing::Test {
protected:
    TPDF_Fixture Pdf;
    int On = Pdf.Add_Layer("Art");
    int Off = Pdf.Add_Layer("Old cut", false);
    TFix_Content c;

    void SetUp() override
    {
        Pdf.Color_Spaces = "/CS2 [/Separation /Cut#20Contour /DeviceRGB " + Tint + "]"
                           " /CS3 [/DeviceN [/CutContour] /DeviceRGB " + Tint + "]"
                           " /CS4 [/Separation /Thru-cut /DeviceRGB " + Tint + "]"
                           " /CS5 [/Separation /All /DeviceRGB " + Tint + "]"
                           " /CS6 [/Separation /Crease /DeviceRGB " + Tint + "]";
    }
    static inline const std::string Tint = "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 1] /N 1 >>";

    TFix_Content& Square(int x) { return c.Rect(static_cast<float>(x), 10, 5, 5); }
    TFix_Content& Stroke_In(const char* cs, int x)
    {
        c.Raw(std::string("/") + cs + " CS 1 SCN");
        return Square(x).Stroke();
    }

    // The squares read as the spot colour colorant.
    std::set<int> Read(const std::string& colorant, std::vector<std::string>* fault = nullptr)
    {
        Pdf.Add_Page(400, 100).Contents = {c.Str()};
        rig.Load(Pdf);
        std::vector<std::string> lines;
        EXPECT_TRUE(rig.Doc->Page()->Spot_Script(colorant, lines, 72));
        if (fault)
            fault->push_back(rig.Doc->Page()->Script_Fault);
        else
            EXPECT_EQ(rig.Doc->Page()->Script_Fault, "");
        return Painted_Block_Xs(lines);
    }
    TComp_Rig rig;
};

TEST_F(Spot_Read, OnlyPathsPaintedInTheInk)
{
    c.Stroke_Spot(1);
    Square(10).Stroke();
    c.Fill_Spot(0.5f);
    Square(20).Fill();  // filled: read; whether fills are cut is decided later
    c.Stroke_Spot(0);
    Square(30).Stroke();  // no ink at tint 0
    c.Stroke_Rgb(1, 0, 1);
    Square(40).Stroke();  // the same look in a process colour is art
    Stroke_In("CS2", 50);  // Cut#20Contour
    Stroke_In("CS3", 60);  // a DeviceN of the one colorant
    Stroke_In("CS4", 70);  // another ink
    Stroke_In("CS5", 80);  // All: registration, no ink of its own
    c.Stroke_Spot(1);
    Square(90).Raw("W n");  // a clip in the colour paints nothing
    c.Fill_Rgb(0, 1, 0).Stroke_Spot(1);
    Square(100).Fill_Stroke();  // the stroke half only
    EXPECT_EQ(Read("Cut Contour"), (std::set<int>{10, 20, 50, 60, 100}));
}

TEST_F(Spot_Read, WhereverThePathIsDrawn)
{
    const int form = Pdf.Add_Form({.Content = TFix_Content().Stroke_Spot(1).Rect(0, 0, 5, 5).Stroke().Str(),
                                   .Matrix = {1, 0, 0, 1, 70, 10}});
    c.Stroke_Spot(1);
    c.Layer(On);
    Square(10).Stroke();
    c.Layer(On);
    Square(20).Stroke();  // nested
    c.End().End();
    c.Layer(Off);
    Square(30).Stroke();  // kept off by the file: an alternative, not this job's cut
    c.End();
    c.Raw("q 1 0 0 1 40 0 cm");
    Square(0).Stroke();  // moved by the matrix to x 40
    c.Raw("Q");
    c.Do_Form(form);
    EXPECT_EQ(Read("CutContour"), (std::set<int>{10, 20, 40, 70}));
}

TEST_F(Spot_Read, LayerStateOfAnEarlierLayerReadDoesNotCount)
{
    c.Stroke_Spot(1).Layer(On);
    Square(10).Stroke();
    c.End();
    Pdf.Add_Page(400, 100).Contents = {c.Str()};
    ASSERT_TRUE(rig.Load(Pdf));
    std::vector<std::string> lines;
    ASSERT_TRUE(rig.Doc->Page()->Layer_Script("Old cut", lines, 72));  // hides Art
    ASSERT_TRUE(rig.Doc->Page()->Spot_Script("CutContour", lines, 72));
    EXPECT_EQ(Painted_Block_Xs(lines), (std::set<int>{10}));
}

TEST_F(Spot_Read, ColorantsOfThePageAndThoseOnlyOnLayersOff)
{
    c.Stroke_Spot(1);
    Square(10).Stroke();
    Stroke_In("CS2", 20);  // the same ink spelled otherwise: listed once
    Stroke_In("CS5", 30);  // All: no ink
    c.Stroke_Spot(0);
    c.Layer(Off);
    Stroke_In("CS6", 40);
    c.End();
    c.Stroke_Rgb(1, 0, 0);
    Square(50).Stroke();
    Pdf.Add_Page(400, 100).Contents = {c.Str()};
    ASSERT_TRUE(rig.Load(Pdf));
    std::vector<std::string> hidden;
    EXPECT_EQ(rig.Doc->Page()->Spot_Colorants(&hidden), std::vector<std::string>{"CutContour"});
    EXPECT_EQ(hidden, std::vector<std::string>{"Crease"});
}

TEST_F(Spot_Read, ADamagedPageIsToldAsForALayer)
{
    c.Stroke_Spot(1);
    Square(10).Stroke();
    c.Raw("1 2 m 3");  // cut off inside a path
    std::vector<std::string> fault;
    EXPECT_EQ(Read("CutContour", &fault), (std::set<int>{10}));
    ASSERT_EQ(fault.size(), 1u);
    EXPECT_NE(fault[0], "");
}

}  // namespace

// Whether a page is worth walking for its spot colours is told from its
// resources; a wrong "no" would lose the cut lines of the page.
TEST(Spot_Spaces, TheResourcesTellWhetherAPageCanPaintASpotColour)
{
    const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 1] /N 1 >>";
    const std::string cut_space = "[/Separation /CutContour /DeviceRGB " + tint + "]";
    const struct {
        const char* what;
        bool page_spot;
        std::string page_spaces, form_resources;
        bool may;
    } cases[] = {
        {"process colours only", false, "/CS2 /DeviceRGB /CS3 [/ICCBased 3 0 R]", "", false},
        {"a Separation", true, "", "", true},
        {"a DeviceN", false, "/CS2 [/DeviceN [/Crease] /DeviceRGB " + tint + "]", "", true},
        {"indexed over a Separation", false, "/CS2 [/Indexed " + cut_space + " 1 <00FF>]", "", true},
        {"a pattern over a Separation", false, "/CS2 [/Pattern " + cut_space + "]", "", true},
        {"only in a form's own resources", false, "", "<< /ColorSpace << /CS9 " + cut_space + " >> >>", true},
        {"a form with process colours", false, "", "<< /ColorSpace << /CS9 /DeviceCMYK >> >>", false},
        {"resources that are not a dictionary", false, "", "[1 2 3]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPDF_Fixture pdf;
        pdf.Spot_Space = c.page_spot;
        pdf.Color_Spaces = c.page_spaces;
        pdf.Add_Form({.Content = "0 0 10 10 re S", .Resources = c.form_resources});
        pdf.Add_Page(100, 100).Contents = {"/Fm1 Do"};
        TMupdf_Fixture mu(pdf.Bytes());
        ASSERT_TRUE(mu.Ok()) << mu.Error();
        fz_page* page = mu.Page(0);
        ASSERT_NE(page, nullptr) << mu.Error();
        EXPECT_EQ(Page_May_Paint_Spot(mu.Ctx(), page), c.may);
    }
}

TEST(Spot_Spaces, ASpotColourOnlyInAFormIsStillFound)
{
    TPDF_Fixture pdf;
    pdf.Spot_Space = false;
    const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 1] /N 1 >>";
    pdf.Add_Form({.Content = "/CS9 CS 1 SCN 0 0 10 10 re S",
                  .Resources = "<< /ColorSpace << /CS9 [/Separation /Thru-cut /DeviceRGB " + tint + "] >> >>"});
    pdf.Add_Page(100, 100).Contents = {"/Fm1 Do"};
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    EXPECT_EQ(rig.Doc->Page()->Spot_Colorants(), std::vector<std::string>{"Thru-cut"});
}
