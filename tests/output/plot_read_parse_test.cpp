// SPDX-License-Identifier: AGPL-3.0-or-later
// The token parsers of the plot file readers, one table per language.
#include "output/plot_read.h"

#include <gtest/gtest.h>

namespace {

// Runs single lines through the GPGL, DMPL, PLT and TSF token parsers and compares the result with
// table rows. Check does the comparing for the four tables, while Kind and Count keep the meaning
// each parser gives them. A row with Bad set expects a failed parse that still reports the values
// read before the bad field.
struct TTkn_Case {
    const char* Line;
    bool Ok;
    int Kind;
    int Count;
    std::vector<float> Values;
    const char* Bad = "";
};

// Tkn is deduced from the parser passed in, so one body serves each language's token type.
template <typename Tkn>
void Check(bool (*parse)(const std::string&, Tkn&), const TTkn_Case& c)
{
    Tkn tkn;
    tkn.Values = {99};  // left over from an earlier line: must be cleared
    // Names the input line in a failure, since the rows of a table share the same assertions.
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(parse(c.Line, tkn), c.Ok);
    EXPECT_EQ(tkn.Bad_Number, c.Bad);
    // A line rejected without a bad number has its Kind, Count and Values left uncompared, so the
    // zeros in such rows state no expectation.
    if (!c.Ok && *c.Bad == 0)
        return;
    EXPECT_EQ(tkn.Kind, c.Kind);
    EXPECT_EQ(tkn.Count, c.Count);
    EXPECT_EQ(tkn.Values, c.Values);
}

}  // namespace

TEST(PlotReadParse, GPGL)
{
    // Count is the number of commas: M10.5,20 gives 1 for two values. For BZ the leading number
    // and its comma are left out, so nine numbers give eight values and Count 7.
    const TTkn_Case cases[] = {
        {"M10.5,20", true, 3, 1, {10.5f, 20}},
        {"  M 5 , -6  ", true, 3, 1, {5, -6}},
        {"BZ1,1,2,3,4,5,6,7,8", true, 4, 7, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"D1,2,,3", true, 2, 3, {1, 2, 3}},  // an empty field is skipped
        {"B1,2", true, 1, 1, {1, 2}},
        {"[Document]", true, 0, 0, {}},      // report text: no numbers read
        {"   Area :: (0.000,0.000~205.000,292.000)mm", true, 0, 2, {}},
        {"X", false, 0, 0, {}},
        {"D1,abc", false, 2, 1, {1}, "abc"},
        {"D1,nan", false, 2, 1, {1}, "nan"},
        {"D1,inf", false, 2, 1, {1}, "inf"},
        {"D1,1e12", false, 2, 1, {1}, "1e12"},  // beyond any plotter
        {"D+1.5,-2e2", true, 2, 1, {1.5f, -200}},
    };
    for (const TTkn_Case& c : cases)
        Check(Parse_GPGL, c);
}

TEST(PlotReadParse, DMPL)
{
    // One comma makes room for one pair, so "D 10,20 30 40" keeps 10 and 20. An exponent is not
    // understood here: 1e5 reads as 15.
    const TTkn_Case cases[] = {
        {"D 100,200 300,400 ", true, 1, 2, {100, 200, 300, 400}},
        {"U,10,20", true, 2, 2, {10, 20}},          // compact form, not rewritten
        {"U 10,20,", true, 2, 1, {10, 20}},         // a trailing comma is dropped
        {"D 10,20 30 40", true, 1, 1, {10, 20}},  // room for 2 x Count
        {"D 1e5,2", true, 1, 1, {15, 2}},            // letters are skipped
        {"P6", true, 3, 0, {}},
        {"D 1,2;3", false, 0, 0, {}},                // ";" marks a control line
        {"ER", false, 0, 0, {}},
        {"D 1-2,3", false, 1, 1, {}, "1-2"},
        {"D 10", true, 1, 0, {}},                    // no comma, no room
    };
    for (const TTkn_Case& c : cases)
        Check(Parse_DMPL, c);
}

TEST(PlotReadParse, PLT)
{
    // Blanks between numbers count as separators like commas, so four numbers give Count 3.
    const TTkn_Case cases[] = {
        {"PU-1411 -2000;", true, 1, 1, {-1411, -2000}},
        {"PD1,2,3,4;", true, 2, 3, {1, 2, 3, 4}},
        {"PD 1x,2;", true, 2, 1, {1, 2}},
        {"PW0.350,1;", true, 0, 1, {}},
        {"PU;", false, 0, 0, {}},
        {"IN;", false, 0, 0, {}},
        {"P", false, 0, 0, {}},
        {"PD1,2,..;", false, 2, 2, {1, 2}, ".."},
    };
    for (const TTkn_Case& c : cases)
        Check(Parse_PLT, c);
}

TEST(PlotReadParse, TSF)
{
    // Count is the number of fields, the unreadable one included: the last row has six but keeps
    // the four values before "a".
    const TTkn_Case cases[] = {
        {"<DrawPolygon: 2;255;0;0;354;1417;708;1417>", true, 6, 8, {2, 255, 0, 0, 354, 1417, 708, 1417}},
        {" <DrawPolygon: 2; 0;128;0;1;2;3;4>", true, 6, 8, {2, 0, 128, 0, 1, 2, 3, 4}},
        {" <DrawBezier:     255;0;0;1;2;3;4;5;6;7;8>", true, 7, 11, {255, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"<BegGroup: Family_1001>", true, 5, 0, {}},
        {"<Resolution: 500>", true, 1, 1, {}},
        {"<BegGroup: DrawCommands>", false, 0, 0, {}},
        {"x", false, 0, 0, {}},
        {"<DrawPolygon: 2;255;0;0;a;1>", false, 6, 6, {2, 255, 0, 0}, "a"},
    };
    for (const TTkn_Case& c : cases)
        Check(Parse_TSF, c);
}
