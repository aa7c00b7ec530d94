// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf_test_util.h"

#include <cmath>
#include <cstdio>

namespace {

// Every point of the script's painted paths (moveTo, lineTo and
// bezierCurveTo). Clipping paths are left out: a captured page is drawn
// clipped to its media box, which adds a clip the conversion drops anyway.
std::vector<TfPt> Script_Points(const std::vector<std::string>& lines)
{
    // block collects the path being read, pts holds the paths already known to be painted.
    std::vector<TfPt> pts, block;
    for (const auto& l : lines) {
        // Starting a new path throws away points that were never confirmed, which is how a
        // clipping path disappears.
        if (l == "ctx.beginPath();")
            block.clear();
        // This mark tells that the path just read is painted. Its points move to the result and
        // block is emptied, so a second mark cannot add them again.
        if (l.find("<!-- NoClipping -->") != std::string::npos) {
            pts.insert(pts.end(), block.begin(), block.end());
            block.clear();
        }
        auto open = l.find('(');
        // rfind with position 0 tests only the start of the line, so the three drawing calls count
        // and every other call is skipped.
        if (open == std::string::npos ||
            (l.rfind("ctx.moveTo", 0) != 0 && l.rfind("ctx.lineTo", 0) != 0 && l.rfind("ctx.bezierCurveTo", 0) != 0))
            continue;
        float v[6];
        // The count of numbers read tells the calls apart: moveTo and lineTo give 2, bezierCurveTo
        // gives 6.
        int n = std::sscanf(l.c_str() + open + 1, "%f, %f, %f, %f, %f, %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        // Takes the numbers in pairs, so a curve adds its two control points and its end point. A
        // line without two readable numbers adds nothing.
        for (int i = 0; i + 1 < n; i += 2)
            block.push_back({v[i], v[i + 1]});
    }
    return pts;
}

// A page whose content is a triangle outside every layer and a curve on
// layer "FlexCut", so that a turn or a mirror shows in the script.
TPDF_Fixture Shape_Page(float w, float h, int rotate = 0)
{
    TPDF_Fixture pdf;
    int cut = pdf.Add_Layer("FlexCut");
    TFix_Page& page = pdf.Add_Page(w, h);
    // Only the page's display angle changes; the content keeps its unturned coordinates.
    page.Rotate = rotate;
    // The triangle has corners at (10, 20), (60, 20) and (10, 50) and no symmetry, so a wrong
    // direction or a missing mirror gives other points.
    page.Contents.push_back(TFix_Content()
                                .Move(10, 20).Line(60, 20).Line(10, 50).Close().Stroke()
                                .Layer(cut).Move(80, 10).Curve(90, 40, 120, 40, 130, 10).Stroke().End()
                                .Str());
    return pdf;
}

// Describes one turn or flip together with the mapping a point must follow. The mapping is plain
// arithmetic, independent of the matrices used by the page.
struct TTurn_Case {
    const char* name;
    bool flip;  // Flip(amount) rather than Rotate(amount)
    int amount;
    // Where a point (x, y) of the script seen on a W x H page ends up.
    TfPt (*map)(TfPt p, float W, float H);
};

// Points are in script coordinates with y downwards, and W and H are the page's size before the
// change. A quarter turn clockwise on a page 100 high takes (10, 80) to (100 - 80, 10) = (20, 10).
// Turning by 180 and flipping both ways give the same mapping.
const TTurn_Case Turn_Cases[] = {
    {"turn 90", false, 90, [](TfPt p, float, float H) { return TfPt{H - p.Y, p.X}; }},
    {"turn 180", false, 180, [](TfPt p, float W, float H) { return TfPt{W - p.X, H - p.Y}; }},
    {"turn 270", false, 270, [](TfPt p, float W, float) { return TfPt{p.Y, W - p.X}; }},
    {"flip horizontally", true, 1, [](TfPt p, float W, float) { return TfPt{W - p.X, p.Y}; }},
    {"flip vertically", true, 2, [](TfPt p, float, float H) { return TfPt{p.X, H - p.Y}; }},
    {"flip both", true, 3, [](TfPt p, float W, float H) { return TfPt{W - p.X, H - p.Y}; }},
};

// Compares point by point in drawing order, so a path drawn in another order fails too.
void Expect_Same_Points(const std::vector<TfPt>& got, const std::vector<TfPt>& want)
{
    // Stops this helper when the sizes differ, as the loop indexes both lists with one counter.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // Leaves room for rounding, since the script's numbers are printed and read back as text.
        EXPECT_NEAR(got[i].X, want[i].X, 0.01) << "point " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 0.01) << "point " << i;
    }
}

}  // namespace

