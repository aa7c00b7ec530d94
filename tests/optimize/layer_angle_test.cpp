// SPDX-License-Identifier: AGPL-3.0-or-later
// Nesting levels, the cutting order of enclosures and joint angles.
#include "core/path_obj.h"
#include "optimize/id_list.h"
#include "optimize/layer_pass.h"
#include "optimize/passes.h"
#include "pass_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>

namespace {

std::vector<int> Nests(const TObj_List& list)
{
    // Levels are read in list order, so the expected vectors below name objects by their index.
    std::vector<int> n;
    for (const auto& obj : list) n.push_back(obj->Nest);
    return n;
}

TEST(Build_Layer_Test, CountsEnclosingClosedObjects)
{
    // Square 0 lies in squares 1 and 2, which gives level 2, and square 2 lies in square 1, which
    // gives 1. The last two squares lie in the open triangle of side 200 but outside the square of
    // 100, so their level 1 comes from each other.
    TPass_Core core;
    TObj_List list = List_Of(Rect(20, 20, 30, 30), Rect(0, 0, 100, 100), Rect(10, 10, 90, 90),
                             Poly({{40, 40}, {50, 40}, {50, 50}}, false),  // open: neither counted nor counting
                             Poly({{0, 0}, {200, 0}, {200, 200}}, false), Rect(150, 150, 160, 160),
                             Rect(150, 150, 160, 160));  // equal boxes count each other
    Build_Layer(*core, list);
    EXPECT_EQ(Nests(list), (std::vector<int>{2, 0, 1, 0, 0, 1, 1}));
    EXPECT_TRUE(list[0]->Closed);
    EXPECT_FALSE(list[3]->Closed);
    ASSERT_EQ(core.Lines().size(), 1u);
    // rfind from position 0 can match at the very start and nowhere else, so this is a prefix
    // test. The rest of the line is left unchecked.
    EXPECT_EQ(core.Lines()[0].rfind("  Build Layer ( ", 0), 0u);
}

TEST(Build_Layer_Test, EmptyListStillReports)
{
    TPass_Core core;
    TObj_List list;
    // Build_Layer reports even with no objects, whereas Optimize_Layer below writes no line for an
    // empty list.
    Build_Layer(*core, list);
    EXPECT_EQ(core.Lines().size(), 1u);
}

TEST(Find_Inside_Test, ListsBoxesInsideInIndexOrder)
{
    TObj_List list = List_Of(Segment({5, 5}, {6, 6}), Rect(0, 0, 10, 10), Rect(0, 0, 10, 10),
                             Rect(5, 5, 15, 15), Segment({0, 0}, {10, 10}));
    TID_List ids;
    // A leftover entry: the count of 3 below shows that Find_Inside empties the list before it
    // fills it.
    ids.Ids_Add(99);
    Find_Inside(list, 1, ids);
    // Object 1 is the pivot and does not list itself. Object 2 and the diagonal segment 4 have the
    // same box as the pivot and count as inside, while square 3 reaches out to 15 and does not.
    ASSERT_EQ(ids.Ids_Count(), 3);
    EXPECT_EQ(ids.Ids_Get(0), 0);
    EXPECT_EQ(ids.Ids_Get(1), 2);
    EXPECT_EQ(ids.Ids_Get(2), 4);
    // Outside the range Ids_Get gives 0, which is also a valid object index, so a caller has to go
    // by Ids_Count.
    EXPECT_EQ(ids.Ids_Get(3), 0);
    EXPECT_EQ(ids.Ids_Get(-1), 0);
    // Index 5 is one past the last object: the ids of the earlier call are cleared, not kept.
    Find_Inside(list, 5, ids);
    EXPECT_EQ(ids.Ids_Count(), 0);
}

TEST(Move_Obj_Test, MovesOneEntryOrNothing)
{
    struct TCase {
        // To is the index the entry has after the move: 3 to 1 turns 0 1 2 3 into 0 3 1 2. An
        // index of -1 or 4 on either side leaves the order alone.
        int From, To;
        std::vector<int> Order;
    };
    for (const TCase& c : {TCase{0, 3, {1, 2, 3, 0}}, TCase{3, 1, {0, 3, 1, 2}}, TCase{2, 2, {0, 1, 2, 3}},
                           TCase{1, -1, {0, 1, 2, 3}}, TCase{4, 0, {0, 1, 2, 3}}, TCase{0, 4, {0, 1, 2, 3}},
                           TCase{-1, 0, {0, 1, 2, 3}}}) {
        TObj_List list = List_Of(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), Rect(0, 0, 1, 1));
        // The ids are taken before the move, since the four squares are alike and their order
        // could not be read from their shapes.
        auto ids = Ids_Of(list);
        Move_Obj(list, c.From, c.To);
        EXPECT_EQ(Order_Of(list, ids), c.Order) << c.From << " -> " << c.To;
    }
}

