// SPDX-License-Identifier: AGPL-3.0-or-later
// vantrel-cli saving the bundled example in the formats of the window's
// list, the file names it picks, write failures, and the plot overlay.
#include "app/cli/cli_run.h"
#include "app/cli/cli_save.h"
#include "app/common/file_kind.h"
#include "app/common/save_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read_All(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::set<std::string> Names_In(const fs::path& dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

class Cli_Save_Test : public ::testing::Test {
protected:
    fs::path dir;
    std::string card;  // a copy of examples/card.pdf in dir
    std::ostringstream out, err;

    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "vantrel_cli_save_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        const char* data = std::getenv("VANTREL_TEST_DATA");
        const fs::path example = fs::path(data ? data : "data") / "../../examples/card.pdf";
        card = (dir / "card.pdf").string();
        std::error_code ec;
        ASSERT_TRUE(fs::copy_file(example, card, ec)) << example << ": " << ec.message();
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    int Run(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        args.insert(args.begin(), card);
        return Run_Cli(args, out, err);
    }
};

TEST_F(Cli_Save_Test, AllFormatsIntoAFolder)
{
    const fs::path folder = dir / "out" / "sub";  // made with its parent
    ASSERT_EQ(Run({"--format", "all", "--out-dir", folder.string()}), Cli_Ok) << err.str();
    EXPECT_EQ(err.str(), "");
    // The window's names; plt-pen and plt-merged share "_plot.plt", so the
    // second keeps its own file. No temporary file is left behind.
    const std::set<std::string> expected{"card_plot.pdf",  "card_plot.gpgl", "card_plot.dmpl",
                                         "card_plot.plt",  "card_plot_plt-merged.plt",
                                         "card_plot.tsf",  "card_KissCut_2.5mm.dst",
                                         "card_2032dpi.gpgl", "card.mpf"};
    EXPECT_EQ(Names_In(folder), expected);
    for (const auto& name : expected) {
        EXPECT_GT(fs::file_size(folder / name), 0u) << name;
        EXPECT_NE(out.str().find("- Plotter Saved :" + (folder / name).string() + "\n"), std::string::npos) << name;
    }
    // Reported in list order (the files are worked out together), each
    // writer's own line before the run's.
    const char* list_order[] = {"card_plot.pdf",  "card_plot.gpgl", "card_plot.dmpl",
                                "card_plot.plt",  "card_plot_plt-merged.plt", "card_plot.tsf",
                                "card_KissCut_2.5mm.dst", "card_2032dpi.gpgl", "card.mpf"};
    size_t last = 0;
    for (const char* name : list_order) {
        const std::string file = (folder / name).string();
        const size_t own = out.str().find("  Saved : " + file + "\n"), run = out.str().find("- Plotter Saved :" + file);
        EXPECT_LT(last, own) << name;
        EXPECT_LT(own, run) << name;
        last = run;
    }
    EXPECT_EQ(Read_All(folder / "card_plot.pdf").rfind("%PDF", 0), 0u);
    // Each format is its own writer: no two files alike.
    std::set<std::string> contents;
    for (const auto& name : expected)
        contents.insert(Read_All(folder / name));
    EXPECT_EQ(contents.size(), expected.size());
    // Nothing lands next to the document.
    EXPECT_EQ(Names_In(dir), (std::set<std::string>{"card.pdf", "out"}));
}

