// SPDX-License-Identifier: AGPL-3.0-or-later
// The flattened points an operation gives when asked must be, bit for bit,
// the points a flattening used to store: forward, turned by Obj_Reverse (the
// stored list last to first, not a new flattening of the turned operation),
// after a turn of the object's start, in a copy, and when set one by one.
#include "core/path_obj.h"
#include "core/units.h"
#include "test_objs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The flattening as it was stored, written out plainly: about ten points per
// tolerance along the first half of a line or the first tenth of a curve,
// the points at even steps of the parameter.
int Ref_Seg_Count(long double h, long double tol)
{
    if (!(tol > 0) || !std::isfinite(h) || h < tol) return 10;
    long double n = std::trunc(1.0L / (0.1L * tol / h)) + 1;
    return n <= (1 << 20) ? static_cast<int>(n) : (1 << 20);
}

TdPt Ref_Bezier(const std::array<TfPt, 4>& p, double t)
{
    long double lt = t, u = 1.0L - lt;
    double w[4] = {static_cast<double>(u * u * u), static_cast<double>(3 * lt * u * u),
                   static_cast<double>(3 * lt * lt * u), static_cast<double>(lt * lt * lt)};
    TdPt r;
    r.X = w[0] * double(p[0].X) + w[1] * double(p[1].X) + w[2] * double(p[2].X) + w[3] * double(p[3].X);
    r.Y = w[0] * double(p[0].Y) + w[1] * double(p[1].Y) + w[2] * double(p[2].Y) + w[3] * double(p[3].Y);
    return r;
}

struct TRef_Pts {
    TfPt_ArrayD Res, Div;
};

TRef_Pts Ref_Flatten(const TPath_Op& op, float res)
{
    const long double tol = Mm_To_Pt(res);
    TRef_Pts r;
    if (op.Kind == okLine) {
        const TfSeg seg{op.Pt[0], op.Pt[1]};
        const int n = Ref_Seg_Count(Pt_Dist(op.Pt[0], Seg_Lerp(seg, 0.5f)), tol);
        for (int i = 0; i <= n; ++i) r.Res.push_back(Seg_Lerp(seg, float(i) / float(n)));
        for (int i = 0; i <= 10; ++i) r.Div.push_back(Seg_Lerp(seg, float(i) / 10.0f));
    } else {
        auto at = [&](double t) {
            TdPt d = Ref_Bezier(op.Pt, t);
            return TfPt{float(d.X), float(d.Y)};
        };
        TdPt p1 = Ref_Bezier(op.Pt, 0.1);
        const int n = Ref_Seg_Count(std::hypot(p1.X - op.Pt[0].X, p1.Y - op.Pt[0].Y), tol);
        for (int i = 0; i <= n; ++i) r.Res.push_back(at(double(i) / n));
        for (int i = 0; i <= 10; ++i) r.Div.push_back(at(double(i) / 10));
    }
    return r;
}

// Bit for bit: EXPECT_EQ on floats would let -0 pass for 0.
bool Same_Bits(const TfPt_ArrayD& a, const TfPt_ArrayD& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TfPt)) == 0);
}

