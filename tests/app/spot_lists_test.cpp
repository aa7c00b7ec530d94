// SPDX-License-Identifier: AGPL-3.0-or-later
// Spot colours in the main window: the cut lists offer them after the
// layers, marked as such, choose them as the command line does, and the
// Setup dialog's "Spot colours" page edits the table of names.
#include "app/form_setup.h"
#include "app/spot_settings.h"
#include "app_fixture.h"
#include "core/path_core.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>

namespace app_test {
namespace {

QStringList Items(QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Artwork as customers send it: one layer "Art", the kiss cut stroked in
// CutContour and a through cut in Thru-cut on it.
bool Make_Spot_Doc(const std::string& path)
{
    TPDF_Fixture pdf;
    pdf.Color_Spaces = "/CS2 [/Separation /Thru-cut /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] "
                       "/C1 [1 0 0] /N 1 >>]";
    const int art = pdf.Add_Layer("Art");
    TFix_Content c;
    c.Layer(art).Fill_Rgb(0, 0, 1).Rect(40, 40, 20, 20).Fill();
    c.Stroke_Spot(1).Rect(35, 35, 30, 30).Stroke().Rect(80, 35, 30, 30).Stroke();
    c.Raw("/CS2 CS 1 SCN").Rect(20, 20, 110, 60).Stroke().End();
    pdf.Add_Page(150, 100).Contents.push_back(c.Str());
    return pdf.Save(path);
}

TEST_F(Form_Main_Test, spot_colours_are_listed_and_chosen)
{
    const std::string doc = Dir.File("art.pdf");
    ASSERT_TRUE(Make_Spot_Doc(doc));
    Form->Drop_Files({doc});
    auto* half = Child<QComboBox>("CB_HalfCut_Name");
    auto* flex = Child<QComboBox>("CB_FlexCut_Name");
    EXPECT_EQ(Items(half), (QStringList{"Art", "CutContour (spot colour)", "Thru-cut (spot colour)"}));
    EXPECT_EQ(half->currentText(), "CutContour (spot colour)");
    EXPECT_EQ(Core().Layer_HalfCut, "spot:CutContour");
    EXPECT_EQ(Core().ObjHs_.size(), 2u);
    EXPECT_TRUE(flex->isEnabled());
    EXPECT_EQ(flex->currentText(), "Thru-cut (spot colour)");
    EXPECT_EQ(Core().Layer_FlexCut, "spot:Thru-cut");
    EXPECT_EQ(Core().ObjFs_.size(), 1u);

    // Picking the layer reads the layer.
    half->setCurrentIndex(0);
    Form->CB_HalfCut_NameChange();
    EXPECT_EQ(Core().Layer_HalfCut, "Art");

    // A layer page afterwards: the full cut goes back to its own setting.
    const std::string layered = Dir.File("layers.pdf");
    ASSERT_TRUE(Make_Doc(layered, {"KissCut", "Contour", "FlexCut"}));
    Form->Drop_Files({layered});
    EXPECT_EQ(Core().Layer_FlexCut, "FlexCut");
    EXPECT_EQ(Items(flex), (QStringList{"None", "KissCut", "Contour", "FlexCut"}));
}

TEST_F(Form_Main_Test, spot_page_shows_what_is_missing)
{
    const std::string doc = Dir.File("art.pdf");
    ASSERT_TRUE(Make_Spot_Doc(doc));
    Core().Spot_Names.Half_Cut = {"Kiss"};
    Form->Drop_Files({doc});
    // No kiss-cut spot colour by the table: the first layer, as before.
    EXPECT_EQ(Core().Layer_HalfCut, "Art");
    EXPECT_EQ(Core().Spot_Names.Half_Cut, std::vector<std::string>{"Kiss"}) << "the table outlives a load";
}

TEST(Spot_Page, ShowsStoresAndReadsTheTable)
{
    TForm_Setup setup(nullptr);
    TSpot_Names want;
    want.Crease = {"Fold", "Score Line"};
    want.Perforation = {};
    QWidget* page = Add_Spot_Page(setup, want);
    auto* tabs = setup.findChild<QTabWidget*>("TB_Menu");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(page)), "Spot colours");
    EXPECT_EQ(page->findChild<QLineEdit*>("Ed_Spot_Crease")->text(), "Fold, Score Line");
    page->findChild<QLineEdit*>("Ed_Spot_Half")->setText(" Cut Contour ,, KissCut,");
    const TSpot_Names read = Read_Spot_Page(*page);
    EXPECT_EQ(read.Half_Cut, (std::vector<std::string>{"Cut Contour", "KissCut"}));
    EXPECT_EQ(read.Crease, want.Crease);
    EXPECT_TRUE(read.Perforation.empty());

    Store_Spot_Settings(read);
    TSpot_Names got;
    Load_Spot_Settings(got);
    EXPECT_EQ(got.Half_Cut, read.Half_Cut);
    EXPECT_TRUE(got.Perforation.empty()) << "an emptied list stays empty";
    EXPECT_EQ(got.Full_Cut, TSpot_Names{}.Full_Cut);
    QSettings("vantrel", "vantrel").remove("SpotColours");
    TSpot_Names fresh;
    Load_Spot_Settings(fresh);
    EXPECT_EQ(fresh.Perforation, TSpot_Names{}.Perforation);
}

}  // namespace
}  // namespace app_test
