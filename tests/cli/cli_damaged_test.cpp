// SPDX-License-Identifier: AGPL-3.0-or-later
// Damaged copies of one page, as files come after a broken transfer or a
// careless tool: each must end with the status its loss calls for. What a
// copy lost is measured by MuPDF itself (the paths it draws from the copy
// against those it draws from the whole file), so the test does not take
// the program's word for it.
#include "app/cli/cli_run.h"

#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

extern "C" {
#include <mupdf/fitz.h>
}

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

// Paths MuPDF paints from page 1 of bytes (all layers as the file has
// them); -1 when it cannot open the file at all.
int Mupdf_Path_Count(const std::vector<unsigned char>& bytes)
{
    struct TCount {
        fz_device super;
        int paths;
    };
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(ctx, [](void*, const char*) {}, nullptr);
    fz_register_document_handlers(ctx);
    fz_buffer* buf = nullptr;
    fz_stream* stm = nullptr;
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_device* dev = nullptr;
    int count = -1;
    fz_var(buf);
    fz_var(stm);
    fz_var(doc);
    fz_var(page);
    fz_var(dev);
    fz_var(count);
    fz_try(ctx)
    {
        buf = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
        stm = fz_open_buffer(ctx, buf);
        doc = fz_open_document_with_stream(ctx, "application/pdf", stm);
        page = fz_load_page(ctx, doc, 0);
        TCount* c = fz_new_derived_device(ctx, TCount);
        dev = &c->super;
        c->super.fill_path = [](fz_context*, fz_device* d, const fz_path*, int, fz_matrix, fz_colorspace*,
                                const float*, float, fz_color_params) { ++reinterpret_cast<TCount*>(d)->paths; };
        c->super.stroke_path = [](fz_context*, fz_device* d, const fz_path*, const fz_stroke_state*, fz_matrix,
                                  fz_colorspace*, const float*, float,
                                  fz_color_params) { ++reinterpret_cast<TCount*>(d)->paths; };
        fz_run_page_contents(ctx, page, dev, fz_identity, nullptr);
        fz_close_device(ctx, dev);
        count = c->paths;
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, doc);
        fz_drop_stream(ctx, stm);
        fz_drop_buffer(ctx, buf);
    }
    fz_catch(ctx) {}
    fz_drop_context(ctx);
    return count;
}

// Twelve squares on "Labels", each its own path, in one content stream.
std::string Labels_Content()
{
    TFix_Content c;
    c.Layer(1).Stroke_Rgb(1, 0, 0);
    for (int i = 0; i < 12; ++i)
        c.Rect(20 + 30 * (i % 6), 20 + 40 * (i / 6), 20, 20).Stroke();
    c.End();
    return c.Str();
}

// The page with data as its one content stream, declared as Flate data
// when flate is set.
std::vector<unsigned char> Page_Bytes(const std::string& data, bool flate, const TFix_Damage& damage = {})
{
    TPDF_Fixture pdf;
    pdf.Add_Layer("Labels");
    TFix_Page& p = pdf.Add_Page(200, 100);
    p.Flate = flate;
    p.Contents.push_back(data);
    return pdf.Bytes(damage);
}

std::string Cut(const std::string& s, double at) { return s.substr(0, static_cast<std::size_t>(s.size() * at)); }

std::string Overwrite(std::string s, double at, std::size_t n)
{
    const std::size_t from = static_cast<std::size_t>(s.size() * at);
    for (std::size_t i = from; i < from + n && i < s.size(); ++i)
        s[i] = '\xFF';
    return s;
}

// The file cut short in the middle of the content stream's data.
std::vector<unsigned char> File_Cut_In_Content(bool flate)
{
    const std::string content = flate ? Fix_Deflate(Labels_Content()) : Labels_Content();
    std::vector<unsigned char> bytes = Page_Bytes(content, flate);
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t at = text.find(content);
    if (at == std::string::npos)
        return {};
    bytes.resize(at + content.size() / 2);
    return bytes;
}