// The fixture gives a box as left, bottom, right, top; the page gives it as left, top, width,
// height, with top measured from the bottom edge. So {10, 20, 150, 90} reads as 10, 90, 140, 70.
TEST(PDF_Page, Boxes_In_The_Library_Frame)
{
    TPDF_Fixture pdf;
    TFix_Page& p = pdf.Add_Page(200, 100);
    p.Crop_Box = TFix_Box{10, 20, 150, 90};
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    TPDF_Page& page = *rig.Doc->Page();

    EXPECT_EQ(page.Get_Box(pbMediaBox), (TPage_Box{true, 0, 100, 200, 100}));
    EXPECT_EQ(page.Get_Box(pbCropBox), (TPage_Box{true, 10, 90, 140, 70}));
    // Missing boxes read as the ones they default to.
    EXPECT_EQ(page.Get_Box(pbTrimBox), (TPage_Box{false, 10, 90, 140, 70}));
    // A number that names no box gives an empty box, not an error.
    EXPECT_EQ(page.Get_Box(0), TPage_Box{});
    EXPECT_EQ(page.Get_Box(6), TPage_Box{});

    // Values go in and come out in the same frame: top 95 and height 30 reach from y = 95 down to
    // 65.
    EXPECT_TRUE(page.Set_Box(pbArtBox, {true, 5, 95, 20, 30}));
    EXPECT_EQ(page.Get_Box(pbArtBox), (TPage_Box{true, 5, 95, 20, 30}));
    // Passing a box that is not present removes it from the page. The MediaBox is the exception,
    // as a page cannot do without one.
    EXPECT_TRUE(page.Set_Box(pbCropBox, {}));  // cleared
    EXPECT_FALSE(page.Get_Box(pbCropBox).Present);
    EXPECT_FALSE(page.Set_Box(pbMediaBox, {}));  // the MediaBox stays
    EXPECT_TRUE(page.Get_Box(pbMediaBox).Present);
    EXPECT_FALSE(page.Set_Box(7, {true, 0, 1, 1, 1}));

    // Render_Box chooses the box whose position and size the page info reports. Size is not
    // affected and stays at 200 x 100.
    page.Render_Box = pbArtBox;
    TPage_Info info = page.Get_Page_Info();
    EXPECT_EQ(info.Size, (TfPt{200, 100}));
    EXPECT_EQ(info.Box_Type, pbArtBox);
    EXPECT_EQ((std::vector<float>{info.Left, info.Top, info.Width, info.Height}), (std::vector<float>{5, 95, 20, 30}));
    EXPECT_EQ(info.MediaBox, page.Get_Box(pbMediaBox));

    page.Set_Size({300, 150});
    EXPECT_EQ(page.Get_Size(), (TfPt{300, 150}));
}

