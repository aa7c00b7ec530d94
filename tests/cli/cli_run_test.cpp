// SPDX-License-Identifier: AGPL-3.0-or-later
// vantrel-cli runs end to end on generated documents: the report, the
// window's half-cut layer rule, and one clear error line for each failure.
#include "app/cli/cli_run.h"

#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

// Gives each test its own temporary folder and its own pair of output streams. Documents are built
// on disk in that folder, the command line runs in-process against the streams, and the checks
// read the captured text.
class Cli_Run_Test : public ::testing::Test {
protected:
    std::string dir;
    std::ostringstream out, err;

    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vantrel_cli_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of a
        // local string. dir is set only after it succeeds; on failure the assertion leaves SetUp
        // with dir still empty.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        // With the error_code overload a failed clean-up does not throw out of TearDown, and the
        // test result stays as it was.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Two pages of 200 x 100 pt: marks on "blackmark", boxes on "Labels"
    // and "FlexCut" (listed in that order).
    std::string Make_Doc()
    {
        TPDF_Fixture pdf;
        int marks = pdf.Add_Layer("blackmark");
        int labels = pdf.Add_Layer("Labels");
        int flex = pdf.Add_Layer("FlexCut");
        // Both pages carry the same layers and object counts. Only the width of the first label
        // box differs: 20 pt on the first page, 30 pt on the second.
        for (int i = 0; i < 2; ++i) {
            TFix_Page& p = pdf.Add_Page(200, 100);
            TFix_Content c;
            c.Layer(marks).Fill_Rgb(0, 0, 0);
            // The first element spells out std::pair so that the bare braces after it take the
            // same type. The squares span 5 to 20 and 180 to 195 across, 5 to 20 and 80 to 95 up,
            // which leaves the same 5 pt margin on all four sides.
            for (auto [x, y] : {std::pair{5, 5}, {180, 5}, {5, 80}, {180, 80}})
                c.Rect(x, y, 15, 15).Fill();
            c.End().Layer(labels).Stroke_Rgb(1, 0, 0).Rect(40, 30, 20 + 10 * i, 20).Stroke().Rect(90, 30, 20, 20).Stroke();
            c.End().Layer(flex).Stroke_Rgb(0, 0, 1).Rect(25, 25, 150, 50).Stroke().End();
            p.Contents.push_back(c.Str());
        }
        std::string file = dir + "/doc.pdf";
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a string.
        EXPECT_TRUE(pdf.Save(file));
        return file;
    }

    // The streams are not cleared here, so output of several runs in one test adds up. A test that
    // runs more than once has to reset the stream it checks in between.
    int Run(std::vector<std::string> args) { return Run_Cli(args, out, err); }

    // Takes everything written to err so far and requires it to be a single line that starts with
    // the program name and contains part.
    void Expect_One_Error_Line(const std::string& part)
    {
        const std::string e = err.str();
        EXPECT_EQ(e.rfind("vantrel-cli: ", 0), 0u) << e;
        EXPECT_NE(e.find(part), std::string::npos) << e;
        // Has to come before the newline check: on an empty string find gives npos and size() - 1
        // wraps round to the same value, so that check would pass with no error printed.
        ASSERT_FALSE(e.empty());
        // The first newline being the last character means there is exactly one line, and that it
        // is terminated.
        EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
    }
};

TEST_F(Cli_Run_Test, ReportOfFirstPage)
{
    ASSERT_EQ(Run({Make_Doc(), "--route", "tsp"}), Cli_Ok) << err.str();
    const std::string o = out.str();
    EXPECT_TRUE(err.str().empty()) << err.str();
    EXPECT_NE(o.find(">> Loading Page - Read Reg. Maker : "), std::string::npos);
    EXPECT_NE(o.find("\n  TSP  : Objs #2, "), std::string::npos) << o;
    EXPECT_NE(o.find("\n>> Loading : "), std::string::npos);
    // Marks 15 pt square at 5 pt from the edges, 200 x 100 pt page.
    EXPECT_NE(o.find("Registration : layer blackmark, 4 objects\n"), std::string::npos) << o;
    // Points become millimetres by 25.4 / 72: 5 pt gives 1.76 mm, the 15 pt mark 5.29 mm, and the
    // 175 by 75 pt extent 61.74 by 26.46 mm.
    EXPECT_NE(o.find("  Origin    : 1.76, 1.76 mm\n"), std::string::npos) << o;
    EXPECT_NE(o.find("  Mark Size : 5.29 x 5.29 mm\n"), std::string::npos) << o;
    // Corner to corner: 190 - 15 = 175 pt by 90 - 15 = 75 pt.
    EXPECT_NE(o.find("  Extent    : 61.74 x 26.46 mm\n"), std::string::npos) << o;
    EXPECT_NE(o.find("Layers : blackmark, Labels, FlexCut\n"), std::string::npos) << o;
    // The window takes the first visible layer once the marks are read.
    EXPECT_NE(o.find("Half Cut : Labels - 2 objects\n"), std::string::npos) << o;
    // No layer option was passed, so FlexCut is the default here. The count of one also fixes the
    // singular "object".
    EXPECT_NE(o.find("Full Cut : FlexCut - 1 object\n"), std::string::npos) << o;
}

