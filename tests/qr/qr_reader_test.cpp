// SPDX-License-Identifier: AGPL-3.0-or-later
// The QR reader library as the converter uses it: written to the shared
// folder, loaded from there, and fed grey images.
#include "qr/converter/common_folder.h"
#include "qr/converter/qr_reader.h"
#include "qr/converter/scanlet_blob.h"
#include "qr/scanlet/scanlet_api.h"
#include "qr_test_env.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class QrReader : public TQr_Env {
protected:
    std::string Read(const std::string& text, int px = 4, std::string* message = nullptr)
    {
        auto modules = Qr_Modules(text);
        if (modules.empty())
            return "<qrencode failed>";
        if (TError error = Load_Reader(Folder_))
            return "<" + error.Message + ">";
        return Read_Bitmap_QR(Qr_Bitmap(modules, px, 8 * px, 6 * px,
                                        (static_cast<int>(modules.size()) + 14) * px,
                                        (static_cast<int>(modules.size()) + 12) * px),
                              message);
    }
};

bool Same_As_Carried(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    return bytes.size() == Scanlet_Blob_Size() &&
           std::memcmp(bytes.data(), Scanlet_Blob_Data(), bytes.size()) == 0;
}

// Restores LC_CTYPE after a test that switches it.
struct TCtype_Guard {
    std::string Saved = std::setlocale(LC_CTYPE, nullptr);
    ~TCtype_Guard() { std::setlocale(LC_CTYPE, Saved.c_str()); }
};

}  // namespace

TEST_F(QrReader, CommonFolderFollowsXdgDataHome)
{
    EXPECT_EQ(Common_Folder(), Home_ + "Fendrel/Common/");
    const char* home = std::getenv("HOME");
    std::string saved_home = home ? home : "";
    setenv("XDG_DATA_HOME", "relative/path", 1);
    setenv("HOME", Home_.c_str(), 1);
    EXPECT_EQ(Common_Folder(), Home_ + ".local/share/Fendrel/Common/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Common_Folder(), Home_ + ".local/share/Fendrel/Common/");
    if (home)
        setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(QrReader, LoadWritesTheLibraryOwnerOnlyIntoANewFolder)
{
    ASSERT_EQ(Load_Reader(Folder_).Message, "");
    EXPECT_TRUE(Reader_Loaded());
    EXPECT_TRUE(Same_As_Carried(Lib_));
    struct stat st {};
    ASSERT_EQ(stat(Lib_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // A second load keeps the loaded library.
    EXPECT_EQ(Load_Reader(Folder_).Kind, TError_Kind::None);
}

TEST_F(QrReader, DecodesACodeAndReportsNoCodeAsOneBlank)
{
    if (!Have_Qrencode())
        GTEST_SKIP() << "qrencode is not installed";
    EXPECT_EQ(Read("Job 4711 / Fendrel"), "Job 4711 / Fendrel");
    TBitmap32 white;
    white.Resize(300, 200);
    EXPECT_EQ(Read_Bitmap_QR(white), " ");
    TBitmap32 empty;
    EXPECT_EQ(Read_Bitmap_QR(empty), " ");
}

TEST_F(QrReader, TextOutsideTheCodePageBecomesQuestionMarks)
{
    if (!Have_Qrencode())
        GTEST_SKIP() << "qrencode is not installed";
    TCtype_Guard guard;
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));
    EXPECT_EQ(Read("caf\xC3\xA9 \xEC\x95\x88"), "caf? ?");
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
        EXPECT_EQ(Read("caf\xC3\xA9 \xEC\x95\x88"), "caf\xC3\xA9 \xEC\x95\x88");
    }
}

TEST_F(QrReader, LongTextIsCutToTheBufferAtACharacterBoundary)
{
    if (!Have_Qrencode())
        GTEST_SKIP() << "qrencode is not installed";
    TCtype_Guard guard;
    std::string ascii(1500, 'x'), message;
    EXPECT_EQ(Read(ascii, 2, &message), std::string(QR_Text_Size, 'x'));
    EXPECT_EQ(message, "QR text cut to 1025 bytes");
    // A text that just fits is not said to be cut.
    message.clear();
    EXPECT_EQ(Read(std::string(QR_Text_Size, 'y'), 2, &message), std::string(QR_Text_Size, 'y'));
    EXPECT_EQ(message, "");
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
        // 1024 bytes, then a two-byte character that would end past the buffer.
        std::string text = std::string(1024, 'a') + "\xC3\xA9" + "tail";
        EXPECT_EQ(Read(text, 2, &message), std::string(1024, 'a'));
        EXPECT_EQ(message, "QR text cut to 1024 bytes");
    }
}

