// SPDX-License-Identifier: AGPL-3.0-or-later
// Registration marks: which layer holds them, what is measured from them,
// and that reading them is silent and leaves the layers as later steps
// expect.
#include "convert/page_loader.h"
#include "convert/reg_marks.h"

#include "loading_fixture.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"

#include <gtest/gtest.h>

using namespace loading;

namespace {

constexpr float Tol = 0.01f;  // points; the script carries four decimals

void Expect_Pt(TfPt actual, TfPt expected, const char* what)
{
    EXPECT_NEAR(actual.X, expected.X, Tol) << what << " X";
    EXPECT_NEAR(actual.Y, expected.Y, Tol) << what << " Y";
}

TfPt Mm_Pt(float x_mm, float y_mm) { return {Mm_To_Pt(x_mm), Mm_To_Pt(y_mm)}; }

class Reg_Marks_Test : public ::testing::Test {
protected:
    TTemp_Dir dir;
    TPDF_Fixture pdf;
    TPDF_PathCore core;
    std::vector<std::string> msgs;

    // Four marks of size mm at the corners of a w x h mm frame whose
    // top-left corner is at 10, 10 mm on the page.
    TFix_Content& Corner_Marks(const TMm_Page& p, TFix_Content& c, float w, float h, float size)
    {
        Mark(p, c, 10, 10, size);
        Mark(p, c, 10 + w - size, 10, size);
        Mark(p, c, 10, 10 + h - size, size);
        return Mark(p, c, 10 + w - size, 10 + h - size, size);
    }

    // A 320 x 220 mm page with 5 mm marks at the corners of a 300 x 200 mm
    // frame on the layer named layer, loaded.
    bool Load_Corner_Marks(const char* layer)
    {
        int marks = pdf.Add_Layer(layer);
        TMm_Page p(pdf, 320, 220);
        TFix_Content c;
        c.Layer(marks);
        Corner_Marks(p, c, 300, 200, 5).End();
        p.Page.Contents.push_back(c.Str());
        return Load();
    }

    bool Load()
    {
        const std::string file = dir.File("marks.pdf");
        if (!pdf.Save(file))
            return false;
        core.OnDebug = [this](TMsg_Code, const std::string& m) { msgs.push_back(m); };
        return core.Doc()->Load_From_File(file) && core.Doc()->Select_Page(1);
    }
};

TEST_F(Reg_Marks_Test, FourMarksOnFrame)
{
    ASSERT_TRUE(Load_Corner_Marks("blackmark"));

    Read_Reg_Marks(core, core.Regs_, core.Reg);
    ASSERT_EQ(core.Regs_.size(), 4u);
    Expect_Pt(core.Reg.Mark_Size, Mm_Pt(5, 5), "mark size");
    Expect_Pt(core.Reg.Origin, Mm_Pt(10, 10), "origin");
    Expect_Pt(core.Reg.Extent, Mm_Pt(295, 195), "extent");
    EXPECT_TRUE(msgs.empty()) << msgs.front();
    for (const auto& m : core.Regs_)
        EXPECT_TRUE(m->Has_Fill) << "filled marks stay objects";
    EXPECT_TRUE(core.Options.Has(coLoad_Inc_FillObj) == false) << "options are put back";
}

TEST_F(Reg_Marks_Test, PreferenceOrderAndLetterCase)
{
    // Both layers present: the earlier name in the preference order wins,
    // whatever the order on the page and the letter case.
    int black = pdf.Add_Layer("BLACKMARK");
    int kiss = pdf.Add_Layer("mykisscutmark");
    int half = pdf.Add_Layer("KissCut");
    TMm_Page p(pdf, 320, 220);
    TFix_Content c;
    c.Layer(black);
    Corner_Marks(p, c, 300, 200, 8).End();
    c.Layer(kiss);
    Corner_Marks(p, c, 300, 200, 4).End();
    c.Layer(half);
    Cut_Box(p, c, 50, 50, 20, 20).End();
    p.Page.Contents.push_back(c.Str());
    ASSERT_TRUE(Load());

    EXPECT_EQ(Find_Reg_Mark_Layer(*core.Doc()->Page()->Layers()), "myKissCutMark");
    Read_Reg_Marks(core, core.Regs_, core.Reg);
    ASSERT_EQ(core.Regs_.size(), 4u);
    Expect_Pt(core.Reg.Mark_Size, Mm_Pt(4, 4), "mark size");

    // Afterwards the mark layer is hidden and every other layer shown.
    TPDF_Layers& layers = *core.Doc()->Page()->Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        TPDF_Layer* l = layers.Layer_At(i);
        if (l->Layer_Kind == lkBase)
            continue;
        EXPECT_EQ(l->Is_Visible(), Upper_Utf8(l->Layer_Name) != "MYKISSCUTMARK") << l->Layer_Name;
    }
}

