// SPDX-License-Identifier: AGPL-3.0-or-later
// Loading what is not a good PDF: the document loaded before stays in place
// and usable, and the reason is told through OnDebug.
#include "pdf_test_util.h"

#include <cstring>
#include <filesystem>

namespace {

// The fixture's bytes encrypted with a user password, written by MuPDF.
std::vector<unsigned char> Encrypted(const std::vector<unsigned char>& plain, const char* user_pw)
{
    std::vector<unsigned char> out;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // MuPDF prints warnings to stderr by default; the empty callback keeps them out of the test
    // output.
    fz_set_warning_callback(ctx, [](void*, const char*) {}, nullptr);
    fz_buffer* in = nullptr;
    fz_buffer* buf = nullptr;
    fz_stream* stm = nullptr;
    pdf_document* doc = nullptr;
    fz_output* o = nullptr;
    // fz_try is built on setjmp. Without fz_var, a pointer set inside the block could have an
    // indeterminate value in fz_always after an error jumps there.
    fz_var(in);
    fz_var(buf);
    fz_var(stm);
    fz_var(doc);
    fz_var(o);
    fz_try(ctx)
    {
        in = fz_new_buffer_from_copied_data(ctx, plain.data(), plain.size());
        stm = fz_open_buffer(ctx, in);
        doc = pdf_open_document_with_stream(ctx, stm);
        buf = fz_new_buffer(ctx, 1024);
        o = fz_new_output_with_buffer(ctx, buf);
        pdf_write_options opts = pdf_default_write_options;
        opts.do_encrypt = PDF_ENCRYPT_AES_128;
        // All bits set: no permission is withheld, so the password alone decides whether the file
        // opens.
        opts.permissions = -1;
        // The password fields are fixed arrays in the options, so user_pw must fit there with its
        // terminating zero.
        std::strcpy(opts.upwd_utf8, user_pw);
        std::strcpy(opts.opwd_utf8, "owner");
        pdf_write_document(ctx, doc, o, &opts);
        // Closing flushes what the output still holds, so this has to come before the buffer's
        // storage is read.
        fz_close_output(ctx, o);
        unsigned char* data = nullptr;
        size_t len = fz_buffer_storage(ctx, buf, &data);
        // data points into buf, which is dropped below, so the bytes are copied out here.
        out.assign(data, data + len);
    }
    // Runs after success and after an error. Handles not reached yet are still null, which the
    // MuPDF drop functions accept.
    fz_always(ctx)
    {
        fz_drop_output(ctx, o);
        fz_drop_buffer(ctx, buf);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stm);
        fz_drop_buffer(ctx, in);
    }
    // An error gives an empty vector; the tests assert that the result is not empty before they
    // use it.
    fz_catch(ctx) out.clear();
    fz_drop_context(ctx);
    return out;
}

// One input that must be refused, with the steps that put it on disk. The steps run in the order
// write, grow, make folder.
struct TBad_Case {
    const char* name;
    std::vector<unsigned char> bytes;  // empty with missing: no file at all
    bool missing;
    const char* said;  // part of the message that tells why
    std::uintmax_t grow_to = 0;  // made this long (sparse, no disk used)
    bool folder = false;         // a folder stands at the path
};

std::vector<TBad_Case> Bad_Cases()
{
    // The layer is called Other and the page is 100 wide, so this document cannot be mistaken for
    // the one loaded before it, which is 200 wide and has the layer FlexCut.
    TPDF_Fixture pdf = One_Layer_Page(100, 100, "Other");
    std::vector<unsigned char> good = pdf.Bytes();
    std::string text = "This is a plain text file, not a PDF.\n";
    // The folder row is marked missing as well, so that no file is written at the path where the
    // directory has to be made. The row beyond the limit starts as a good PDF, so its size is the
    // reason for the refusal.
    return {
        {"missing file", {}, true, "cannot open"},
        {"empty file", {}, false, "empty"},
        {"plain text", {text.begin(), text.end()}, false, "not a PDF document"},
        {"header only", pdf.Bytes({.Truncate_At = 15}), false, "Error"},
        {"encrypted", Encrypted(good, "secret"), false, "needs a password"},
        {"larger than the limit", good, false, "is larger than 512 MiB", Doc_Max_File_Bytes + 1},
        {"folder", {}, true, "cannot read", 0, true},
    };
}

}  // namespace

