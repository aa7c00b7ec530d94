// SPDX-License-Identifier: AGPL-3.0-or-later
// The QR reader library as a package installs it: loaded from its folder as
// it is, nothing written to the user's shared folder.
#include "qr/converter/module_folder.h"
#include "qr/converter/qr_reader.h"
#include "qr/converter/scanlet_blob.h"
#include "qr_test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class InstalledReader : public TQr_Env {
protected:
    void SetUp() override
    {
        TQr_Env::SetUp();
        Installed_ = Home_ + "usr/lib/vantrel/";
        ASSERT_EQ(Create_Folder(Installed_).Message, "");
    }
    // A library file in the installed folder, with these bytes and mode.
    void Install(const std::string& bytes, mode_t mode)
    {
        const std::string path = Installed_ + "libscanlet32.so";
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }
    static std::string Carried()
    {
        return std::string(reinterpret_cast<const char*>(Scanlet_Blob_Data()), Scanlet_Blob_Size());
    }
    bool Common_Copy_Written() const { return access(Lib_.c_str(), F_OK) == 0; }

    std::string Installed_;
};

}  // namespace

TEST_F(InstalledReader, AnInstalledLibraryIsLoadedAndNothingIsWritten)
{
    Install(Carried(), 0644);
    ASSERT_EQ(Load_Installed_Reader(Installed_).Message, "");
    EXPECT_TRUE(Reader_Loaded());
    EXPECT_FALSE(Common_Copy_Written());
    TBitmap32 white;
    white.Resize(40, 40);
    EXPECT_EQ(Read_Bitmap_QR(white), " ");
    // Loaded once: the shared folder's loader keeps it too.
    EXPECT_EQ(Load_Reader(Folder_).Kind, TError_Kind::None);
    EXPECT_FALSE(Common_Copy_Written());
}

TEST_F(InstalledReader, AMissingUnsafeOrBrokenLibraryIsRefused)
{
    const struct {
        const char* Name;
        bool Present;
        std::string Bytes;
        mode_t Mode;
        TError_Kind Kind;
        const char* Part;
    } cases[] = {
        {"missing", false, "", 0644, TError_Kind::Unreadable, "cannot open"},
        {"group-writable", true, Carried(), 0664, TError_Kind::Not_Loaded, "writable by others"},
        {"world-writable", true, Carried(), 0646, TError_Kind::Not_Loaded, "writable by others"},
        {"not a library", true, "not an ELF file", 0644, TError_Kind::Not_Loaded, "cannot load"},
    };
    for (const auto& c : cases) {
        unlink((Installed_ + "libscanlet32.so").c_str());
        if (c.Present)
            Install(c.Bytes, c.Mode);
        const TError error = Load_Installed_Reader(Installed_);
        EXPECT_EQ(error.Kind, c.Kind) << c.Name;
        EXPECT_NE(error.Message.find(c.Part), std::string::npos) << c.Name << ": " << error.Message;
        EXPECT_FALSE(Reader_Loaded()) << c.Name;
    }
    // A relative or empty folder is never looked into.
    EXPECT_EQ(Load_Installed_Reader("").Kind, TError_Kind::Unreadable);
    EXPECT_EQ(Load_Installed_Reader("usr/lib/vantrel/").Kind, TError_Kind::Unreadable);
    EXPECT_FALSE(Common_Copy_Written());
}

TEST_F(InstalledReader, ASymbolicLinkIsNotFollowed)
{
    std::ofstream(Home_ + "elsewhere.so", std::ios::binary) << Carried();
    ASSERT_EQ(symlink((Home_ + "elsewhere.so").c_str(), (Installed_ + "libscanlet32.so").c_str()), 0);
    EXPECT_EQ(Load_Installed_Reader(Installed_).Kind, TError_Kind::Unreadable);
    EXPECT_FALSE(Reader_Loaded());
}

// The tests link the conversion code into the program: there is no library
// folder to look beside, so the carried copy is used.
TEST(ModuleFolder, IsEmptyForCodeLinkedIntoTheProgram)
{
    EXPECT_EQ(Own_Module_Folder(), "");
}
