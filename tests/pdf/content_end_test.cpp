// SPDX-License-Identifier: AGPL-3.0-or-later
// Where a page's content stops: whole streams of every common shape pass,
// streams cut inside something open are named.
#include "pdf/content_end.h"

#include "support/mupdf_fixture.h"
#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds one-page PDFs from raw content streams, opens them in MuPDF and checks the verdict that
// Content_Cut_Off gives on the page. An empty verdict means the content ended with nothing left
// open; otherwise the text names what was still open. When the document does not open, the helper
// returns "no page", which is neither empty nor one of the expected names, so a broken fixture
// fails both tests.
std::string Verdict_Of(const std::vector<std::string>& contents)
{
    TPDF_Fixture pdf;
    pdf.Add_Layer("Labels");
    pdf.Add_Page(200, 100).Contents = contents;
    TMupdf_Fixture mu(pdf.Bytes());
    EXPECT_TRUE(mu.Ok()) << mu.Error();
    fz_page* page = mu.Ok() ? mu.Page(0) : nullptr;
    return page ? Content_Cut_Off(mu.Ctx(), page) : "no page";
}

TEST(Content_End, WholeStreamsPass)
{
    // The image row has 2 x 1 pixels of 8 bits, so its data is the two bytes 0x45 0x49, which
    // spell EI themselves; the EI after them ends the image. The split row is whole because the Q
    // in the second stream closes the q of the first.
    struct {
        const char* name;
        std::vector<std::string> contents;
    } cases[] = {
        {"paths and states", {"q 1 0 0 RG 10 10 20 20 re S Q\n0 0 m 5 5 l 10 0 5 5 0 0 c h f*"}},
        {"layer with a dictionary", {"/OC << /Type /OCMD /OCGs [1 0 R] >> BDC 1 1 m 2 2 l S EMC"}},
        {"strings with brackets and escapes", {"BT /F1 12 Tf (a (b) \\) re [) Tj [(x) -20 <4142>] TJ ET"}},
        {"comment holding operators", {"10 10 m 20 20 l S % 5 5 m q BDC\n"}},
        {"inline image with EI-like bytes", {"q 10 0 0 10 0 0 cm BI /W 2 /H 1 /BPC 8 /CS /G ID \x45\x49 EI Q"}},
        {"state split over two streams", {"q 1 0 0 1 5 5 cm", "10 10 m 20 20 l S Q"}},
        {"extra restore", {"Q 0 0 m 1 1 l S"}},
        {"clip then end", {"0 0 100 100 re W n"}},
        {"empty", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Verdict_Of(c.contents), "");
    }
}

TEST(Content_End, CutStreamsAreNamed)
{
    // In the first row the path is already painted by S, so the two numbers after it are what is
    // left open.
    struct {
        const char* name;
        std::string content;
        const char* verdict;
    } cases[] = {
        {"inside operands", "10 10 m 20 20 l S 30 30", "operands waiting"},
        {"inside a dictionary", "/OC << /Type /OCMD", "operands waiting"},
        {"after path building", "10 10 m 20 20 l", "inside a path"},
        {"after a rectangle", "10 10 20 20 re", "inside a path"},
        {"inside a layer", "/OC /oc1 BDC 10 10 m 20 20 l S", "marked-content section"},
        {"inside a saved state", "q 10 10 m 20 20 l S", "saved graphics state"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string v = Verdict_Of({c.content});
        EXPECT_NE(v.find(c.verdict), std::string::npos) << v;
    }
}

}  // namespace