// For a quarter turn the crop box spans x 10 to 150 and y 20 to 90. The old y range becomes the
// new x range, so left is 20 and width 70; the new top is 200 - 10 = 190 and height 140.
TEST(PDF_Page, Turned_Page_Boxes)
{
    // 200 x 100 with the crop box (10, 90, 140, 70); no bleed box.
    struct {
        int angle;
        TfPt size;
        TPage_Box media, crop;
    } cases[] = {
        {90, {100, 200}, {true, 0, 200, 100, 200}, {true, 20, 190, 70, 140}},
        {180, {200, 100}, {true, 0, 100, 200, 100}, {true, 50, 80, 140, 70}},
        {270, {100, 200}, {true, 0, 200, 100, 200}, {true, 10, 150, 70, 140}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        TPDF_Fixture pdf = Shape_Page(200, 100);
        pdf.Page(0).Crop_Box = TFix_Box{10, 20, 150, 90};
        TComp_Rig rig;
        ASSERT_TRUE(rig.Load(pdf));
        TPDF_Page& page = *rig.Doc->Page();
        ASSERT_TRUE(page.Rotate(c.angle)) << rig.All_Messages();
        // The turned page takes the place of the old one and is not added beside it.
        EXPECT_EQ(rig.Doc->PageCount(), 1);
        // Media_Size is the whole sheet, while Get_Size below follows the crop box.
        EXPECT_EQ(page.Media_Size(), c.size);
        // Seen: the crop box, turned.
        EXPECT_EQ(page.Get_Size(), c.angle == 180 ? (TfPt{140, 70}) : (TfPt{70, 140}));
        EXPECT_EQ(page.Get_Box(pbMediaBox), c.media);
        EXPECT_EQ(page.Get_Box(pbCropBox), c.crop);
        // A box the page did not have must not appear after the turn with the values it defaulted
        // to.
        EXPECT_FALSE(page.Get_Box(pbBleedBox).Present);
    }
}

// The boxes are mirrored with the content, so a trim box off the centre
// still frames what it framed.
TEST(PDF_Page, Flipped_Page_Mirrors_Its_Boxes)
{
    // Indexed by mode - 1. The trim box spans x 10 to 150 and y 20 to 90. Mirrored sideways its
    // left becomes 200 - 150 = 50, mirrored up and down its top becomes 100 - 20 = 80, and mode 3
    // does both.
    const TPage_Box trims[] = {{true, 50, 90, 140, 70}, {true, 10, 80, 140, 70}, {true, 50, 80, 140, 70}};
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        TPDF_Fixture pdf = Shape_Page(200, 100);
        pdf.Page(0).Trim_Box = TFix_Box{10, 20, 150, 90};
        TComp_Rig rig;
        ASSERT_TRUE(rig.Load(pdf));
        TPDF_Page& page = *rig.Doc->Page();
        ASSERT_TRUE(page.Flip(mode));
        EXPECT_EQ(page.Get_Size(), (TfPt{200, 100}));
        EXPECT_EQ(page.Get_Box(pbMediaBox), (TPage_Box{true, 0, 100, 200, 100}));
        EXPECT_EQ(page.Get_Box(pbTrimBox), trims[mode - 1]);
        EXPECT_FALSE(page.Get_Box(pbCropBox).Present);
    }
}

TEST(PDF_Page, Turns_And_Flips_Move_What_Is_Seen)
{
    // seen_w and seen_h are the size as displayed, which is swapped for the page shown turned. The
    // mappings work on that size, since the script is written from what is seen.
    struct {
        const char* name;
        float w, h;
        int rotate;
        float seen_w, seen_h;
    } pages[] = {
        {"plain page", 200, 100, 0, 200, 100},
        {"page shown turned", 200, 100, 90, 100, 200},
    };
    for (const auto& pg : pages) {
        for (const TTurn_Case& c : Turn_Cases) {
            SCOPED_TRACE(std::string(pg.name) + ", " + c.name);
            TComp_Rig rig;
            // A new document for every case, because a turn or flip changes the page for good.
            ASSERT_TRUE(rig.Load(Shape_Page(pg.w, pg.h, pg.rotate)));
            TPDF_Page& page = *rig.Doc->Page();
            std::vector<std::string> before, after;
            ASSERT_TRUE(page.Layer_Script("FlexCut", before, 72));
            ASSERT_TRUE(c.flip ? page.Flip(c.amount) : page.Rotate(c.amount)) << rig.All_Messages();
            // The layers of the captured content still work.
            ASSERT_TRUE(page.Layer_Script("FlexCut", after, 72));
            std::vector<TfPt> want;
            // Keeps the order of the points, which the comparison relies on.
            for (TfPt p : Script_Points(before))
                want.push_back(c.map(p, pg.seen_w, pg.seen_h));
            Expect_Same_Points(Script_Points(after), want);
        }
    }
}

// Each turn works on the result of the one before, so errors in boxes or content would add up.
// After 360 degrees everything has to be back where it was.
TEST(PDF_Page, Four_Quarter_Turns_Give_The_Page_Back)
{
    TPDF_Fixture pdf = Shape_Page(200, 100);
    pdf.Page(0).Crop_Box = TFix_Box{10, 20, 150, 90};
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    TPDF_Page& page = *rig.Doc->Page();
    TPage_Info before = page.Get_Page_Info();
    std::vector<std::string> script_before, script_after;
    ASSERT_TRUE(page.Layer_Script("FlexCut", script_before, 72));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(page.Rotate(90));
    TPage_Info after = page.Get_Page_Info();
    EXPECT_EQ(after.Size, before.Size);
    // Covers absent boxes as well, since Present is part of the comparison.
    for (int type = pbMediaBox; type <= pbArtBox; ++type)
        EXPECT_EQ(*after.Box(type), *before.Box(type)) << type;
    ASSERT_TRUE(page.Layer_Script("FlexCut", script_after, 72));
    Expect_Same_Points(Script_Points(script_after), Script_Points(script_before));
}

