// SPDX-License-Identifier: AGPL-3.0-or-later
// A test whose shared data folder is a fresh temporary one: the QR reader
// library is written and loaded there, as in use, and unloaded afterwards.
#pragma once

#include "qr/converter/common_folder.h"
#include "qr/converter/qr_reader.h"
#include "qr_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class TQr_Env : public ::testing::Test {
protected:
    void SetUp() override
    {
        Unload_Reader();
        Home_ = Make_Temp_Folder();
        ASSERT_FALSE(Home_.empty());
        const char* old = std::getenv("XDG_DATA_HOME");
        Had_Xdg_ = old != nullptr;
        Saved_Xdg_ = old ? old : "";
        setenv("XDG_DATA_HOME", Home_.c_str(), 1);
        Folder_ = Common_Folder();
        Lib_ = Folder_ + "libscanlet32.so";
    }
    void TearDown() override
    {
        Unload_Reader();
        if (Had_Xdg_)
            setenv("XDG_DATA_HOME", Saved_Xdg_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (Home_.size() > 5)
            std::system(("rm -rf '" + Home_ + "'").c_str());
    }

    std::string Home_, Folder_, Lib_;

private:
    bool Had_Xdg_ = false;
    std::string Saved_Xdg_;
};