TEST_F(QrReader, LibraryNeverWritesPastTheGivenSize)
{
    if (!Have_Qrencode())
        GTEST_SKIP() << "qrencode is not installed";
    ASSERT_EQ(Load_Reader(Folder_).Message, "");
    // The library the converter loaded, reached by its path (same object).
    void* h = dlopen(Lib_.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(h, nullptr);
    auto read = reinterpret_cast<TScanlet_Read>(dlsym(h, Scanlet_Read_Name));
    ASSERT_NE(read, nullptr);
    auto modules = Qr_Modules("0123456789ABCDEF");
    ASSERT_FALSE(modules.empty());
    TBitmap32 bmp = Qr_Bitmap(modules, 4, 16, 16, 200, 200);
    std::vector<std::uint8_t> grey(bmp.Pixels.size());
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<std::uint8_t>(bmp.Pixels[i] >> 8);

    struct TCase { std::int32_t Size; std::string Text; };
    for (const TCase& c : {TCase{5, "01234"}, TCase{0, ""}, TCase{16, "0123456789ABCDEF"}}) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        std::int32_t length = -1, full = -1;
        read(grey.data(), 200, 200, &length, buf, c.Size, &full);
        EXPECT_EQ(std::string(buf, length), c.Text) << c.Size;
        EXPECT_EQ(buf[c.Size], '#') << c.Size;
        EXPECT_EQ(full, 16) << c.Size;
    }
    // Bad images are "no code", never a crash.
    char buf[4];
    std::int32_t length = -1, full = -1;
    read(nullptr, 10, 10, &length, buf, 4, &full);
    EXPECT_EQ(std::string(buf, length), " ");
    EXPECT_EQ(full, 1);
    read(grey.data(), -5, 200, &length, buf, 4, nullptr);
    EXPECT_EQ(std::string(buf, length), " ");
    dlclose(h);
}

TEST_F(QrReader, AFileOfTheSameSizeButOtherBytesIsReplacedBeforeLoading)
{
    ASSERT_EQ(Create_Folder(Folder_).Message, "");
    std::string planted(Scanlet_Blob_Size(), 'P');
    std::ofstream(Lib_, std::ios::binary) << planted;
    chmod(Lib_.c_str(), 0600);
    ASSERT_EQ(Load_Reader(Folder_).Message, "");
    EXPECT_TRUE(Same_As_Carried(Lib_));
}

TEST_F(QrReader, AValidFileIsUsedAsItIs)
{
    ASSERT_EQ(Load_Reader(Folder_).Message, "");
    Unload_Reader();
    struct stat before {}, after {};
    ASSERT_EQ(stat(Lib_.c_str(), &before), 0);
    ASSERT_EQ(Load_Reader(Folder_).Message, "");
    ASSERT_EQ(stat(Lib_.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(QrReader, UnsafeFilesAreReplacedNotFollowed)
{
    ASSERT_EQ(Create_Folder(Folder_).Message, "");
    std::string target = Home_ + "elsewhere.so";

    // A link to a copy of the right bytes: the link is replaced, its target untouched.
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(Scanlet_Blob_Data()), static_cast<std::streamsize>(Scanlet_Blob_Size()));
    ASSERT_EQ(symlink(target.c_str(), Lib_.c_str()), 0);
    ASSERT_EQ(Load_Reader(Folder_).Message, "");
    struct stat st {};
    ASSERT_EQ(lstat(Lib_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    Unload_Reader();

    // The right bytes, but writable by the group: rewritten owner-only.
    chmod(Lib_.c_str(), 0664);
    ASSERT_EQ(Load_Reader(Folder_).Message, "");
    ASSERT_EQ(stat(Lib_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(QrReader, ALibraryThatCannotBeWrittenLeavesTheReaderUnloaded)
{
    // The folder's place is taken by a file.
    std::ofstream(Home_ + "Fendrel") << "x";
    const TError error = Load_Reader(Folder_);
    EXPECT_EQ(error.Kind, TError_Kind::Not_Writable);
    EXPECT_NE(error.Message.find("cannot create folder"), std::string::npos) << error.Message;
    EXPECT_FALSE(Reader_Loaded());
    TBitmap32 white;
    white.Resize(10, 10);
    EXPECT_EQ(Read_Bitmap_QR(white), "");

    // A folder in the library's place cannot be replaced.
    std::remove((Home_ + "Fendrel").c_str());
    ASSERT_EQ(Create_Folder(Lib_).Message, "");
    EXPECT_EQ(Load_Reader(Folder_).Kind, TError_Kind::Not_Writable);
    EXPECT_FALSE(Reader_Loaded());
    // Once the way is clear the next call loads.
    rmdir(Lib_.c_str());
    EXPECT_EQ(Load_Reader(Folder_).Message, "");
}

// What stands in the way of the shared folder decides the kind: a caller
// tells a name never set from a folder the user cannot have.
TEST_F(QrReader, FolderFailuresSayWhatKind)
{
    std::ofstream(Home_ + "plain") << "x";
    const struct {
        const char* Name;
        std::string Folder;
        TError_Kind Kind;
        const char* Part;
    } cases[] = {
        {"made", Home_ + "a/b/", TError_Kind::None, ""},
        {"no name", "", TError_Kind::Bad_Setting, "no folder name"},
        {"under a file", Home_ + "plain/sub", TError_Kind::Not_Writable, "cannot create folder"},
        {"a file", Home_ + "plain", TError_Kind::Not_Writable, "not a folder: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TError e = Create_Folder(c.Folder);
        EXPECT_EQ(e.Kind, c.Kind);
        EXPECT_NE(e.Message.find(c.Part), std::string::npos) << e.Message;
    }
}