TEST(PDF_Page, Turning_Keeps_The_Other_Pages_In_Place)
{
    TPDF_Fixture pdf;
    // The pages differ only in width, so the size alone tells which page stands at which place.
    for (float w : {100.f, 200.f, 300.f})
        pdf.Add_Page(w, 50).Contents.push_back(TFix_Content().Rect(1, 1, 10, 10).Stroke().Str());
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    TPDF_Doc& doc = *rig.Doc;
    ASSERT_TRUE(doc.Select_Page(2));
    ASSERT_TRUE(doc.Page()->Rotate(90));
    EXPECT_EQ(doc.PageCount(), 3);
    // The turned page is still the selected one, at its old number.
    EXPECT_EQ(doc.Page()->Page_No(), 2);
    // Only page 2 changes, from 200 x 50 to 50 x 200.
    const TfPt sizes[] = {{100, 50}, {50, 200}, {300, 50}};
    for (int n = 1; n <= 3; ++n) {
        doc.Select_Page(n);
        EXPECT_EQ(doc.Page()->Get_Size(), sizes[n - 1]) << n;
    }
    // The last page is tried as well, as there is no page after it to put the changed one in front
    // of.
    ASSERT_TRUE(doc.Select_Page(3));
    ASSERT_TRUE(doc.Page()->Flip(1));
    EXPECT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(doc.Page()->Page_No(), 3);
}

TEST(PDF_Page, Saving_After_Turning_Writes_A_Valid_Pdf)
{
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(Shape_Page(200, 100)));
    TPDF_Page& page = *rig.Doc->Page();
    // The flip works on content that the turn has already captured, so the saved file holds a page
    // changed twice.
    ASSERT_TRUE(page.Rotate(90));
    ASSERT_TRUE(page.Flip(3));
    std::vector<std::string> expected;
    ASSERT_TRUE(page.Layer_Script("FlexCut", expected, 72));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(rig.Doc->Save_To_Stream(bytes));

    TComp_Rig again;
    // Only what loading reports is to be judged; a MuPDF warning there would mean that the written
    // file has faults.
    again.Messages.clear();
    ASSERT_TRUE(again.Doc->Load_From_Stream(bytes));
    EXPECT_FALSE(again.Said("MuPDF warning")) << again.All_Messages();
    // The turn swaps 200 x 100 to 100 x 200, and the flip leaves the size alone.
    EXPECT_EQ(again.Doc->Page()->Get_Size(), (TfPt{100, 200}));
    std::vector<std::string> lines;
    ASSERT_TRUE(again.Doc->Page()->Layer_Script("FlexCut", lines, 72));
    // Compared as exact text without tolerance: saving and loading must not move anything.
    EXPECT_EQ(lines, expected);
}

TEST(PDF_Page, No_Turn_Or_Flip_Asked)
{
    TComp_Rig rig;
    // An unchanged ID shows that the document was not replaced by a new one.
    int id = rig.Doc->ID;
    // 0 counts as done without touching the page, while an angle that is no quarter turn or a flip
    // mode above 3 is refused.
    EXPECT_TRUE(rig.Doc->Page()->Rotate(0));
    EXPECT_TRUE(rig.Doc->Page()->Flip(0));
    EXPECT_FALSE(rig.Doc->Page()->Rotate(45));
    EXPECT_FALSE(rig.Doc->Page()->Flip(4));
    EXPECT_EQ(rig.Doc->ID, id);
    EXPECT_EQ(rig.Doc->PageCount(), 1);
}

