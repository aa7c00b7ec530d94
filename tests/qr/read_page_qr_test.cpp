// SPDX-License-Identifier: AGPL-3.0-or-later
// Reading the QR code of a page: only the QR layers are shown, the page is
// rendered, cut to its dark content and read by the library from the
// shared folder; and the job report carries the text.
#include "core/path_core.h"
#include "output/job_report.h"
#include "output/out_fixture.h"
#include "output/plot_read.h"
#include "output/save_plot.h"
#include "pdf/pdf_doc.h"
#include "qr/converter/qr_page.h"
#include "qr_test_env.h"
#include "support/pdf_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

namespace {

// One layer of the test page: its name and the text of the code on it
// ("" for a black box instead of a code). An empty name puts the code
// outside every layer.
struct TQr_Layer {
    const char* Name;
    const char* Code;
};

struct TPage_Case {
    const char* What;
    std::vector<TQr_Layer> Layers;
    const char* Want;
};

void PrintTo(const TPage_Case& c, std::ostream* os) { *os << c.What; }

// Each code is drawn size points square, side by side from the left.
std::string Make_Page(const std::string& folder, const std::vector<TQr_Layer>& layers, float size = 150)
{
    TPDF_Fixture pdf;
    TFix_Content content;
    float x = 60;
    for (const TQr_Layer& l : layers) {
        const bool on_layer = *l.Name != 0;
        if (on_layer)
            content.Layer(pdf.Add_Layer(l.Name));
        if (*l.Code)
            content.Raw(Qr_Inline_Image(Qr_Modules(l.Code), x, 400, size));
        else
            content.Fill_Gray(0).Rect(x, 400, size, size).Fill();
        if (on_layer)
            content.End();
        x += size + 50;
    }
    pdf.Add_Page(842, 1191).Contents.push_back(content.Str());  // A3
    std::string path = folder + "page.pdf";
    EXPECT_TRUE(pdf.Save(path));
    return path;
}

class ReadPageQr : public TQr_Env {};
class ReadPageQrLayers : public TQr_Env, public ::testing::WithParamInterface<TPage_Case> {};

}  // namespace

TEST_P(ReadPageQrLayers, OnlyQrCodeLayersAreRead)
{
    if (!Have_Qrencode())
        GTEST_SKIP() << "qrencode is not installed";
    const TPage_Case& c = GetParam();
    std::string message;
    EXPECT_EQ(Read_Page_QR(Make_Page(Home_, c.Layers), &message), c.Want) << message;
    EXPECT_TRUE(Reader_Loaded());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ReadPageQrLayers,
    ::testing::Values(
        TPage_Case{"QrLayerShownOthersHidden",
                   {{"Artwork", ""}, {"My QRCode layer", "JOB-0042 Fendrel"}, {"QR-Code", "WRONG"}},
                   "JOB-0042 Fendrel"},
        TPage_Case{"AnyCaseAndBlanks", {{" my qrcode layer ", "lower case"}}, "lower case"},
        TPage_Case{"DashedNameIsNotAQrLayer", {{"QR-Code", "WRONG"}}, " "},
        TPage_Case{"ContentOutsideLayersIsAlwaysShown", {{"", "no layer"}, {"Cut", "WRONG"}}, "no layer"},
        TPage_Case{"NoCodeOnTheQrLayer", {{"QRCODE", ""}}, " "}),
    [](const auto& info) { return std::string(info.param.What); });

TEST_F(ReadPageQr, AMissingFileGivesAnEmptyText)
{
    EXPECT_EQ(Read_Page_QR(Home_ + "gone.pdf"), "");
    EXPECT_EQ(Read_Page_QR(""), "");
    // Not a PDF at all: empty, with a message.
    std::ofstream(Home_ + "junk.pdf") << "not a pdf";
    std::string message;
    EXPECT_EQ(Read_Page_QR(Home_ + "junk.pdf", &message), "");
    EXPECT_FALSE(message.empty());
}

TEST_F(ReadPageQr, AReaderThatCannotBeLoadedGivesAnEmptyTextUntilItCan)
{
    if (!Have_Qrencode())
        GTEST_SKIP() << "qrencode is not installed";
    std::string page = Make_Page(Home_, {{"QRCode", "again"}});
    std::ofstream(Home_ + "Fendrel") << "a file where the folder belongs";
    std::string message;
    EXPECT_EQ(Read_Page_QR(page, &message), "");
    EXPECT_NE(message.find("QR reader not loaded"), std::string::npos) << message;
    std::remove((Home_ + "Fendrel").c_str());
    EXPECT_EQ(Read_Page_QR(page), "again");
}

TEST_F(ReadPageQr, TheMpfReportCarriesTheCode)
{
    if (!Have_Qrencode())
        GTEST_SKIP() << "qrencode is not installed";
    std::string page = Make_Page(Home_, {{"My QRCode layer", "MPF 7"}});
    TPDF_PathCore core;
    ASSERT_TRUE(core.Doc()->Load_From_File(page));
    TStrings lines;
    Write_Report(core, lines);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "   QRCode     :: MPF 7");

    std::remove(page.c_str());
    Write_Report(core, lines);
    EXPECT_EQ(lines[2], "   QRCode     :: ");
}

// A code holding line breaks and GP-GL commands: the report keeps it on its
// one line, so the job holds only its own objects.
TEST_F(ReadPageQr, CommandsInTheCodeDoNotJoinTheMpfJob)
{
    if (!Have_Qrencode())
        GTEST_SKIP() << "qrencode is not installed";
    std::string page = Make_Page(Home_, {{"QRCode", "JOB-1\nM0.0000,0.0000\r\nD150.0000,250.0000"}});
    TPDF_PathCore core;
    ASSERT_TRUE(core.Doc()->Load_From_File(page));
    core.ObjHs_.push_back(out_test::Make_Polygon({{20, 30}, {60, 30}, {60, 50}}));
    core.ObjFs_.push_back(out_test::Make_Polygon({{100, 30}, {160, 30}, {160, 90}}));
    const std::string mpf = Home_ + "job.mpf";
    ASSERT_TRUE(Save_Plot(core, ofMPF, mpf, 0, 0, puMM));

    // 16 report lines and a move and three lines per object.
    const std::string text = out_test::Read_All(mpf);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16 + 2 * 4);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 16 + 2 * 4);
    EXPECT_NE(text.find("\r\n   QRCode     :: JOB-1 M0.0000,0.0000  D150.0000,250.0000\r\n"), std::string::npos)
        << text;

    ASSERT_TRUE(Read_Plot_File(core, mpf, puMM, 0xFF0000, 0));
    EXPECT_EQ(core.Plts_.size(), 2u);
}

TEST_F(ReadPageQr, ATextLongerThanTheBufferIsCutAndSaidSo)
{
    if (!Have_Qrencode())
        GTEST_SKIP() << "qrencode is not installed";
    const std::string code(1500, 'x');
    std::string page = Make_Page(Home_, {{"QRCode", code.c_str()}}, 700);
    TPDF_PathCore core;
    ASSERT_TRUE(core.Doc()->Load_From_File(page));
    TStrings messages;
    core.OnDebug = [&messages](TMsg_Code, const std::string& m) { messages.push_back(m); };
    TStrings lines;
    Write_Report(core, lines);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "   QRCode     :: " + std::string(QR_Text_Size, 'x'));
    EXPECT_THAT(messages, ::testing::Contains("  QR text cut to 1025 bytes"));
}
