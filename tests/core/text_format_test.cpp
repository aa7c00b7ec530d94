// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/text_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(Fmt, Formats_Like_Printf)
{
    EXPECT_EQ(Fmt("%4.1f", 3.14159), " 3.1");
    EXPECT_EQ(Fmt("%d;%s", 42, "ab"), "42;ab");
    EXPECT_EQ(Fmt("%4.4f", -0.5), "-0.5000");
    EXPECT_EQ(Fmt("plain"), "plain");
    const char* empty = "";
    EXPECT_EQ(Fmt(empty), "");
}

TEST(Fmt, Long_Results_Are_Not_Cut)
{
    std::string big(1000, 'x');
    std::string out = Fmt("[%s]%d", big.c_str(), 7);
    EXPECT_EQ(out, "[" + big + "]7");
}

// A process locale with a decimal comma must not leak into the texts. The
// test needs such a locale installed and is skipped otherwise.
TEST(Fmt, Ignores_Process_Numeric_Locale)
{
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* set = nullptr;
    for (const char* n : names)
        if ((set = std::setlocale(LC_NUMERIC, n))) break;
    if (!set) GTEST_SKIP() << "no locale with a decimal comma installed";
    std::string out = Fmt("%4.1f", 2.5);
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(out, " 2.5");
}

}  // namespace