TfPt_ArrayD Reversed(TfPt_ArrayD v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

struct TOp_Case {
    const char* Name;
    TPath_Op Op;
    float Res;
};

// Odd coordinates, so that the roundings of the interpolation show.
const TOp_Case kCases[] = {
    {"diagonal line", Line_Op({0.1f, 0.7f}, {123.456f, 78.9f}), 0.2f},
    {"short line", Line_Op({56.6929f, 375.5906f}, {61.2283f, 375.5906f}), 0.2f},
    {"long line, fine", Line_Op({-3.3f, 1000.01f}, {2000.7f, -0.03f}), 0.05f},
    {"zero-length line", Line_Op({5, 5}, {5, 5}), 0.2f},
    {"line at resolution 0", Line_Op({1.5f, 2.25f}, {9.125f, -7.75f}), 0},
    {"quarter circle", Curve_Op({61.2283f, 366.2362f}, {61.2283f, 364.9838f}, {60.2131f, 363.9685f},
                                {58.9606f, 363.9685f}),
     0.2f},
    {"s-curve, fine", Curve_Op({0.3f, 0.3f}, {100.1f, -50.7f}, {-20.9f, 250.3f}, {300.33f, 10.01f}), 0.05f},
    {"curve on a point", Curve_Op({7, 7}, {7, 7}, {7, 7}, {7, 7}), 0.2f},
};

class Op_Points : public ::testing::TestWithParam<TOp_Case> {};

TEST_P(Op_Points, Forward_Equal_The_Stored_Flattening)
{
    const TOp_Case& c = GetParam();
    TPath_Op op = c.Op;
    Op_Flatten(op, c.Res);
    const TRef_Pts ref = Ref_Flatten(c.Op, c.Res);
    EXPECT_TRUE(Same_Bits(op.Res_Pts().Vec(), ref.Res)) << c.Name;
    EXPECT_TRUE(Same_Bits(op.Div_Pts().Vec(), ref.Div)) << c.Name;
    // Walked one by one, the points are the same as copied out.
    const TOp_Pts pts = op.Res_Pts();
    size_t i = 0;
    for (TfPt p : pts) {
        ASSERT_LT(i, ref.Res.size());
        EXPECT_TRUE(Same_Bits({p}, {ref.Res[i]})) << c.Name << " " << i;
        ++i;
    }
    EXPECT_EQ(i, ref.Res.size());
    EXPECT_TRUE(Same_Bits({pts.front(), pts.back()}, {ref.Res.front(), ref.Res.back()})) << c.Name;
}

TEST_P(Op_Points, Reversed_Keep_The_Stored_Points_Last_To_First)
{
    const TOp_Case& c = GetParam();
    TPath_Obj obj;
    obj.Ops = {Move_Op({}, Op_Start_Pt(c.Op)), c.Op};
    Obj_Build(obj, c.Res);
    const TRef_Pts ref = Ref_Flatten(c.Op, c.Res);

    Obj_Reverse(obj);
    const TPath_Op& op = obj.Ops[1];
    EXPECT_TRUE(Same_Bits(op.Res_Pts().Vec(), Reversed(ref.Res))) << c.Name;
    EXPECT_TRUE(Same_Bits(op.Div_Pts().Vec(), Reversed(ref.Div))) << c.Name;
    // A copy of the turned operation gives the same points.
    const TPath_Op copy = op;
    EXPECT_TRUE(Same_Bits(copy.Res_Pts().Vec(), Reversed(ref.Res))) << c.Name;

    Obj_Reverse(obj);
    EXPECT_TRUE(Same_Bits(obj.Ops[1].Res_Pts().Vec(), ref.Res)) << c.Name;
    EXPECT_TRUE(Same_Bits(obj.Ops[1].Div_Pts().Vec(), ref.Div)) << c.Name;
}

TEST_P(Op_Points, Flattened_Again_After_A_Turn_From_The_Turned_Operation)
{
    const TOp_Case& c = GetParam();
    TPath_Obj obj;
    obj.Ops = {Move_Op({}, Op_Start_Pt(c.Op)), c.Op};
    Obj_Build(obj, c.Res);
    Obj_Reverse(obj);
    const TPath_Op turned = obj.Ops[1];
    Obj_Build(obj, c.Res);
    const TRef_Pts ref = Ref_Flatten(turned, c.Res);
    EXPECT_TRUE(Same_Bits(obj.Ops[1].Res_Pts().Vec(), ref.Res)) << c.Name;
    EXPECT_TRUE(Same_Bits(obj.Ops[1].Div_Pts().Vec(), ref.Div)) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Table, Op_Points, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string s = info.param.Name;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
});