// Layers the page does not have: every file but the stitch file is still
// written (fixed lines only), the stitch file is said not to be written,
// each format gets a warning, and the run ends with its own status.
TEST_F(Cli_Save_Test, NothingToCutIsWarnedWithItsOwnStatus)
{
    ASSERT_EQ(Run({"--format", "gpgl", "--format", "dst", "--half-cut", "Gone", "--full-cut", "Also\ngone"}),
              Cli_Nothing_To_Cut)
        << err.str();
    const std::string dst = (dir / "card_Gone_2.5mm.dst").string(), gpgl = (dir / "card_plot.gpgl").string();
    EXPECT_FALSE(fs::exists(dst));
    EXPECT_TRUE(fs::exists(gpgl));
    EXPECT_NE(out.str().find("- Plotter Saved :" + gpgl + "\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("- Plotter Not Saved :" + dst + " (nothing to cut on layer \"Gone\")\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("- Plotter Saved :" + dst), std::string::npos);
    EXPECT_EQ(err.str(), "vantrel-cli: warning: nothing to cut on layer \"Gone\" or \"Also gone\": \"" + gpgl +
                             "\" holds no cut paths\n"
                             "vantrel-cli: warning: nothing to cut on layer \"Gone\": \"" + dst + "\" not written\n");

    // A page with work on it ends as before.
    ASSERT_EQ(Run({"--format", "gpgl"}), Cli_Ok);
    EXPECT_EQ(err.str(), "");
}

TEST_F(Cli_Save_Test, WindowsNameNextToTheDocument)
{
    ASSERT_EQ(Run({"--format", "dst", "--stitch", "3", "--format", "gpgl-2032"}), Cli_Ok) << err.str();
    EXPECT_TRUE(fs::exists(dir / "card_KissCut_3.0mm.dst"));
    EXPECT_TRUE(fs::exists(dir / "card_2032dpi.gpgl"));
}

TEST_F(Cli_Save_Test, CurveResolutionReachesTheWriter)
{
    const fs::path fine = dir / "fine.dmpl", coarse = dir / "coarse.dmpl";
    ASSERT_EQ(Run({"--format", "dmpl", "--out", fine.string()}), Cli_Ok) << err.str();
    ASSERT_EQ(Run({"--format", "dmpl", "--out", coarse.string(), "--curve-res", "2"}), Cli_Ok) << err.str();
    // Fewer points along the curves at 2 mm than at 0.01 mm.
    EXPECT_LT(fs::file_size(coarse), fs::file_size(fine));
}

TEST(Cli_Save_Name, SharedNameGetsTheFormatName)
{
    TCli_Options o;
    o.File = "/d/card.pdf";
    EXPECT_EQ(Cli_Save_Name(o, 3, "Cut", {}), "/d/card_plot.plt");
    EXPECT_EQ(Cli_Save_Name(o, 4, "Cut", {"/d/card_plot.plt"}), "/d/card_plot_plt-merged.plt");
    o.Out_Dir = "o";
    EXPECT_EQ(Cli_Save_Name(o, 6, "Kiss/Cut", {}), "o/card_Kiss_Cut_2.5mm.dst");
    o.Out_Dir.reset();
    o.Out = "x.bin";
    EXPECT_EQ(Cli_Save_Name(o, 0, "Cut", {}), "x.bin");
}

// Targets that cannot be written: one error line, exit status 1, nothing
// written anywhere. (Permissions are no test here: the tests may run as
// root.)
struct TUnwritable_Case {
    const char* Name;
    std::vector<std::string> Args;  // "@" stands for the temporary folder
    const char* Error_Part;
};

void PrintTo(const TUnwritable_Case& c, std::ostream* os) { *os << c.Name; }

class Cli_Save_Unwritable : public Cli_Save_Test, public ::testing::WithParamInterface<TUnwritable_Case> {};

TEST_P(Cli_Save_Unwritable, OneErrorLineAndNothingWritten)
{
    std::ofstream(dir / "plain") << "a file, not a folder";
    std::vector<std::string> args;
    for (std::string a : GetParam().Args) {
        if (auto at = a.find('@'); at != std::string::npos)
            a.replace(at, 1, dir.string());
        args.push_back(a);
    }
    EXPECT_EQ(Run(args), Cli_Failed);
    const std::string e = err.str();
    EXPECT_EQ(e.rfind("vantrel-cli: ", 0), 0u) << e;
    EXPECT_NE(e.find(GetParam().Error_Part), std::string::npos) << e;
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
    // Said once: not in the messages as well, where a terminal (or a
    // report on standard output, which sends them to err) shows it again.
    const std::string reason = e.substr(e.find(": ") + 2, e.size() - e.find(": ") - 3);
    const std::string both = out.str() + e;
    EXPECT_EQ(both.find(reason), both.rfind(reason)) << both;
    EXPECT_EQ(Names_In(dir), (std::set<std::string>{"card.pdf", "plain"}));
    EXPECT_EQ(Read_All(dir / "plain"), "a file, not a folder");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cli_Save_Unwritable,
    ::testing::Values(
        TUnwritable_Case{"missing_folder", {"--format", "gpgl", "--out", "@/none/x.gpgl"}, "none/x.gpgl"},
        TUnwritable_Case{"folder_is_a_file", {"--format", "pdf", "--out", "@/plain/x.pdf"}, "plain/x.pdf"},
        TUnwritable_Case{"dst_into_a_file", {"--format", "dst", "--out", "@/plain/x.dst"}, "plain/x.dst"},
        TUnwritable_Case{"target_is_a_folder", {"--format", "mpf", "--out", "@"}, "Cannot write"},
        TUnwritable_Case{"out_dir_is_a_file", {"--format", "all", "--out-dir", "@/plain"}, "cannot create folder"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Cli_Save_Test, OverlayOfAWrittenGpglFile)
{
    const fs::path plot = dir / "card.gpgl";
    ASSERT_EQ(Run({"--format", "gpgl", "--out", plot.string()}), Cli_Ok) << err.str();
    ASSERT_EQ(Run({"--overlay", plot.string(), "--overlay-preset", "1"}), Cli_Ok) << err.str();
    const std::string o = out.str();
    const auto at = o.find("\nOverlay : " + plot.string() + " (GPGL : GraphTec");
    ASSERT_NE(at, std::string::npos) << o;
    // After the page result, and the objects were read.
    EXPECT_LT(o.find("Full Cut : "), at);
    EXPECT_EQ(o.find("  Objects : 0\n"), std::string::npos) << o;
    EXPECT_NE(o.find("  Objects : ", at), std::string::npos) << o;
}

TEST_F(Cli_Save_Test, SaveAndOverlayInOneRun)
{
    const fs::path plot = dir / "p.gpgl";
    ASSERT_EQ(Run({"--format", "1", "--out", plot.string(), "--overlay", plot.string(), "--overlay-preset", "1"}),
              Cli_Ok)
        << err.str();
    EXPECT_LT(out.str().find("- Plotter Saved :"), out.str().find("\nOverlay : "));
}

TEST_F(Cli_Save_Test, OverlayFailures)
{
    EXPECT_EQ(Run({"--overlay", (dir / "none.plt").string()}), Cli_Failed);
    EXPECT_NE(err.str().find("plot file not found"), std::string::npos) << err.str();
    std::ofstream(dir / "empty.plt") << "";
    EXPECT_EQ(Run({"--overlay", (dir / "empty.plt").string()}), Cli_Failed);
    EXPECT_NE(err.str().find("nothing read from plot file"), std::string::npos) << err.str();
}

}  // namespace

// The stitch plan (a line per stitch run) is for the window's pane and for
// --verbose, not for every terminal run of the stitch format.
TEST_F(Cli_Save_Test, StitchPlanOnlyWhenVerbose)
{
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "plain");
        std::vector<std::string> args{"--format", "dst", "--out-dir", (dir / "out").string()};
        if (verbose)
            args.push_back("--verbose");
        ASSERT_EQ(Run(args), Cli_Ok) << err.str();
        EXPECT_EQ(out.str().find("\nMove\n") != std::string::npos, verbose) << out.str();
        EXPECT_NE(out.str().find("- Plotter Saved :"), std::string::npos);
    }
}

// A file name holds at most 255 bytes: a longer layer name is cut (whole
// UTF-8 characters) and a checksum of the whole keeps two such names apart.
TEST(Save_File_Name, long_layer_name_is_cut_and_stays_unique)
{
    const std::string long_a(10000, 'a');
    const std::string long_b = long_a + "b";
    const std::string utf8 = [] { std::string s; for (int i = 0; i < 200; ++i) s += "\xC3\xA9"; return s; }();
    for (const std::string& layer : {long_a, long_b, utf8}) {
        const std::string name = Save_File_Name(6, "/j/card.pdf", layer, 2.5f);
        const std::string file = File_Base_Name(name);
        EXPECT_LE(file.size(), 255u);
        EXPECT_EQ(file.rfind("card_", 0), 0u) << file;
        EXPECT_TRUE(name.ends_with("_2.5mm.dst")) << name;
        EXPECT_TRUE(Stitch_Layer_Cut("/j/card.pdf", layer, 2.5f));
        // No character split in two.
        const std::size_t tilde = file.rfind('~');
        ASSERT_NE(tilde, std::string::npos);
        EXPECT_NE(static_cast<unsigned char>(file[tilde - 1]), 0xC3u);
    }
    EXPECT_NE(Save_File_Name(6, "/j/card.pdf", long_a, 2.5f), Save_File_Name(6, "/j/card.pdf", long_b, 2.5f));
    EXPECT_FALSE(Stitch_Layer_Cut("/j/card.pdf", "KissCut", 2.5f));
}