class Cli_Damaged_Test : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vantrel_damaged_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(Cli_Damaged_Test, StatusFollowsWhatMupdfCanRead)
{
    const std::string plain = Labels_Content();
    const std::string packed = Fix_Deflate(plain);
    // Cut inside the ninth square's "re" operands, after its "re", after its "S".
    const std::size_t ninth = [&] {
        std::size_t at = 0;
        for (int i = 0; i < 9; ++i)
            at = plain.find(" re", at + 1);
        return at;
    }();
    const std::size_t ninth_s = plain.find("S\n", ninth);
    struct {
        const char* name;
        std::function<std::vector<unsigned char>()> bytes;
    } cases[] = {
        {"whole, compressed", [&] { return Page_Bytes(packed, true); }},
        {"whole, plain", [&] { return Page_Bytes(plain, false); }},
        {"flate data cut at a quarter", [&] { return Page_Bytes(Cut(packed, 0.25), true); }},
        {"flate data cut at half", [&] { return Page_Bytes(Cut(packed, 0.5), true); }},
        {"flate data cut at three quarters", [&] { return Page_Bytes(Cut(packed, 0.75), true); }},
        {"flate bytes overwritten", [&] { return Page_Bytes(Overwrite(packed, 0.5, 8), true); }},
        {"plain bytes overwritten", [&] { return Page_Bytes(Overwrite(plain, 0.5, 8), false); }},
        {"file cut in compressed content", [] { return File_Cut_In_Content(true); }},
        {"file cut in plain content", [] { return File_Cut_In_Content(false); }},
        {"file cut after the content", [&] {
             auto b = Page_Bytes(plain, false);
             b.resize(b.size() - 40);
             return b;
         }},
        {"lengths too short, compressed", [&] { return Page_Bytes(packed, true, {.Wrong_Lengths = true}); }},
        {"lengths too short, plain", [&] { return Page_Bytes(plain, false, {.Wrong_Lengths = true}); }},
        {"startxref wrong", [&] { return Page_Bytes(packed, true, {.Bad_Xref = true}); }},
        {"offsets shifted", [&] { return Page_Bytes(packed, true, {.Shift_Offsets = true}); }},
        {"plain cut inside operands", [&] { return Page_Bytes(plain.substr(0, ninth - 3), false); }},
        {"plain cut after a path", [&] { return Page_Bytes(plain.substr(0, ninth + 3), false); }},
        {"plain cut after a painted path", [&] { return Page_Bytes(plain.substr(0, ninth_s + 2), false); }},
        {"content object missing", [&] { return Page_Bytes(plain, false, {.Missing_Contents = true}); }},
    };
    const int whole = Mupdf_Path_Count(Page_Bytes(plain, false));
    ASSERT_EQ(whole, 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> bytes = c.bytes();
        ASSERT_FALSE(bytes.empty());
        const int read = Mupdf_Path_Count(bytes);
        const std::string file = dir + "/copy.pdf";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        std::ostringstream out, err;
        const int status = Run_Cli({file, "--half-cut", "Labels"}, out, err);
        if (read == whole) {
            EXPECT_EQ(status, Cli_Ok) << out.str() << err.str();
        } else {
            EXPECT_TRUE(status == Cli_Page_Incomplete || status == Cli_Failed)
                << "MuPDF reads " << read << " of " << whole << " paths; status " << status << "\n"
                << out.str() << err.str();
            EXPECT_NE(err.str().find("warning: "), std::string::npos) << err.str();
        }
    }
}

// A file MuPDF had to repair is named as such even when nothing was lost.
TEST_F(Cli_Damaged_Test, RepairIsAlwaysTold)
{
    const auto bytes = Page_Bytes(Fix_Deflate(Labels_Content()), true, {.Shift_Offsets = true});
    const std::string file = dir + "/shifted.pdf";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    std::ostringstream out, err;
    EXPECT_EQ(Run_Cli({file, "--half-cut", "Labels"}, out, err), Cli_Ok) << err.str();
    EXPECT_NE(err.str().find("warning: the document was damaged and has been repaired"), std::string::npos)
        << err.str();
    EXPECT_NE(out.str().find("Half Cut : Labels - 12 objects"), std::string::npos) << out.str();
}

}  // namespace
