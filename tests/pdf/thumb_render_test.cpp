// SPDX-License-Identifier: AGPL-3.0-or-later
// Thumbnails drawn on their own thread: the same pixels and the same
// messages as drawing the pages with the loaded document, in page order.
#include "pdf/thumb_render.h"
#include "pdf_test_util.h"

namespace {

constexpr int Width = 103;

// Pages unlike each other: sizes, a turned page, a cropped page, a page
// whose content cannot be decoded.
TPDF_Fixture Mixed_Pages()
{
    TPDF_Fixture pdf;
    const int cut = pdf.Add_Layer("KissCut");
    const std::string square = TFix_Content().Layer(cut).Fill_Rgb(1, 0, 0).Rect(20, 20, 40, 30).Fill().End().Str();
    pdf.Add_Page(200, 100).Contents.push_back(square);
    TFix_Page& turned = pdf.Add_Page(300, 150);
    turned.Rotate = 90;
    turned.Contents.push_back(square);
    TFix_Page& cropped = pdf.Add_Page(400, 400);
    cropped.Crop_Box = TFix_Box{0, 0, 100, 300};
    cropped.Contents.push_back(square);
    TFix_Page& broken = pdf.Add_Page(100, 100);
    broken.Claim_Flate = true;
    broken.Contents.push_back(square);
    return pdf;
}

std::shared_ptr<const std::vector<unsigned char>> Shared(const TPDF_Fixture& pdf)
{
    return std::make_shared<const std::vector<unsigned char>>(pdf.Bytes());
}

}  // namespace

TEST(Thumb_Render, Same_Pixels_And_Messages_As_The_Loaded_Document)
{
    const TPDF_Fixture pdf = Mixed_Pages();
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    const int count = rig.Doc->PageCount();
    ASSERT_EQ(count, 4);
    rig.Lines.clear();
    std::vector<TBitmap32> expected(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        rig.Doc->Select_Page(i);
        rig.Doc->Page()->Render(expected[static_cast<size_t>(i - 1)], Width);
    }

    TThumb_Render job(Shared(pdf), count, Width, pbCropBox);
    const TThumb_Result r = job.Take();

    ASSERT_EQ(r.Thumbs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_EQ(r.Thumbs[i].Width, Width);
        EXPECT_EQ(r.Thumbs[i].Height, expected[i].Height);
        EXPECT_TRUE(r.Thumbs[i].Pixels == expected[i].Pixels);
    }
    // The turned page stands upright, the cropped one is tall.
    EXPECT_GT(r.Thumbs[1].Height, Width);
    EXPECT_GT(r.Thumbs[2].Height, 2 * Width);
    // Codes too: a warning of the thumbnails is a warning of the page.
    EXPECT_EQ(r.Messages, rig.Lines);
    EXPECT_FALSE(r.Messages.empty()) << "the undecodable page says nothing";
}

TEST(Thumb_Render, Other_Box_Is_Drawn_When_Asked)
{
    const TPDF_Fixture pdf = Mixed_Pages();
    const TThumb_Result r = Render_Thumbs(Shared(pdf), 3, Width, pbMediaBox);
    ASSERT_EQ(r.Thumbs.size(), 3u);
    // The media box of page 3 is square, its crop box is not.
    EXPECT_EQ(r.Thumbs[2].Height, Width);
}

TEST(Thumb_Render, Unreadable_Bytes_Give_Blank_Thumbnails_And_A_Message)
{
    const struct {
        const char* name;
        std::shared_ptr<const std::vector<unsigned char>> bytes;
    } cases[] = {{"none", nullptr},
                 {"not a PDF", std::make_shared<const std::vector<unsigned char>>(std::vector<unsigned char>(64, 'x'))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TThumb_Render job(c.bytes, 2, Width, pbCropBox);
        const TThumb_Result r = job.Take();
        ASSERT_EQ(r.Thumbs.size(), 2u);
        for (const TBitmap32& t : r.Thumbs)
            EXPECT_TRUE(t.Empty());
        ASSERT_EQ(r.Messages.size(), 1u);
        EXPECT_EQ(r.Messages[0].Text.rfind("Error : cannot draw the page thumbnails", 0), 0u) << r.Messages[0].Text;
    }
}

// A load that ends early drops its thumbnails: the thread is waited for,
// not left running on freed memory.
TEST(Thumb_Render, Dropped_Without_Taking)
{
    const TPDF_Fixture pdf = Mixed_Pages();
    for (int i = 0; i < 3; ++i)
        TThumb_Render job(Shared(pdf), 4, Width, pbCropBox);
    SUCCEED();
}
