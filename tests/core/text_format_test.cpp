// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/text_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

// Fixed_Text stands in for printf in the writers: it must give the very
// same text, ties and signs included.
TEST(Fixed_Text, Matches_Printf)
{
    std::vector<double> values{0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.25, 0.125, 0.03125, 12.00005, -0.00004, -0.04,
                               99.95, 999999.99995, 1e17, -1e-300, 123456789.123456789,
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::nan("")};
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> wide(-40000, 40000);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(wide(rng));
        // Exact binary fractions: halfway cases of every decimal count.
        values.push_back(std::ldexp(static_cast<double>(rng() % 200000) - 100000, -static_cast<int>(rng() % 12)));
        values.push_back(static_cast<float>(wide(rng)));
    }
    for (double v : values)
        for (auto [decimals, width] : {std::pair{4, 4}, {4, 0}, {1, 4}, {1, 1}, {2, 4}}) {
            const std::string want = Fmt("%*.*f", width, decimals, v);
            ASSERT_EQ(Fixed_Text(v, decimals, width), want) << v << " %" << width << "." << decimals << "f";
        }
    std::string out = "x";
    Append_Fixed(out, 3.14159, 1, 4);
    EXPECT_EQ(out, "x 3.1");
}

}  // namespace