TEST(PDF_Page, Render_At_The_Width_Asked)
{
    TPDF_Fixture pdf;
    int mark = pdf.Add_Layer("Mark");
    TFix_Page& p = pdf.Add_Page(200, 100);
    // Only the right half of the page, so whether the red left half shows tells which box was
    // rendered.
    p.Crop_Box = TFix_Box{100, 0, 200, 100};
    // Red on the layer at the left, blue outside every layer at the right.
    p.Contents.push_back(TFix_Content()
                             .Layer(mark).Fill_Rgb(1, 0, 0).Rect(0, 0, 100, 100).Fill().End()
                             .Fill_Rgb(0, 0, 1).Rect(100, 0, 100, 100).Fill()
                             .Str());
    // The crop box (the right half) is the page a viewer shows; the media
    // box can be asked for instead, and the crop box is put back after.
    struct {
        // 0 or a negative width means one pixel per point. Otherwise the scale is the width asked
        // divided by the box width, and the height follows: 400 over a media box 200 wide gives 2
        // and a height of 200.
        int width;
        std::uint8_t box;
        int bitmap_w, bitmap_h;
        float scale;
    } cases[] = {{0, pbCropBox, 100, 100, 1},   {103, pbCropBox, 103, 103, 1.03f}, {-5, pbCropBox, 100, 100, 1},
                 {400, pbCropBox, 400, 400, 4}, {0, pbMediaBox, 200, 100, 1},       {400, pbMediaBox, 400, 200, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " box " + std::to_string(c.box));
        TComp_Rig rig;
        ASSERT_TRUE(rig.Load(pdf));
        TPDF_Page& page = *rig.Doc->Page();
        page.Render_Box = c.box;
        TPage_Box crop = page.Get_Box(pbCropBox);
        TBitmap32 bmp;
        ASSERT_TRUE(page.Render(bmp, c.width));
        EXPECT_EQ(bmp.Width, c.bitmap_w);
        EXPECT_EQ(bmp.Height, c.bitmap_h);
        const bool media = c.box == pbMediaBox;
        EXPECT_FLOAT_EQ(page.Scale.X, media ? c.bitmap_w / 200.f : c.scale);
        // Pixels are read as alpha, red, green, blue. A quarter from the left is red on the media
        // box but already blue on the crop box; three quarters from the left is blue on both.
        EXPECT_EQ(bmp.Scan_Line(bmp.Height / 2)[bmp.Width / 4], media ? 0xFFFF0000u : 0xFF0000FFu);
        EXPECT_EQ(bmp.Scan_Line(bmp.Height / 2)[bmp.Width * 3 / 4], 0xFF0000FFu);
        EXPECT_EQ(page.Get_Box(pbCropBox), crop);
    }
}

TEST(PDF_Page, Render_Draws_Only_Visible_Layers)
{
    TPDF_Fixture pdf;
    int mark = pdf.Add_Layer("Mark");
    pdf.Add_Page(100, 100).Contents.push_back(
        TFix_Content().Layer(mark).Fill_Rgb(1, 0, 0).Rect(0, 0, 100, 100).Fill().End().Str());
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    TPDF_Page& page = *rig.Doc->Page();
    // Groups close the layer list, so the last entry is the group of the only layer.
    TPDF_Layer* layer = page.Layers()->Layer_At(page.Layers()->Count() - 1);
    ASSERT_EQ(layer->Layer_Name, "Mark");
    layer->Set_Visible(false);
    TBitmap32 bmp;
    ASSERT_TRUE(page.Render(bmp, 0));
    // The red would cover the whole page, so one white pixel in the middle is enough to show that
    // it was left out.
    EXPECT_EQ(bmp.Scan_Line(50)[50], 0xFFFFFFFFu);
    // Without a crop box before, the page has none after.
    EXPECT_FALSE(page.Get_Box(pbCropBox).Present);
}

// CR and LF each end a line, so CR LF gives an empty line in between. A line end that closes a
// stream adds no further line, and the next stream starts on a new one.
TEST(PDF_Page, Page_Source_Lines)
{
    TPDF_Fixture pdf;
    TFix_Page& p = pdf.Add_Page(100, 100);
    p.Contents = {"q\r\n1 0 0 RG\n", "10 10 m\r20 20 l S\nQ"};
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    // The lines are appended and the old entry stays, unlike with Layer_Script.
    std::vector<std::string> lines = {"kept"};
    EXPECT_TRUE(rig.Doc->Page()->Page_Source(lines));
    const std::vector<std::string> expected = {"kept", "q", "", "1 0 0 RG", "10 10 m", "20 20 l S", "Q"};
    EXPECT_EQ(lines, expected);

    // A page without content gives false.
    TComp_Rig empty;
    lines.clear();
    EXPECT_FALSE(empty.Doc->Page()->Page_Source(lines));
}