// The reason a turned line keeps its points instead of being flattened
// again: at least one line of the table rounds differently the other way.
TEST(Op_Points_Reverse, A_Turned_Line_Flattened_Anew_Differs_From_Its_Points_Reversed)
{
    int differ = 0;
    for (const TOp_Case& c : kCases) {
        if (c.Op.Kind != okLine) continue;
        TPath_Op back = Line_Op(c.Op.Pt[1], c.Op.Pt[0]);
        if (!Same_Bits(Ref_Flatten(back, c.Res).Res, Reversed(Ref_Flatten(c.Op, c.Res).Res))) ++differ;
    }
    EXPECT_GT(differ, 0);
}

TEST(Op_Points_Rotate, Operations_Moved_To_Another_Start_Keep_Their_Points)
{
    TPath_Obj obj = Polyline({{0.1f, 0.2f}, {10.3f, 0.7f}, {10.9f, 20.1f}, {0.1f, 0.2f}});
    Obj_Build(obj, 0.2f);
    Obj_Reverse(obj);  // one turned, so a kept flag travels with the operation
    std::vector<TfPt_ArrayD> before;
    for (const TPath_Op& op : obj.Ops) before.push_back(op.Res_Pts().Vec());
    Obj_Rotate_Start(obj, 2);
    EXPECT_TRUE(Same_Bits(obj.Ops[1].Res_Pts().Vec(), before[2]));
    EXPECT_TRUE(Same_Bits(obj.Ops[2].Res_Pts().Vec(), before[3]));
    EXPECT_TRUE(Same_Bits(obj.Ops[3].Res_Pts().Vec(), before[1]));
}

TEST(Op_Points_Set, Points_Set_One_By_One_Are_Copied_Turned_And_Replaced_By_A_Flattening)
{
    TPath_Op op = Curve_Op({0, 0}, {10, 0}, {20, 10}, {20, 20});
    const TfPt_ArrayD res{{0, 0}, {5.5f, 0.25f}, {12, 3}, {20, 20}};
    const TfPt_ArrayD div{{0, 0}, {1, 2}, {20, 20}};
    Op_Set_Pts(op, res, div);
    EXPECT_EQ(op.Res_Pts().Vec(), res);
    EXPECT_EQ(op.Div_Pts().Vec(), div);

    TPath_Op copy = op;
    op = TPath_Op(okLine);  // the copy owns its points
    EXPECT_EQ(copy.Res_Pts().Vec(), res);

    TPath_Obj obj;
    obj.Ops = {Move_Op({}, {0, 0}), copy};
    Obj_Reverse(obj);
    EXPECT_EQ(obj.Ops[1].Res_Pts().Vec(), Reversed(res));
    EXPECT_EQ(obj.Ops[1].Div_Pts().Vec(), Reversed(div));

    Op_Flatten(obj.Ops[1], 0.2f);
    const TRef_Pts ref = Ref_Flatten(obj.Ops[1], 0.2f);
    EXPECT_TRUE(Same_Bits(obj.Ops[1].Res_Pts().Vec(), ref.Res));
    EXPECT_TRUE(Same_Bits(obj.Ops[1].Div_Pts().Vec(), ref.Div));
}

TEST(Op_Points_Unflattened, A_Move_Or_A_New_Operation_Gives_The_One_Origin_Point)
{
    TPath_Op move = Move_Op({1, 2}, {3, 4});
    Op_Flatten(move, 0.2f);  // a move stays as it is
    EXPECT_EQ(move.Res_Pts().Vec(), (TfPt_ArrayD{TfPt{}}));
    EXPECT_EQ(move.Div_Pts().Vec(), (TfPt_ArrayD{TfPt{}}));
    TPath_Op fresh = Line_Op({1, 2}, {3, 4});
    TPath_Obj obj;
    obj.Ops = {Move_Op({}, {1, 2}), fresh};
    Obj_Reverse(obj);  // turned before any flattening: still the one point
    EXPECT_EQ(obj.Ops[1].Res_Pts().Vec(), (TfPt_ArrayD{TfPt{}}));
    Op_Flatten(obj.Ops[1], 0.2f);
    EXPECT_TRUE(Same_Bits(obj.Ops[1].Res_Pts().Vec(), Ref_Flatten(obj.Ops[1], 0.2f).Res));
}

}  // namespace