TEST_F(Cli_Run_Test, NamedLayersAndOtherPage)
{
    // "flexcut" differs from the layer's name in case only and still finds its one object; the
    // report repeats the name as typed. A full-cut layer that is not on the page is reported, yet
    // the run still ends with Cli_Ok.
    ASSERT_EQ(Run({Make_Doc(), "--page", "2", "--half-cut", "flexcut", "--full-cut", "Nothing"}), Cli_Ok) << err.str();
    const std::string o = out.str();
    EXPECT_NE(o.find("Half Cut : flexcut - 1 object\n"), std::string::npos) << o;
    EXPECT_NE(o.find("Full Cut : Nothing - no such layer on this page\n"), std::string::npos) << o;
    // Only page 2 is read.
    EXPECT_NE(o.find(">> Loading : "), std::string::npos);
    // Equal first and last positions mean the text does not occur a second time, so no other page
    // was reported.
    EXPECT_EQ(o.find("\nPage : "), o.rfind("\nPage : ")) << o;
    EXPECT_EQ(o.find(">> Loading Page - Build Objs"), o.rfind(">> Loading Page - Build Objs")) << o;
}

TEST_F(Cli_Run_Test, RouteNoneAndAllPassesOff)
{
    // Also covers the --name=value spelling; the other tests pass the value as a separate
    // argument.
    ASSERT_EQ(Run({Make_Doc(), "--route=none", "--no-same-obj", "--no-small-obj", "--no-adjust-start", "--no-line",
                   "--no-curve", "--no-near"}),
              Cli_Ok);
    EXPECT_NE(out.str().find("\n  None : -\n"), std::string::npos) << out.str();
}

TEST_F(Cli_Run_Test, Help)
{
    EXPECT_EQ(Run({"--help"}), Cli_Ok);
    EXPECT_EQ(out.str(), Cli_Usage());
    EXPECT_TRUE(err.str().empty());
    // Every exit status is documented.
    for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  the page content could not be read in full",
                               "  4  the files were saved, but the cut layers of a format held nothing to"})
        EXPECT_NE(Cli_Usage().find(std::string("\n") + status), std::string::npos) << status;
}

TEST_F(Cli_Run_Test, MissingFile)
{
    EXPECT_EQ(Run({dir + "/none.pdf"}), Cli_Failed);
    Expect_One_Error_Line("file not found");
}

TEST_F(Cli_Run_Test, Folder)
{
    EXPECT_EQ(Run({dir}), Cli_Failed);
    Expect_One_Error_Line("not a file");
}

TEST_F(Cli_Run_Test, NotAPdf)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Run opens it.
    std::ofstream(dir + "/x.pdf") << "hello\n";
    EXPECT_EQ(Run({dir + "/x.pdf"}), Cli_Failed);
    Expect_One_Error_Line("cannot read");
}

TEST_F(Cli_Run_Test, NoSuchPage)
{
    // Page numbers start at 1, so 3 is the first number past the end of this two-page document.
    EXPECT_EQ(Run({Make_Doc(), "--page", "3"}), Cli_Failed);
    Expect_One_Error_Line("no page 3");
    EXPECT_NE(err.str().find("it has 2 pages"), std::string::npos);
}

