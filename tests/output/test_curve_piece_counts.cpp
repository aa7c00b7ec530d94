// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/curve_piece_counts.h"

#include "core/path_obj.h"
#include "optimize/curve_toolkit.h"
#include "output/writer_common.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Enough objects that the counts are shared out among threads, with moves,
// lines and one-point curves between the curves so that the order of the
// answers is checked too.
TObj_List Mixed_Objects(int count)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-300, 300);
    TObj_List objs;
    for (int k = 0; k < count; ++k) {
        auto obj = std::make_unique<TPath_Obj>();
        obj->Ops.emplace_back(okMove);
        obj->Ops.emplace_back(okLine);
        for (int c = 0; c < 1 + k % 3; ++c) {
            TPath_Op op(okCurve);
            for (auto& p : op.Pt)
                p = {coord(rng), coord(rng)};
            if (k % 17 == 0)
                op.Pt = {op.Pt[0], op.Pt[0], op.Pt[0], op.Pt[0]};
            obj->Ops.push_back(op);
        }
        objs.push_back(std::move(obj));
    }
    return objs;
}

// Calls fn(curve set up from the operation, its index among the curves)
// for every curve of objs in list order.
template <class Fn>
void For_Each_Curve(const TObj_List& objs, Fn fn)
{
    size_t k = 0;
    TxCurve curve;
    for (const auto& obj : objs)
        for (const TPath_Op& op : obj->Ops) {
            if (op.Kind != okCurve)
                continue;
            curve.Set_Curve(1, Op_Curve_Pts(op));
            fn(curve, k++);
        }
}

TEST(CurvePieceCounts, MatchTheCountOfEachCurveInOrder)
{
    const TObj_List objs = Mixed_Objects(700);
    for (double ratio : {1.0, 0.993642, 0.5}) {
        const std::vector<int> counts = Curve_Piece_Counts(objs, ratio);
        size_t curves = 0;
        For_Each_Curve(objs, [&](TxCurve& curve, size_t k) {
            ++curves;
            ASSERT_LT(k, counts.size());
            const int expected = curve.Degenerate() ? 0 : curve.Curve_Segments(ratio);
            ASSERT_EQ(counts[k], expected) << "curve " << k << " ratio " << ratio;
        });
        EXPECT_EQ(curves, counts.size());
    }
}

TEST(CurvePieceCounts, PointsAreThoseOfTheCurveAtItsCount)
{
    const TObj_List objs = Mixed_Objects(700);
    const TCurve_Pieces pieces = Curve_Piece_Points(objs, 1.0);
    EXPECT_EQ(pieces.Counts, Curve_Piece_Counts(objs, 1.0));
    ASSERT_EQ(pieces.Pts.size(), pieces.Counts.size());
    For_Each_Curve(objs, [&](TxCurve& curve, size_t k) {
        ASSERT_LT(k, pieces.Counts.size());
        const int n = pieces.Counts[k];
        const std::vector<TdPt>& pts = pieces.Pts[k];
        // A curve of one point gets no points: the writer draws its end.
        ASSERT_EQ(pts.size(), n == 0 ? 0u : size_t(n) + 1) << "curve " << k;
        for (int i = 0; i < static_cast<int>(pts.size()); ++i)
            ASSERT_EQ(pts[size_t(i)], curve.Curve_Point(1, static_cast<double>(i) / n)) << "curve " << k;
    });
}

TEST(CurvePieceCounts, A_Block_Of_Objects_Gets_Its_Slice_Of_The_Whole)
{
    const TObj_List objs = Mixed_Objects(400);
    const TCurve_Pieces whole = Curve_Piece_Points(objs, 0.993642);
    size_t before = 0;  // curves of the objects ahead of the block
    for (size_t i = 0; i < 150; ++i)
        for (const TPath_Op& op : objs[i]->Ops) before += op.Kind == okCurve;
    const TCurve_Pieces block = Curve_Piece_Points(objs, 150, 330, 0.993642);
    ASSERT_FALSE(block.Counts.empty());
    for (size_t k = 0; k < block.Counts.size(); ++k) {
        EXPECT_EQ(block.Counts[k], whole.Counts[before + k]) << k;
        EXPECT_EQ(block.Pts[k], whole.Pts[before + k]) << k;
    }
    EXPECT_TRUE(Curve_Piece_Points(objs, 400, 900, 1.0).Counts.empty());  // past the end: nothing
}

TEST(CurvePieceCounts, EmptyListGivesNoCounts)
{
    EXPECT_TRUE(Curve_Piece_Counts(TObj_List{}, 1.0).empty());
    EXPECT_TRUE(Curve_Piece_Points(TObj_List{}, 1.0).Pts.empty());
}

}  // namespace
