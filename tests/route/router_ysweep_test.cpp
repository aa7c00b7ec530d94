// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/router_ysweep.h"

#include "route_objs.h"
#include "route_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::vector<const TPath_Obj*> Order_Of(const TRouter_Grid& r)
{
    return {r.Order.begin(), r.Order.end()};
}

// Start points of the objects in swept order.
std::vector<TfPt> Swept_Pts(const TRouter_Grid& r)
{
    std::vector<TfPt> pts;
    for (const TPath_Obj* o : r.Order)
        pts.push_back(Obj_Start_Pt(*o));
    return pts;
}

bool Is_Permutation_Of(const TRouter_Grid& r, const TObj_List& objs)
{
    auto a = Order_Of(r), b = Identities(objs);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

TEST(Router_Ysweep, Ymin_Sweeps_A_Three_By_Three_Pattern)
{
    // Rows 0, 20 and 39 of 40: the first two left to right, the last (odd)
    // right to left. The list order does not matter.
    TObj_List objs = Start_Objs({{100, 100}, {0, 50}, {50, 0}, {100, 0}, {50, 100},
                                 {0, 0}, {100, 50}, {0, 100}, {50, 50}});
    TRouter_Ymin r;
    ASSERT_TRUE(r.Build_Grid(objs, 40, 40));
    ASSERT_TRUE(r.Sweep());
    EXPECT_EQ(Swept_Pts(r), (std::vector<TfPt>{{0, 0}, {50, 0}, {100, 0}, {0, 50}, {50, 50}, {100, 50},
                                               {100, 100}, {50, 100}, {0, 100}}));
    EXPECT_EQ(r.Count, 9);
    EXPECT_FLOAT_EQ(r.Length, 50 + 50 + Pt_Dist({100, 0}, {0, 50}) + 50 + 50 + 50 + 50 + 50);
}

TEST(Router_Ysweep, A_Cell_Gives_Its_Objects_Nearest_The_Origin_First)
{
    // 2 x 2 grid over (0,0)-(100,100): the cell of column 1, row 1 holds
    // everything beyond 25 in x and y, and row 1 is swept right to left.
    // (60,40) and (40,60) lie equally far from the origin, as do the two
    // objects at (30,30): the later one in the list goes first.
    TObj_List objs = Start_Objs({{0, 0}, {90, 90}, {30, 30}, {60, 40}, {40, 60}, {30, 30}, {100, 100}, {0, 100}});
    auto id = Identities(objs);
    TRouter_YOpt r;
    ASSERT_TRUE(r.Build_Grid(objs, 2, 2));
    ASSERT_EQ(r.Cell(1, 1).size(), 6u);
    ASSERT_TRUE(r.Sweep());
    EXPECT_EQ(Order_Of(r), (std::vector<const TPath_Obj*>{id[0], id[5], id[2], id[4], id[3], id[1], id[6], id[7]}));
    EXPECT_EQ(r.Order_IDs, (std::vector<int>{0, 5, 2, 4, 3, 1, 6, 7}));
}

TEST(Router_Ysweep, Cell_First_And_Next_Tie_Rules)
{
    TGrid_Cell cell;
    EXPECT_EQ(TRouter_Grid::Cell_First(cell), -1);
    cell.push_back({{9, 9}, nullptr, false});
    EXPECT_EQ(TRouter_Grid::Cell_First(cell), 0);
    cell.push_back({{3, 4}, nullptr, false});
    cell.push_back({{4, 3}, nullptr, false});
    cell.push_back({{1, 1}, nullptr, false});
    cell.push_back({{1, 1}, nullptr, false});
    int i = TRouter_Grid::Cell_First(cell);
    std::vector<int> taken;
    for (std::size_t m = 0; m < cell.size(); ++m) {
        if (m > 0)
            i = TRouter_Grid::Cell_Next(cell, i);
        cell[i].Used = true;
        taken.push_back(i);
    }
    EXPECT_EQ(taken, (std::vector<int>{4, 3, 2, 1, 0}));
    // Nothing left: the previous element comes back.
    EXPECT_EQ(TRouter_Grid::Cell_Next(cell, 0), 0);
}

TEST(Router_Ysweep, Point_On_The_Right_Edge_Falls_Into_The_Last_Column)
{
    TObj_List objs = Start_Objs({{0, 0}, {10, 5}, {100, 0}});
    TRouter_YOpt r;
    ASSERT_TRUE(r.Build_Grid(objs, 2, 4));
    ASSERT_EQ(r.Cell(3, 0).size(), 1u);
    EXPECT_EQ(r.Cell(3, 0)[0].Obj, objs[2].get());
    // 10/100 of 4 columns rounds to 0; 5/5 of 2 rows is the last row.
    EXPECT_EQ(r.Cell(0, 1).size(), 1u);
}

TEST(Router_Ysweep, Cell_Rounding_Is_Half_To_Even)
{
    // 12.5/100 and 37.5/100 of 4 columns are 0.5 and 1.5: columns 0 and 2.
    TObj_List objs = Start_Objs({{0, 0}, {12.5f, 0}, {37.5f, 0}, {100, 0}});
    TRouter_YOpt r;
    ASSERT_TRUE(r.Build_Grid(objs, 2, 4));
    EXPECT_EQ(r.Cell(0, 0).size(), 2u);
    EXPECT_EQ(r.Cell(2, 0).size(), 1u);
    EXPECT_EQ(r.Cell(1, 0).size(), 0u);
}

TEST(Router_Ysweep, Grid_Is_At_Most_Forty_By_Forty)
{
    TObj_List objs = Start_Objs({{0, 0}, {10, 10}});
    TRouter_YOpt r;
    ASSERT_TRUE(r.Build_Grid(objs, 45, 60));
    EXPECT_EQ(r.Rows, 40);
    EXPECT_EQ(r.Cols, 40);
    EXPECT_EQ(r.Cell(39, 39).size(), 1u);
}

TEST(Router_Ysweep, Fewer_Than_Two_Objects_Are_Refused)
{
    TObj_List objs = Start_Objs({{5, 5}});
    TRouter_YOpt r;
    EXPECT_FALSE(r.Build_Grid(objs, 4, 4));
    EXPECT_EQ(r.Count, 0);
    EXPECT_FALSE(r.Sweep());
    EXPECT_EQ(r.Length, 0);
}

TEST(Router_Ysweep, Odd_Rows_Fail_In_Ymin_Only)
{
    TObj_List objs = Start_Objs({{0, 0}, {50, 25}, {20, 50}, {80, 75}, {100, 100}});
    TRouter_Ymin ymin;
    ASSERT_TRUE(ymin.Build_Grid(objs, 5, 3));
    EXPECT_FALSE(ymin.Sweep());
    EXPECT_EQ(ymin.Length, 0);

    TRouter_YOpt yopt;
    ASSERT_TRUE(yopt.Build_Grid(objs, 5, 3));
    EXPECT_TRUE(yopt.Sweep());
    EXPECT_TRUE(Is_Permutation_Of(yopt, objs));
    EXPECT_GT(yopt.Length, 0);
}

TEST(Router_Ysweep, Every_Object_Taken_Once_Whatever_Its_Coordinates)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct TCase {
        const char* Name;
        std::vector<TfPt> Pts;
    };
    for (const TCase& c : std::vector<TCase>{
             {"one x", {{5, 0}, {5, 30}, {5, 10}, {5, 30}}},
             {"one y", {{0, 7}, {30, 7}, {10, 7}}},
             {"one point", {{3, 3}, {3, 3}, {3, 3}}},
             // Squared distances of 2^31 and more, several in one cell.
             {"far", {{50000, 0}, {50000, 1}, {60000, 0}, {50000, 0}, {1, 1}, {0, 50000}}},
             {"nan", {{nan, 0}, {1, 1}, {2, nan}, {3, 3}, {nan, nan}}}}) {
        TObj_List objs = Start_Objs(c.Pts);
        for (int rows : {2, 5, 40}) {
            TRouter_YOpt r;
            ASSERT_TRUE(r.Build_Grid(objs, rows, 3)) << c.Name;
            ASSERT_TRUE(r.Sweep()) << c.Name;
            EXPECT_TRUE(Is_Permutation_Of(r, objs)) << c.Name << " rows " << rows;
        }
    }
}