TEST(PDF_Bad_Input, Previous_Document_Stays)
{
    for (const TBad_Case& c : Bad_Cases()) {
        SCOPED_TRACE(c.name);
        // Empty bytes here mean that the encrypted input could not be made, which should stop the
        // test before it is taken for a result of the loader.
        if (std::string(c.name) == "encrypted") {
            ASSERT_FALSE(c.bytes.empty());
        }
        TTemp_Dir dir;
        std::string path = dir.File("bad.pdf");
        if (!c.missing)
            Write_File(path, std::string(c.bytes.begin(), c.bytes.end()));
        // resize_file needs an existing file, so it follows the write.
        if (c.grow_to)
            std::filesystem::resize_file(path, c.grow_to);
        if (c.folder)
            std::filesystem::create_directory(path);

        TComp_Rig rig;
        ASSERT_TRUE(rig.Load(One_Layer_Page(200, 100)));
        rig.Doc->FileName = "before.pdf";
        int id = rig.Doc->ID;
        // Drops the messages of the good load, leaving those of the refused one to be searched.
        rig.Messages.clear();

        EXPECT_FALSE(rig.Doc->Load_From_File(path));
        EXPECT_TRUE(rig.Said(c.said)) << rig.All_Messages();
        // ID, name, document count, page width and layer script together show that the old
        // document was neither replaced nor joined by a second one.
        EXPECT_EQ(rig.Doc->ID, id);
        EXPECT_EQ(rig.Doc->FileName, "before.pdf");
        EXPECT_EQ(rig.Comp->Lib()->Document_Count(), 1);
        EXPECT_FLOAT_EQ(rig.Doc->Page()->Get_Size().X, 200);
        std::vector<std::string> lines;
        EXPECT_TRUE(rig.Doc->Page()->Layer_Script("FlexCut", lines, 72));
        EXPECT_FALSE(lines.empty());
    }
}

TEST(PDF_Bad_Input, Damaged_Files_Are_Repaired_When_They_Can_Be)
{
    TPDF_Fixture pdf = One_Layer_Page(200, 100);
    struct {
        const char* name;
        TFix_Damage damage;
    } cases[] = {
        {"bad startxref", {.Bad_Xref = true}},
        {"wrong stream lengths", {.Wrong_Lengths = true}},
        {"cut before the xref", {.Truncate_At = pdf.Bytes().size() - 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TComp_Rig rig;
        rig.Messages.clear();
        EXPECT_TRUE(rig.Doc->Load_From_Stream(pdf.Bytes(c.damage))) << rig.All_Messages();
        // The warning shows that MuPDF met the damage; without this check a row would pass just as
        // well on an intact file.
        EXPECT_TRUE(rig.Said("MuPDF warning")) << rig.All_Messages();
        EXPECT_EQ(rig.Doc->PageCount(), 1);
        EXPECT_TRUE(rig.Doc->Page()->Layers()->Exists("FlexCut"));
    }
}

TEST(PDF_Bad_Input, Encrypted_File_With_Empty_User_Password_Opens)
{
    std::vector<unsigned char> bytes = Encrypted(One_Layer_Page(200, 100).Bytes(), "");
    ASSERT_FALSE(bytes.empty());
    TComp_Rig rig;
    EXPECT_TRUE(rig.Doc->Load_From_Stream(bytes)) << rig.All_Messages();
    EXPECT_TRUE(rig.Doc->Page()->Layers()->Exists("FlexCut"));
}

// The content is an ordinary PDF and the name alone differs, so the extension must not stop the
// load. FileName takes the path as given.
TEST(PDF_Bad_Input, AI_File_Is_Read_As_PDF)
{
    TTemp_Dir dir;
    std::string path = dir.File("artwork.ai");
    ASSERT_TRUE(One_Layer_Page(200, 100).Save(path));
    TComp_Rig rig;
    EXPECT_TRUE(rig.Doc->Load_From_File(path)) << rig.All_Messages();
    EXPECT_EQ(rig.Doc->FileName, path);
}
