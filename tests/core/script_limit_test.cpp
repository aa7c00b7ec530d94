// The script reader's operation limit: a layer with more drawing
// operations than any real page is refused whole, with a message; one at
// the limit is read.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/script_reader.h"
#include "script_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script_lines;

namespace {

// n operations in all: moves before any path (counted, building nothing,
// so the test stays cheap) and then one stroked box of 5 operations.
TStrings Script_Of(std::size_t n)
{
    TStrings s(n - 5, Move(1, 1));
    Add_Stroked_Box(s, 10, 10, 20, 20);
    return s;
}

struct TLimit_Case {
    std::size_t ops;
    std::size_t objects;
    bool refused;
};

}  // namespace

TEST(Script_Limit, Refuses_More_Than_The_Limit_Whole)
{
    for (const TLimit_Case& c : {TLimit_Case{Script_Max_Ops, 1, false}, TLimit_Case{Script_Max_Ops + 1, 0, true}}) {
        TPDF_PathCore core;
        std::vector<std::string> messages;
        core.OnDebug = [&](TMsg_Code, const std::string& m) { messages.push_back(m); };
        TObj_List list;
        list.push_back(core.Obj_New());  // what the list held before stays
        Build_From_Script(core, list, Script_Of(c.ops));
        EXPECT_EQ(list.size(), 1 + c.objects) << c.ops;
        const bool said = !messages.empty() && messages.back() == "  Layer refused: more than 1000000 drawing operations";
        EXPECT_EQ(said, c.refused) << c.ops;
    }
}

// Style and paint lines are not operations: a page of many colour changes
// is not refused for them.
TEST(Script_Limit, Counts_Only_Drawing_Operations)
{
    TPDF_PathCore core;
    TStrings s = Script_Of(Script_Max_Ops);
    s.insert(s.end() - 1, 10, Stroke_Style("FF0000"));
    TObj_List list;
    Build_From_Script(core, list, s);
    EXPECT_EQ(list.size(), 1u);
}
