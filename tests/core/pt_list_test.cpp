// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/path_obj.h"

#include <gtest/gtest.h>

namespace {

TEST(TPt_List, Drops_Points_Within_Tolerance_Of_The_Last)
{
    TPt_List list;
    list.Pts_Add({0, 0}, 0.1f);
    list.Pts_Add({0.1f, -0.1f}, 0.1f);  // inclusive in both axes
    list.Pts_Add({0.05f, 0.2f}, 0.1f);  // far in Y only: kept
    list.Pts_Add({0, 0}, 0.1f);         // compared with the last point only
    ASSERT_EQ(list.Pts_Count(), 3);
    EXPECT_EQ(list.Pts_Get(0), (TfPt{0, 0}));
    EXPECT_EQ(list.Pts_Get(1), (TfPt{0.05f, 0.2f}));
    EXPECT_EQ(list.Pts_Get(2), (TfPt{0, 0}));
}

TEST(TPt_List, Get_Past_The_End_Is_Origin)
{
    TPt_List list;
    EXPECT_EQ(list.Pts_Get(0), TfPt{});
    list.Pts_Add({3, 4}, 0);
    EXPECT_EQ(list.Pts_Get(1), TfPt{});
    EXPECT_EQ(list.Pts_Get(-1), TfPt{});
    EXPECT_EQ(list.Pts_Get(0), (TfPt{3, 4}));
}

TEST(TPt_List, Zero_Tolerance_Drops_Only_Repeats)
{
    TPt_List list;
    list.Pts_Add({1, 1}, 0);
    list.Pts_Add({1, 1}, 0);
    list.Pts_Add({1, 1.0001f}, 0);
    EXPECT_EQ(list.Pts_Count(), 2);
    list.Pts_Clear();
    EXPECT_EQ(list.Pts_Count(), 0);
    list.Pts_Add({1, 1}, 5);
    EXPECT_EQ(list.Pts_Count(), 1);
}

}  // namespace
