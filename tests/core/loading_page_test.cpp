// SPDX-License-Identifier: AGPL-3.0-or-later
// Loading a document and reading its pages: messages, lists, preview
// thumbnails, page frames, turning and mirroring.
#include "convert/page_loader.h"

#include "loading_fixture.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace loading;

namespace {

bool Starts(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class Loading_Test : public ::testing::Test {
protected:
    TTemp_Dir dir;
    TPDF_Fixture pdf;
    TPDF_PathCore core;
    std::vector<std::string> msgs;
    int marks = 0, kiss = 0, flex = 0;

    void SetUp() override
    {
        core.OnDebug = [this](TMsg_Code, const std::string& m) { msgs.push_back(m); };
        core.Opti_Route_Style = rsRoute_None;
    }

    void Add_Layers()
    {
        marks = pdf.Add_Layer("blackmark");
        kiss = pdf.Add_Layer("KissCut");
        flex = pdf.Add_Layer("FlexCut");
    }

    // A 320 x 220 mm page with four marks, one kiss-cut box at (x, y) mm
    // and the sheet outline on the flex-cut layer.
    void Add_Card_Page(float x_mm, float y_mm)
    {
        TMm_Page p(pdf, 320, 220);
        TFix_Content c;
        c.Layer(marks);
        for (auto [mx, my] : {std::pair{10, 10}, {305, 10}, {10, 205}, {305, 205}})
            Mark(p, c, mx, my, 5);
        c.End().Layer(kiss);
        Cut_Box(p, c, x_mm, y_mm, 20, 10).End();
        c.Layer(flex);
        Cut_Box(p, c, 5, 5, 310, 210).End();
        p.Page.Contents.push_back(c.Str());
    }

    std::string Save(const std::string& name = "doc.pdf")
    {
        std::string file = dir.File(name);
        EXPECT_TRUE(pdf.Save(file));
        return file;
    }

    std::size_t Count_Starting(const std::string& prefix) const
    {
        return std::count_if(msgs.begin(), msgs.end(), [&](const std::string& m) { return Starts(m, prefix); });
    }

    TfPt Half_Cut_Corner() const
    {
        EXPECT_EQ(core.ObjHs_.size(), 1u);
        if (core.ObjHs_.empty())
            return {};
        return {core.ObjHs_[0]->Box.Left, core.ObjHs_[0]->Box.Top};
    }
};

TEST_F(Loading_Test, LoadDocMessagesInOrder)
{
    Add_Layers();
    Add_Card_Page(50, 60);
    ASSERT_TRUE(Load_Doc(core, Save(), nullptr, true));

    ASSERT_GE(msgs.size(), 5u);
    EXPECT_TRUE(Starts(msgs[0], ">> Loading Page - Read Reg. Maker : ")) << msgs[0];
    EXPECT_EQ(msgs[0].substr(msgs[0].size() - 2), "ms");
    EXPECT_EQ(msgs[1], "");
    EXPECT_EQ(msgs[2], "Page : 320.00x220.00mm (907x624pt)");
    EXPECT_EQ(msgs[3], "Step #1. Pre-Processing ");
    EXPECT_EQ(Count_Starting("Step #1. Pre-Processing"), 2u) << "one pipeline per cut layer";
    const std::string& build = msgs[msgs.size() - 2];
    EXPECT_TRUE(Starts(build, ">> Loading Page - Build Objs : ")) << build;
    const std::string& total = msgs.back();
    EXPECT_TRUE(Starts(total, ">> Loading : ")) << total;
    EXPECT_NE(total.find("ms (Doc : "), std::string::npos) << total;
    EXPECT_NE(total.find("ms, Page :"), std::string::npos) << total;
    EXPECT_EQ(total.substr(total.size() - 3), "ms)");

    EXPECT_EQ(core.Regs_.size(), 4u);
    EXPECT_EQ(core.ObjHs_.size(), 1u);
    EXPECT_EQ(core.ObjFs_.size(), 1u);
    EXPECT_NEAR(core.Page_Size.X, Mm_To_Pt(320), 0.01f);
    // The script text is not kept when the source is not printed.
    EXPECT_TRUE(core.Text.empty());
}

TEST_F(Loading_Test, ThreePagesThreeThumbnailsOnlyFirstPageRead)
{
    Add_Layers();
    Add_Card_Page(50, 60);
    Add_Card_Page(150, 60);
    Add_Card_Page(250, 60);
    TRecording_Preview preview;
    ASSERT_TRUE(Load_Doc(core, Save(), &preview, true));

    EXPECT_EQ(preview.Calls, (std::vector<std::string>{"Clear_All", "Clear_All", "Add_Group Preview", "Add_Page 1",
                                                        "Add_Page 2", "Add_Page 3", "Redraw 0"}));
    ASSERT_EQ(preview.Entries.size(), 3u);
    for (const auto& e : preview.Entries) {
        EXPECT_EQ(e->Thumb_Width, 103);
        EXPECT_GT(e->Thumb_Height, 0);
        EXPECT_EQ(e->Selected, e->Page == 1);
    }
    EXPECT_EQ(Count_Starting("Page : "), 1u);
    EXPECT_EQ(core.Doc()->Page()->Page_No(), 1);
    TfPt corner = Half_Cut_Corner();
    EXPECT_NEAR(corner.X, Mm_To_Pt(50), 0.5f);
}

// On a high-DPI screen the thumbnails have the screen's pixels: twice as
// many each way at ratio 2, none fewer than usual below 1 and none beyond
// ratio 4.
TEST_F(Loading_Test, ThumbnailsHaveTheDevicePixelsOfTheList)
{
    Add_Layers();
    Add_Card_Page(50, 60);
    const std::string file = Save();
    const struct {
        double ratio;
        int width;
    } cases[] = {{1, 103}, {1.5, 155}, {2, 206}, {0.5, 103}, {8, 412}};
    int height_at_1 = 0;
    for (const auto& c : cases) {
        TRecording_Preview preview;
        preview.Ratio = c.ratio;
        ASSERT_TRUE(Load_Doc(core, file, &preview, true)) << c.ratio;
        ASSERT_EQ(preview.Entries.size(), 1u);
        const auto& e = *preview.Entries[0];
        EXPECT_EQ(e.Thumb_Width, c.width) << c.ratio;
        if (c.ratio == 1)
            height_at_1 = e.Thumb_Height;
        EXPECT_NEAR(e.Thumb_Height, height_at_1 * c.width / 103.0, 1.0) << c.ratio;
    }
}

TEST_F(Loading_Test, LoadPageReadsTheChosenPage)
{
    Add_Layers();
    Add_Card_Page(50, 60);
    Add_Card_Page(150, 60);
    ASSERT_TRUE(Load_Doc(core, Save(), nullptr, true));
    ASSERT_TRUE(Load_Page(core, 2, true));
    EXPECT_NEAR(Half_Cut_Corner().X, Mm_To_Pt(150), 0.5f);
    EXPECT_EQ(core.Regs_.size(), 4u) << "lists are emptied before reading";
}

TEST_F(Loading_Test, MissingOrBrokenFileLeavesEverything)
{
    Add_Layers();
    Add_Card_Page(50, 60);
    ASSERT_TRUE(Load_Doc(core, Save(), nullptr, true));
    msgs.clear();

    const std::string text_file = dir.File("notes.pdf");
    std::ofstream(text_file) << "not a PDF at all\n";
    for (const std::string& file : {dir.File("missing.pdf"), text_file, dir.File("")}) {
        EXPECT_FALSE(Load_Doc(core, file, nullptr, true)) << file;
        EXPECT_TRUE(msgs.empty()) << file << ": " << msgs.front();
        EXPECT_EQ(core.ObjHs_.size(), 1u);
        EXPECT_EQ(core.ObjFs_.size(), 1u);
        EXPECT_EQ(core.Regs_.size(), 4u);
    }
}

TEST_F(Loading_Test, PageWithoutNamedLayers)
{
    TMm_Page p(pdf, 100, 100);
    TFix_Content c;
    Cut_Box(p, c, 10, 10, 20, 20);  // outside every layer
    p.Page.Contents.push_back(c.Str());
    core.ObjHs_.push_back(core.Obj_New());

    EXPECT_FALSE(Load_Doc(core, Save(), nullptr, true));
    EXPECT_TRUE(core.Regs_.empty() && core.ObjHs_.empty() && core.ObjFs_.empty());
    EXPECT_EQ(Count_Starting("Step #"), 0u) << "no pipeline ran";
    EXPECT_EQ(Count_Starting("Page : "), 1u);
}

TEST_F(Loading_Test, LayerNamesMatchInAnyCase)
{
    Add_Layers();
    Add_Card_Page(50, 60);
    core.Layer_HalfCut = "kisscut";
    core.Layer_FlexCut = "FLEXCUT";
    ASSERT_TRUE(Load_Doc(core, Save(), nullptr, true));
    EXPECT_EQ(core.ObjHs_.size(), 1u);
    EXPECT_EQ(core.ObjFs_.size(), 1u);
}

TEST_F(Loading_Test, WithoutFullCutOnlyHalfCutIsRead)
{
    Add_Layers();
    Add_Card_Page(50, 60);
    ASSERT_TRUE(Load_Doc(core, Save(), nullptr, false));
    EXPECT_EQ(core.ObjHs_.size(), 1u);
    EXPECT_TRUE(core.ObjFs_.empty());
}

TEST_F(Loading_Test, PageFrameDroppedFromHalfCutOnly)
{
    Add_Layers();
    TMm_Page p(pdf, 100, 100);
    TFix_Content c;
    Cut_Box(p, c, -5, -5, 110, 110);  // artwork past every edge, outside the layers
    c.Layer(kiss);
    Cut_Box(p, c, 10, 10, 20, 20).End();
    p.Page.Contents.push_back(c.Str());
    core.Options.Exclude(coOpti_SameObj);
    core.Options.Exclude(coOpti_SmallObj);

    ASSERT_TRUE(Load_Doc(core, Save(), nullptr, true));
    ASSERT_EQ(core.ObjHs_.size(), 1u);
    EXPECT_NEAR(core.ObjHs_[0]->Box.Left, Mm_To_Pt(10), 0.5f);
    ASSERT_EQ(core.ObjFs_.size(), 1u);
    EXPECT_LT(core.ObjFs_[0]->Box.Left, 0);
}

TEST_F(Loading_Test, PrintSourceSendsStreamAndScript)
{
    Add_Layers();
    Add_Card_Page(50, 60);
    core.Options.Include(coLoad_Prn_Source);
    ASSERT_TRUE(Load_Doc(core, Save(), nullptr, true));
    auto source = std::find_if(msgs.begin(), msgs.end(), [](const std::string& m) { return m.find("BDC") != std::string::npos; });
    ASSERT_NE(source, msgs.end()) << "content stream dumped";
    auto script = std::find_if(source, msgs.end(), [](const std::string& m) { return Starts(m, "ctx.beginPath();\nctx."); });
    EXPECT_NE(script, msgs.end()) << "scripts dumped after the source";
    // Text holds the script lines of both cut layers, and only those.
    ASSERT_FALSE(core.Text.empty());
    EXPECT_TRUE(std::all_of(core.Text.begin(), core.Text.end(), [](const std::string& l) { return Starts(l, "ctx."); }));
    EXPECT_EQ(std::count(core.Text.begin(), core.Text.end(), "ctx.beginPath();"), 2);
}

// Mirroring comes before turning, and reading the page again starts from
// the page as loaded.
TEST_F(Loading_Test, MirrorThenTurnOnce)
{
    Add_Layers();
    Add_Card_Page(50, 60);  // box 20 x 10 mm at (50, 60) on a 320 x 220 page
    const std::string file = Save();
    core.Options.Include(coLoad_Doc_FlipH);
    core.Options.Include(coLoad_Doc_Rot090);
    ASSERT_TRUE(Load_Doc(core, file, nullptr, true));

    // Mirrored left to right: x from 250 to 270 mm. Turned clockwise onto a
    // 220 x 320 page: (x, y) goes to (220 - y, x), the box spans x from
    // 220 - 70 = 150 mm and y from 250 mm.
    EXPECT_NEAR(core.Page_Size.X, Mm_To_Pt(220), 0.01f);
    EXPECT_NEAR(core.Page_Size.Y, Mm_To_Pt(320), 0.01f);
    TfPt corner = Half_Cut_Corner();
    EXPECT_NEAR(corner.X, Mm_To_Pt(150), 0.5f);
    EXPECT_NEAR(corner.Y, Mm_To_Pt(250), 0.5f);

    ASSERT_TRUE(Load_Page(core, 1, true));
    EXPECT_NEAR(core.Page_Size.X, Mm_To_Pt(220), 0.01f);
    TfPt again = Half_Cut_Corner();
    EXPECT_NEAR(again.X, corner.X, 0.01f);
    EXPECT_NEAR(again.Y, corner.Y, 0.01f);

    // Options cleared: the page as in the file.
    core.Options.Exclude(coLoad_Doc_FlipH);
    core.Options.Exclude(coLoad_Doc_Rot090);
    ASSERT_TRUE(Load_Page(core, 1, true));
    EXPECT_NEAR(core.Page_Size.X, Mm_To_Pt(320), 0.01f);
    TfPt plain = Half_Cut_Corner();
    EXPECT_NEAR(plain.X, Mm_To_Pt(50), 0.5f);
    EXPECT_NEAR(plain.Y, Mm_To_Pt(60), 0.5f);
    EXPECT_EQ(core.Doc()->FileName, file);
    EXPECT_EQ(core.Doc()->PageCount(), 1);
}

TEST_F(Loading_Test, TurnsOfEachAngle)
{
    Add_Layers();
    Add_Card_Page(50, 60);
    const std::string file = Save();
    struct TTurn {
        TCoreOption Option;
        float X_Mm, Y_Mm;  // expected top-left corner of the 20 x 10 mm box
    };
    // Clockwise 90: (220 - y - h, x); 180: (320 - x - w, 220 - y - h);
    // 270: (y, 320 - x - w).
    for (TTurn t : {TTurn{coLoad_Doc_Rot090, 150, 50}, TTurn{coLoad_Doc_Rot180, 250, 150},
                    TTurn{coLoad_Doc_Rot270, 60, 250}}) {
        core.Options.Exclude(coLoad_Doc_Rot090);
        core.Options.Exclude(coLoad_Doc_Rot180);
        core.Options.Exclude(coLoad_Doc_Rot270);
        core.Options.Include(t.Option);
        ASSERT_TRUE(Load_Doc(core, file, nullptr, true));
        TfPt corner = Half_Cut_Corner();
        EXPECT_NEAR(corner.X, Mm_To_Pt(t.X_Mm), 0.5f) << int(t.Option);
        EXPECT_NEAR(corner.Y, Mm_To_Pt(t.Y_Mm), 0.5f) << int(t.Option);
    }
}

struct TFrame_Case {
    const char* Name;
    TfRect Box;
    bool Dropped;
};

TEST(Drop_Page_Frames, OnlyBoxesStrictlyEnclosingThePage)
{
    const TFrame_Case cases[] = {
        {"encloses", {-1, -1, 101, 201}, true},
        {"touches_left_edge", {0, -1, 101, 201}, false},
        {"inside", {10, 10, 90, 190}, false},
        {"past_three_sides", {-1, -1, 101, 150}, false},
        {"page_sized", {0, 0, 100, 200}, false},
    };
    TPDF_PathCore core;
    core.Page_Size = {100, 200};
    TObj_List list;
    for (const auto& c : cases) {
        list.push_back(core.Obj_New());
        list.back()->Box = c.Box;
    }
    Drop_Page_Frames(core, list);
    std::vector<TfRect> kept;
    for (const auto& o : list)
        kept.push_back(o->Box);
    for (const auto& c : cases)
        EXPECT_EQ(std::find(kept.begin(), kept.end(), c.Box) == kept.end(), c.Dropped) << c.Name;

    // Without a page size nothing is dropped.
    core.Page_Size = {0, 200};
    list.push_back(core.Obj_New());
    list.back()->Box = {-1, -1, 101, 201};
    Drop_Page_Frames(core, list);
    EXPECT_EQ(list.size(), 5u);
}

}  // namespace