// Pages for the layer order: letters name the objects; C is a closed
// square, the small letters inside it are open marks, others lie outside.
struct TLayer_Case {
    const char* Name;
    const char* Before;
    const char* After;
};
// Parameters print by name (their padding bytes would be read otherwise).
void PrintTo(const TLayer_Case& c, std::ostream* os) { *os << c.Name; }


// A mark from V to Z gets its place from the letter, X starting at x 140, and stays within the
// square from 100 to 200. Other letters are placed by k, so a D at k = 4 spans x 80 to 85 at y 0.
std::unique_ptr<TPath_Obj> Shape_Of(char c, int k)
{
    if (c == 'C') return Rect(100, 100, 200, 200);
    if (c >= 'V' && c <= 'Z') return Segment({120 + 10.0f * float(c - 'V'), 150}, {125, 160});
    return Segment({float(k) * 20, 0}, {float(k) * 20 + 5, 0});  // A, B, D: apart from C
}

class Layer_Order_Test : public ::testing::TestWithParam<TLayer_Case> {};

TEST_P(Layer_Order_Test, ReordersAsTheWalkGoes)
{
    const TLayer_Case& c = GetParam();
    TPass_Core core;
    TObj_List list;
    // Letters are kept by object address, which stays valid while the pass moves the owning
    // pointers in the list.
    std::map<const TPath_Obj*, char> name;
    for (int k = 0; c.Before[k]; ++k) {
        list.push_back(Shape_Of(c.Before[k], k));
        name[list.back().get()] = c.Before[k];
    }
    Build_Layer(*core, list);
    // Drops the report of Build_Layer, so that the lines counted below are those of Optimize_Layer
    // alone.
    core.Clear();
    Optimize_Layer(*core, list);
    std::string after;
    for (const auto& obj : list) after += name[obj.get()];
    EXPECT_EQ(after, c.After);
    ASSERT_EQ(core.Lines().size(), list.empty() ? 0u : 1u);
    if (!list.empty()) {
        EXPECT_EQ(core.Lines()[0].rfind("  Optimize Layer ( ", 0), 0u);
    }
}

// With four marks inside, W alone comes before C; with five, C itself goes to the end of the list.
// An enclosure at index 0 stays where it is although X lies inside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layer_Order_Test,
    ::testing::Values(TLayer_Case{"Empty", "", ""}, TLayer_Case{"One", "C", "C"},
                      TLayer_Case{"EnclosureFirstIsNotMoved", "CABX", "CABX"},
                      TLayer_Case{"ContainedComesDirectlyBefore", "ABCXD", "ABXCD"},
                      TLayer_Case{"EnclosureLastNotExaminedAgain", "ABCX", "AXBC"},
                      TLayer_Case{"FromBehindTwice", "ACXD", "AXCD"}, TLayer_Case{"ToTheFront", "ACX", "XAC"},
                      TLayer_Case{"FourInside", "ACWXYZD", "AWCXYZD"},
                      TLayer_Case{"FiveInsideGoesLast", "ACVWXYZD", "AVWXYZDC"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Angle_Pass, RepeatsTheAnglesOfObjBuild)
{
    TPass_Core core;
    TObj_List list = List_Of(Rect(0, 0, 10, 20), Circle(50, 50, 20, 4), Poly({{0, 0}, {10, 0}, {10, 0}, {0, 1}}, false),
                             Obj_Of({Op_Move({0, 0}), Op_Line({0, 0}, {10, 0}), Op_Curve({10, 0}, {15, 5}, {5, 10}, {0, 3}),
                                     Op_Move({0, 3}), Op_Line({0, 3}, {0, 9})}));
    TObj_List built = Copy_List(list);
    // The angles from building are overwritten with -1, so a joint the pass skips cannot pass as
    // measured; built keeps the originals to compare with.
    for (auto& obj : list)
        for (TPath_Op& op : obj->Ops) op.Angle = -1, op.Angle_Len = -1;
    Optimize_Angle(*core, list);
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t k = 0; k < list[i]->Ops.size(); ++k) {
            const TPath_Op& want = built[i]->Ops[k];
            const TPath_Op& got = list[i]->Ops[k];
            // A joint needs a drawn operation on both sides. In the last object that is the line
            // before the curve: the curve is followed by a move, and the final line by nothing.
            bool joint = k + 1 < list[i]->Ops.size() && want.Kind >= okLine && list[i]->Ops[k + 1].Kind >= okLine;
            // Joints are measured again; the rest keeps what it had.
            EXPECT_EQ(got.Angle, joint ? want.Angle : -1) << i << " " << k;
            EXPECT_EQ(got.Angle_Len, joint ? want.Angle_Len : -1) << i << " " << k;
        }
    EXPECT_FLOAT_EQ(list[0]->Ops[1].Angle, 90);
    EXPECT_FLOAT_EQ(list[2]->Ops[1].Angle, 0);  // next to a zero-length line
    ASSERT_EQ(core.Lines().size(), 1u);
    const std::string& line = core.Lines()[0];
    EXPECT_EQ(line.rfind("  Optimize Angle (", 0), 0u);
    EXPECT_EQ(line.substr(line.size() - 6), " ms ) ");
}

}  // namespace
