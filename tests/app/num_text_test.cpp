// SPDX-License-Identifier: AGPL-3.0-or-later
// The number fields' texts: shown with the locale's separator, read back
// from it, and what happens to texts that are no numbers.
#include "app/common/num_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Num_Text, decimals_and_separator)
{
    struct {
        int N;
        double X;
        const char* Sep;
        const char* Text;
    } const cases[] = {
        {1, 0.1, ".", "0.1"},   {1, 5, ".", "5.0"},     {2, 0.01, ".", "0.01"}, {2, 2.5, ".", "2.50"},
        {1, 0.1, ",", "0,1"},   {1, 1, ",", "1,0"},     {2, 2.5, ",", "2,50"},  {0, 35, ",", "35"},
        {0, 2.5, ".", "2"},     {0, 3.5, ".", "4"},     {-1, -2.5, ".", "-2"},  {1, -0.25, ".", "-0.2"},
        {1, 123456789.0, ".", "123456789.0"},  // wider than the field of 10: nothing cut
    };
    for (const auto& c : cases)
        EXPECT_EQ(Num_Text(c.N, c.X, c.Sep), c.Text) << c.N << " " << c.X << " '" << c.Sep << "'";
}

TEST(Is_Num_Text, allowed_characters)
{
    EXPECT_TRUE(Is_Num_Text("", "."));
    EXPECT_TRUE(Is_Num_Text("-1.5", "."));
    EXPECT_TRUE(Is_Num_Text("1,5", ","));
    EXPECT_TRUE(Is_Num_Text("1.2.3", "."));
    EXPECT_FALSE(Is_Num_Text("1,5", "."));
    EXPECT_FALSE(Is_Num_Text("1e5", "."));
    EXPECT_FALSE(Is_Num_Text(" 1", "."));
    EXPECT_FALSE(Is_Num_Text("abc", "."));
    // A separator of more than one byte (U+066B, Arabic) counts as a whole.
    EXPECT_TRUE(Is_Num_Text("1\xD9\xAB" "5", "\xD9\xAB"));
    EXPECT_FALSE(Is_Num_Text("1\xD9" "5", "\xD9\xAB"));
}

TEST(Text_Num, reads_locale_texts)
{
    float v = -1;
    EXPECT_TRUE(Text_Num(" 0,2 ", ",", v));
    EXPECT_FLOAT_EQ(v, 0.2f);
    EXPECT_TRUE(Text_Num("1.5", ".", v));
    EXPECT_FLOAT_EQ(v, 1.5f);
    EXPECT_TRUE(Text_Num("+1.5", ".", v));
    EXPECT_FLOAT_EQ(v, 1.5f);
    // Not a number at all: 0.
    for (const char* t : {"", "abc", "1,5", "-"}) {
        v = -1;
        EXPECT_TRUE(Text_Num(t, ".", v)) << t;
        EXPECT_EQ(v, 0.f) << t;
    }
}

TEST(Text_Num, number_like_text_is_an_error)
{
    for (const char* t : {"1.2.3", "1-2", "+", ".", "--1"}) {
        float v = 7;
        std::string error;
        EXPECT_FALSE(Text_Num(t, ".", v, &error)) << t;
        EXPECT_EQ(v, 7.f) << t;
        EXPECT_NE(error.find(t), std::string::npos) << error;
    }
}

TEST(Text_Num_Def, default_for_non_numbers)
{
    float v = 0;
    EXPECT_TRUE(Text_Num_Def("word", 0.02f, ".", v));
    EXPECT_FLOAT_EQ(v, 0.02f);
    EXPECT_TRUE(Text_Num_Def("", 2.5f, ".", v));
    EXPECT_FLOAT_EQ(v, 2.5f);
    EXPECT_TRUE(Text_Num_Def("-", 2.5f, ".", v));
    EXPECT_FLOAT_EQ(v, 0.f);
    EXPECT_TRUE(Text_Num_Def("+2,5", 1, ",", v));
    EXPECT_FLOAT_EQ(v, 2.5f);
    v = 9;
    EXPECT_FALSE(Text_Num_Def("2..5", 1, ".", v));
    EXPECT_EQ(v, 9.f);
}

TEST(Str_To_Float, dot_only)
{
    float v = 0;
    EXPECT_TRUE(Str_To_Float(" 35 ", v));
    EXPECT_FLOAT_EQ(v, 35.f);
    EXPECT_TRUE(Str_To_Float("1e2", v));
    EXPECT_FLOAT_EQ(v, 100.f);
    EXPECT_TRUE(Str_To_Float(".5", v));
    EXPECT_FLOAT_EQ(v, 0.5f);
    for (const char* t : {"35,5", "", "inf", "nan", "0x10", "1e", "abc"})
        EXPECT_FALSE(Str_To_Float(t, v)) << t;
}

TEST(Str_To_Float, beyond_float_range_is_refused_and_value_kept)
{
    float v = 7;
    std::string error;
    for (const char* t : {"1e300", "-1e300", "3.5e38", "1e400"}) {
        EXPECT_FALSE(Str_To_Float(t, v, &error)) << t;
        EXPECT_EQ(error, std::string("'") + t + "' is not a valid floating point value");
        EXPECT_EQ(v, 7) << t;
    }
    // The largest float and a value too small to hold both still read.
    EXPECT_TRUE(Str_To_Float("3.4e38", v));
    EXPECT_TRUE(Str_To_Float("1e-60", v));
    EXPECT_EQ(v, 0);
}

}  // namespace