// The half-cut layer is chosen the same way on every page, and never as
// the full-cut layer: its paths would be cut twice.
TEST_F(Cli_Run_Test, HalfCutChoiceIsTheSameOnEveryPageAndNeverTheFullCut)
{
    // No mark layer, FlexCut listed first.
    TPDF_Fixture pdf;
    // Reverses the order used in Make_Doc. Taking simply the first layer would pick FlexCut for
    // the half cut; the expected result is that it is passed over and Labels is taken.
    int flex = pdf.Add_Layer("FlexCut");
    int labels = pdf.Add_Layer("Labels");
    for (int i = 0; i < 2; ++i) {
        TFix_Content c;
        c.Layer(flex).Stroke_Rgb(0, 0, 1).Rect(25, 25, 150, 50).Stroke().End();
        c.Layer(labels).Stroke_Rgb(1, 0, 0).Rect(40, 30, 20, 20).Stroke().Rect(90, 30, 20, 20).Stroke().End();
        pdf.Add_Page(200, 100).Contents.push_back(c.Str());
    }
    const std::string file = dir + "/flexfirst.pdf";
    ASSERT_TRUE(pdf.Save(file));
    for (const char* page : {"1", "2"}) {
        SCOPED_TRACE(page);
        // Without this the lines of page 1 would still be in out and could satisfy the checks for
        // page 2.
        out.str("");
        ASSERT_EQ(Run({file, "--page", page}), Cli_Ok) << err.str();
        EXPECT_NE(out.str().find("Half Cut : Labels - 2 objects\n"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("Full Cut : FlexCut - 1 object\n"), std::string::npos) << out.str();
    }
}

// Why a document was not read, told as it is; a page past the end is an
// error before anything is processed.
TEST_F(Cli_Run_Test, LoadFailuresSayWhy)
{
    TPDF_Fixture claims;
    claims.Add_Page(200, 100).Contents.push_back(TFix_Content().Rect(10, 10, 20, 20).Stroke().Str());
    // The document has one real page but announces three. Asking for page 3 must fail although the
    // announced count would allow it.
    claims.Claimed_Pages = 3;
    TPDF_Fixture good;
    good.Add_Page(200, 100).Contents.push_back(TFix_Content().Rect(10, 10, 20, 20).Stroke().Str());
    std::vector<unsigned char> truncated = good.Bytes({.Truncate_At = 20});
    // Each case gives the file's bytes, the page to ask for and a piece of text that the final
    // error line must contain.
    struct {
        const char* name;
        std::string bytes;
        const char* page;
        const char* said;
    } cases[] = {
        {"text", "hello\n", "1", "not a PDF document"},
        {"header only", std::string(truncated.begin(), truncated.end()), "1", "damaged beyond repair"},
        {"count claims more", [&] { auto b = claims.Bytes(); return std::string(b.begin(), b.end()); }(), "3",
         "no page 3 in"},
        {"past the end", [&] { auto b = good.Bytes(); return std::string(b.begin(), b.end()); }(), "2",
         "(it has 1 page)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        out.str("");
        err.str("");
        const std::string file = dir + "/case.pdf";
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_EQ(Run({file, "--page", c.page}), Cli_Failed);
        // Warnings of the repair may come first; the error is the last line.
        const std::string e = err.str();
        // Starts the search at size() - 2 to skip the closing newline. With "w\nerr\n" it finds
        // index 1, so the last line starts at 2; with a single line rfind gives npos and adding 1
        // wraps to 0.
        const std::size_t last = e.rfind('\n', e.size() - 2) + 1;
        // find returns the first occurrence, so this also requires that no earlier line carries
        // the program prefix.
        EXPECT_EQ(e.find("vantrel-cli: "), last) << e;
        EXPECT_NE(e.find(c.said, last), std::string::npos) << e;
        EXPECT_EQ(out.str().find("Page : "), std::string::npos) << "nothing processed: " << out.str();
    }
}

// A page whose content cannot be read in full is reported on standard
// error, each warning once, and ends with its own exit status.
TEST_F(Cli_Run_Test, DamagedPageContentIsReportedWithItsOwnStatus)
{
    struct {
        const char* name;
        bool undecodable;  // the only stream claims a filter its bytes are not in
    } cases[] = {{"broken operators", false}, {"undecodable stream", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        out.str("");
        err.str("");
        TPDF_Fixture pdf;
        int labels = pdf.Add_Layer("Labels");
        TFix_Content content;
        content.Layer(labels).Stroke_Rgb(1, 0, 0).Rect(40, 30, 20, 20).Stroke().End();
        TFix_Page& p = pdf.Add_Page(200, 100);
        // This stream is well formed. In the broken operators case the damage goes into a second
        // stream, so the Labels box stays readable.
        p.Contents.push_back(content.Str());
        if (c.undecodable)
            p.Claim_Flate = true;
        else
            p.Contents.push_back(TFix_Content().Raw("0 0 m 10 10 l S /oc1 BDC 1 0 0 RG [ (x) ] TJ} 5 5 m zz 99 l S").Str());
        const std::string file = dir + "/damaged.pdf";
        ASSERT_TRUE(pdf.Save(file));
        EXPECT_EQ(Run({file}), Cli_Page_Incomplete) << out.str() << err.str();
        const std::string e = err.str();
        EXPECT_NE(e.find("warning: "), std::string::npos) << e;
        std::istringstream lines(e);
        std::set<std::string> seen;
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(seen.insert(line).second) << "said twice: " << line;
        // Only the broken operators case has content left to report; in the other one the page's
        // single stream is the one that cannot be decoded.
        if (!c.undecodable) {
            EXPECT_NE(out.str().find("Half Cut : Labels"), std::string::npos) << "what could be read is reported";
        }
    }
}

TEST_F(Cli_Run_Test, BadCommandLine)
{
    // The test never creates a.pdf, yet the expected result is a usage error and not a missing
    // file: the options are judged before the document is looked for.
    EXPECT_EQ(Run({"a.pdf", "--near", "x"}), Cli_Bad_Usage);
    Expect_One_Error_Line("bad value for --near");
    // Expect_One_Error_Line accepts one line in total, so the first error has to go. out is left
    // alone, which lets the last check cover both runs.
    err.str("");
    EXPECT_EQ(Run({"a.pdf", "--fast"}), Cli_Bad_Usage);
    Expect_One_Error_Line("unknown option");
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