TEST(Router_Ysweep, Far_Objects_Follow_The_Near_Ones_In_Their_Cell)
{
    TObj_List objs = Start_Objs({{50000, 0}, {46000, 0}, {60000, 0}, {50000, 0}});
    TRouter_YOpt r;
    ASSERT_TRUE(r.Build_Grid(objs, 2, 2));
    ASSERT_TRUE(r.Sweep());
    EXPECT_EQ(r.Order_IDs, (std::vector<int>{1, 3, 0, 2}));
}

// The sweep takes each cell's objects through a presorted order; it must
// give exactly what the first/next selection loops give.
TEST(Router_Ysweep, Sweeps_Match_Plain_Selection_Loops)
{
    std::mt19937 rng(21);
    struct TCase {
        int N;
        float Step;
        int Span;
    };
    for (TCase c : {TCase{2, 1, 1}, TCase{40, 1, 3}, TCase{300, 5, 20}, TCase{300, 0.5f, 200},
                    TCase{200, 4000, 30}}) {
        std::vector<TfPt> pts = Tie_Heavy_Points(rng, c.N, c.Step, c.Span);
        TObj_List objs = Start_Objs(pts);
        TRouter_Ymin ymin;
        TRouter_YOpt yopt;
        for (int rows : {1, 2, 3, 7, 20, 39, 40, 45}) {
            for (int cols : {1, 2, 5, 13, 20, 40}) {
                SCOPED_TRACE(testing::Message() << "n " << c.N << " rows " << rows << " cols " << cols);
                ymin.Build_Grid(objs, rows, cols);
                bool ok = ymin.Sweep();
                TRef_Sweep ref = Ref_Grid_Sweep(objs, rows, cols, true);
                ASSERT_EQ(ok, ref.Ok);
                if (ok) {
                    ASSERT_EQ(Order_Of(ymin), ref.Order);
                }
                EXPECT_EQ(ymin.Length, ref.Length);

                yopt.Build_Grid(objs, rows, cols);
                ASSERT_TRUE(yopt.Sweep());
                ref = Ref_Grid_Sweep(objs, rows, cols, false);
                ASSERT_EQ(Order_Of(yopt), ref.Order);
                EXPECT_EQ(yopt.Length, ref.Length);
            }
        }
    }
}

}  // namespace
