// SPDX-License-Identifier: AGPL-3.0-or-later
// One script line to one token: keywords, value counts, numbers, colours
// and the paint marker, including the shapes of line a broken or hostile
// script can hold.
#include "convert/script_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct TLine_Case {
    const char* Name;
    std::string Line;
    bool Accepted;
    int Kind = 0;
    int Count = 0;
    std::vector<float> Values = {};
    int Clip = 1;
};

std::ostream& operator<<(std::ostream& os, const TLine_Case& c) { return os << c.Name; }

class Parse_Script_Line_Test : public ::testing::TestWithParam<TLine_Case> {};

TEST_P(Parse_Script_Line_Test, Token)
{
    const TLine_Case& c = GetParam();
    THTML5_Op_Tkn t;
    // A token left over from an earlier line must not leak into this one.
    t.Tkn_Kind = 99;
    t.Tkn_V.fill(7);
    t.Tkn_Clip = 0;

    EXPECT_EQ(Parse_Script_Line(c.Line, t), c.Accepted);
    EXPECT_EQ(t.Tkn_Line, c.Line);
    if (!c.Accepted)
        return;
    EXPECT_EQ(t.Tkn_Kind, c.Kind);
    EXPECT_EQ(t.Tkn_Count, c.Count);
    EXPECT_EQ(t.Tkn_Clip, c.Clip);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(t.Tkn_V[i], i < c.Values.size() ? c.Values[i] : 0.0f) << "value " << i;
}

const std::string Long_Blanks(200000, ' ');

INSTANTIATE_TEST_SUITE_P(
    Lines, Parse_Script_Line_Test,
    ::testing::Values(
        // The commands the renderer writes.
        TLine_Case{"begin", "ctx.beginPath();", true, 1},
        TLine_Case{"move", "ctx.moveTo(10.5,20);", true, 2, 2, {10.5f, 20}},
        TLine_Case{"line_signs_exponent", "ctx.lineTo(-3.25e1,+4);", true, 3, 2, {-32.5f, 4}},
        TLine_Case{"curve", "ctx.bezierCurveTo(1,2,3,4,5,6);", true, 4, 6, {1, 2, 3, 4, 5, 6}},
        TLine_Case{"stroke_style", "ctx.strokeStyle = \"#FF8000\";", true, 6, 3, {255, 128, 0}},
        TLine_Case{"fill_style_lower_hex", "ctx.fillStyle = \"#00ff7F\";", true, 8, 3, {0, 255, 127}},
        TLine_Case{"stroke_painted", "ctx.stroke(); <!-- NoClipping -->", true, 5, 0, {}, 0},
        TLine_Case{"stroke_clip_only", "ctx.stroke(); <!-- ClippingPath -->", true, 5, 0, {}, 1},
        TLine_Case{"fill_painted", "ctx.fill(); <!-- NoClipping -->", true, 7, 0, {}, 0},
        TLine_Case{"fill_no_marker", "ctx.fill();", true, 7, 0, {}, 1},
        TLine_Case{"close", "ctx.closePath();", true, 9},
        // Blanks around and between values count as one separator.
        TLine_Case{"blank_after_comma", "ctx.lineTo(1, 2);", true, 3, 2, {1, 2}},
        TLine_Case{"doubled_comma", "ctx.lineTo(1,,2);", true, 3, 2, {1, 2}},
        TLine_Case{"leading_dot", "ctx.moveTo(.5,5.);", true, 2, 2, {0.5f, 5}},
        TLine_Case{"very_long_blank_run", "ctx.lineTo(1," + Long_Blanks + "2);", true, 3, 2, {1, 2}},
        // Style keywords come before the paint keywords they contain, and
        // any other "fill" command still counts as a fill.
        TLine_Case{"stroke_style_by_name", "ctx.strokeStyle = 'red';", true, 5},
        TLine_Case{"fill_rect", "ctx.fillRect(0,0,1,1);", true, 7},
        // Value counts.
        TLine_Case{"move_three_values", "ctx.moveTo(1,2,3);", false},
        TLine_Case{"move_one_value", "ctx.moveTo(1);", false},
        TLine_Case{"move_no_value", "ctx.moveTo();", false},
        TLine_Case{"curve_five_values", "ctx.bezierCurveTo(1,2,3,4,5);", false},
        TLine_Case{"no_statement_end", "ctx.moveTo(1,2)", false},
        // Malformed numbers.
        TLine_Case{"two_dots", "ctx.moveTo(1.5.2,3);", false},
        TLine_Case{"bare_exponent", "ctx.moveTo(1,2e);", false},
        TLine_Case{"decimal_comma_text", "ctx.moveTo(1;5,2);", false},
        TLine_Case{"letters", "ctx.lineTo(a,2);", false},
        TLine_Case{"lone_sign", "ctx.lineTo(-,2);", false},
        TLine_Case{"hex_float", "ctx.lineTo(0x1p3,2);", false},
        TLine_Case{"nan", "ctx.lineTo(nan,2);", false},
        TLine_Case{"inf", "ctx.lineTo(1,inf);", false},
        TLine_Case{"infinity", "ctx.lineTo(-Infinity,2);", false},
        // Values no sheet can hold.
        TLine_Case{"beyond_float", "ctx.lineTo(1e39,2);", false},
        TLine_Case{"beyond_double", "ctx.lineTo(1e400,2);", false},
        TLine_Case{"beyond_sheet", "ctx.lineTo(200000,2);", false},
        TLine_Case{"many_digits", "ctx.lineTo(" + std::string(5000, '9') + ",2);", false},
        TLine_Case{"tiny_is_fine", "ctx.lineTo(1e-30,2);", true, 3, 2, {1e-30f, 2}},
        // Colours.
        TLine_Case{"bad_hex_digit", "ctx.strokeStyle = \"#GG0000\";", false},
        TLine_Case{"five_hex_digits", "ctx.fillStyle = \"#12345\";", false},
        TLine_Case{"empty_colour", "ctx.fillStyle = \"#", false},
        // Lines that are no drawing command, or no script line at all.
        TLine_Case{"line_width", "ctx.lineWidth = 1;", false},
        TLine_Case{"save", "ctx.save();", false},
        TLine_Case{"no_prefix", "moveTo(1,2);", false},
        TLine_Case{"indented", " ctx.moveTo(1,2);", false},
        TLine_Case{"empty", "", false},
        TLine_Case{"prefix_only", "ctx.", false},
        TLine_Case{"long_garbage", "ctx." + std::string(300000, 'x'), false},
        TLine_Case{"nul_inside", std::string("ctx.moveTo(1\0,2);", 17), false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Keep_Script_Lines, KeepsCtxLinesInOrder)
{
    TStrings lines{"<canvas>", "ctx.beginPath();", "", "  ctx.moveTo(1,2);", "ctx.moveTo(3,4);",
                   "CTX.lineTo(1,1);", "ctx", "ctx.stroke();"};
    Keep_Script_Lines(lines);
    EXPECT_EQ(lines, (TStrings{"ctx.beginPath();", "ctx.moveTo(3,4);", "ctx.stroke();"}));
}

}  // namespace