TEST_F(Reg_Marks_Test, CapitalBlackmarkIsFound)
{
    ASSERT_TRUE(Load_Corner_Marks("BLACKMARK"));
    Read_Reg_Marks(core, core.Regs_, core.Reg);
    EXPECT_EQ(core.Regs_.size(), 4u);
}

TEST_F(Reg_Marks_Test, NoMarkLayerGivesPageSizeAsExtent)
{
    int cut = pdf.Add_Layer("KissCut");
    TMm_Page p(pdf, 320, 220);
    TFix_Content c;
    c.Layer(cut);
    Mark(p, c, 10, 10, 5).End();
    p.Page.Contents.push_back(c.Str());
    ASSERT_TRUE(Load());
    core.Regs_.push_back(core.Obj_New());
    core.Reg = {{1, 1}, {2, 2}, {3, 3}};

    Read_Reg_Marks(core, core.Regs_, core.Reg);
    EXPECT_TRUE(core.Regs_.empty());
    EXPECT_EQ(core.Reg.Origin, (TfPt{0, 0}));
    EXPECT_EQ(core.Reg.Mark_Size, (TfPt{0, 0}));
    Expect_Pt(core.Reg.Extent, Mm_Pt(320, 220), "extent");
}

TEST_F(Reg_Marks_Test, LoadPageSendsNothingFromTheMarkStep)
{
    ASSERT_TRUE(Load_Corner_Marks("blackmark"));
    int pages_seen = 0;
    std::size_t regs_at_page_layer = 0;
    core.OnPage = [&](TPDF_Page*) { ++pages_seen; };
    core.OnPageLayer = [&](TPDF_Page*) { regs_at_page_layer = core.Regs_.size(); };

    Load_Page(core, 1, true);
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs[0].rfind(">> Loading Page - Read Reg. Maker : ", 0), 0u) << msgs[0];
    EXPECT_EQ(pages_seen, 1);
    EXPECT_EQ(regs_at_page_layer, 4u);
    EXPECT_TRUE(core.OnDebug) << "handlers are put back";
}

// Measurements on given boxes, where the page reading is not the point.
struct TMeasure_Case {
    const char* Name;
    std::vector<TfRect> Boxes;
    TfPt Origin, Mark_Size, Extent;
};

class Measure_Reg_Marks_Test : public ::testing::TestWithParam<TMeasure_Case> {};

TEST_P(Measure_Reg_Marks_Test, Values)
{
    const TMeasure_Case& c = GetParam();
    TObj_List marks;
    for (const TfRect& b : c.Boxes) {
        marks.push_back(std::make_unique<TPath_Obj>());
        marks.back()->Box = b;
    }
    TReg_Info reg{{0, 0}, {0, 0}, {500, 500}};
    Measure_Reg_Marks(marks, reg);
    EXPECT_EQ(reg.Origin, c.Origin);
    EXPECT_EQ(reg.Mark_Size, c.Mark_Size);
    EXPECT_EQ(reg.Extent, c.Extent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Measure_Reg_Marks_Test,
    ::testing::Values(
        TMeasure_Case{"none", {}, {0, 0}, {0, 0}, {500, 500}},
        // Close together: the union is at most five mark sizes wide and is
        // kept whole in x; in y it is far wider and loses one mark.
        TMeasure_Case{"close_marks", {{0, 0, 20, 20}, {80, 0, 100, 20}, {0, 180, 20, 200}}, {0, 0}, {20, 20}, {100, 180}},
        // The first square larger than 2 mm sets the size: a 5 pt square
        // (1.76 mm) and a not quite square one are passed over.
        TMeasure_Case{"first_square_over_2mm",
                      {{0, 0, 5, 5}, {100, 0, 110, 10.2f}, {200, 0, 212, 12}, {300, 0, 315, 15}, {300, 300, 310, 310}},
                      {0, 0}, {12, 12}, {303, 298}},
        // No square: the extent is the whole union.
        TMeasure_Case{"no_square", {{10, 10, 20, 30}, {300, 200, 310, 220}}, {10, 10}, {0, 0}, {300, 210}},
        // The origin moves only to a mark left of and above it.
        TMeasure_Case{"origin_needs_both", {{50, 50, 60, 60}, {40, 70, 50, 80}, {45, 45, 55, 55}}, {45, 45}, {10, 10}, {20, 35}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
