// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/curve_toolkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A straight segment from (0, 0) to (len, 0) with its control points on the
// chord at the thirds: parameter and arc length agree.
TdPt4 Straight(double len)
{
    return {TdPt{0, 0}, TdPt{len / 3, 0}, TdPt{2 * len / 3, 0}, TdPt{len, 0}};
}

// A bent curve (a quarter-circle-like arc) scaled by k.
TdPt4 Bent(double k)
{
    return {TdPt{0, 0}, TdPt{0, 0.55 * k}, TdPt{0.45 * k, k}, TdPt{k, k}};
}

TEST(TxCurve, StraightCurveNeedsTwoPiecesPlusOnePerTwentyUnits)
{
    struct Case {
        double len;
        int pieces;
    };
    // Round(L) div 20 extra pieces, never more than 100 in all.
    for (Case c : {Case{10, 2}, Case{45.6, 4}, Case{90, 6}, Case{2000, 100}}) {
        TxCurve curve;
        curve.Set_Curve(1, Straight(c.len));
        EXPECT_NEAR(curve.Len_T, c.len, 1e-9 * c.len);
        EXPECT_EQ(curve.Curve_Segments(0.9), c.pieces) << "length " << c.len;
    }
}

TEST(TxCurve, RatioAboveOneGivesTheMost)
{
    TxCurve curve;
    curve.Set_Curve(1, Bent(50));
    EXPECT_EQ(curve.Curve_Segments(1.01), 100);
}

TEST(TxCurve, FirstPieceCountReachingTheRatioPlusLengthPieces)
{
    // Scale a bent curve to an arc length of 45.6 and ask for the share that
    // the polyline of 7 pieces reaches: 7 + Round(45.6) div 20 = 9.
    TxCurve probe;
    probe.Set_Curve(1, Bent(1));
    TxCurve curve;
    curve.Set_Curve(1, Bent(45.6 / probe.Len_S));
    ASSERT_NEAR(curve.Len_S, 45.6, 1e-9);
    const double ratio = curve.Curve_Poly_Len(1, 7) / curve.Len_S;
    for (int n = 2; n < 7; ++n)
        ASSERT_LT(curve.Curve_Poly_Len(1, n) / curve.Len_S, ratio) << n;
    EXPECT_EQ(curve.Curve_Segments(ratio), 9);
}

// The plain search (reference), one polyline per count.
int Plain_Segments(const TxCurve& c, double ratio)
{
    double L = c.Mode == 1 ? c.Len_S : c.Len_T;
    for (int n = 2; n <= 100; ++n)
        if (c.Curve_Poly_Len(c.Mode, n) / L >= ratio)
            return static_cast<int>(std::min<long long>(n + std::llround(std::nearbyint(L)) / 20, 100));
    return 100;
}

TEST(TxCurve, SegmentSearchMatchesThePlainSearchExactly)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-200, 200);
    for (int k = 0; k < 60; ++k) {
        TdPt4 P;
        for (auto& p : P)
            p = {coord(rng), coord(rng)};
        if (k % 10 == 0)
            P = Straight(coord(rng) + 250);  // polylines tie with the curve
        // Crowded control points: most fractions fall into the last
        // intervals of the arc table, many intervals get none.
        if (k % 10 == 5)
            P = {P[0], TdPt{P[0].X + 1, P[0].Y}, TdPt{P[0].X + 2, P[0].Y}, P[3]};
        // Doubling back: the curve stops at its turn.
        if (k % 10 == 7)
            P = {P[0], P[3], P[3], P[0]};
        TxCurve c;
        c.Set_Curve(k % 3 == 0 ? 0 : 1, P);
        const double L = c.Mode == 1 ? c.Len_S : c.Len_T;
        // Full fidelity, a common ratio, and ratios exactly at the share of
        // a count past the cheap ones, and a hair either side of it.
        std::vector<double> ratios{1.0, 0.993642, 0.5};
        for (int n : {17, 23, 64, 99}) {
            double r = c.Curve_Poly_Len(c.Mode, n) / L;
            ratios.insert(ratios.end(), {r, std::nextafter(r, 0.0), std::nextafter(r, 2.0)});
        }
        for (double r : ratios) {
            ASSERT_EQ(c.Curve_Segments(r), Plain_Segments(c, r)) << "curve " << k << " ratio " << r;
            // The points handed out with the count are Curve_Point's own.
            std::vector<TdPt> pts;
            const int n = c.Curve_Segments(r, pts);
            ASSERT_EQ(n, Plain_Segments(c, r));
            ASSERT_EQ(pts.size(), size_t(n) + 1);
            for (int i = 0; i <= n; ++i) {
                const TdPt p = c.Curve_Point(c.Mode, static_cast<double>(i) / n);
                ASSERT_TRUE(pts[size_t(i)].X == p.X && pts[size_t(i)].Y == p.Y) << "curve " << k << " point " << i;
            }
        }
    }
}

TEST(TxCurve, ArcToTOfSymmetricAndCrowdedCurves)
{
    TxCurve sym;
    sym.Set_Curve(0, {TdPt{0, 0}, TdPt{10, 20}, TdPt{30, 20}, TdPt{40, 0}});
    EXPECT_NEAR(sym.Arc_To_T(0.5), 0.5, 1e-9);

    // Control points near the start: the curve crawls at first, so half its
    // length lies beyond t = 0.5.
    TxCurve crowded;
    crowded.Set_Curve(0, {TdPt{0, 0}, TdPt{1, 0}, TdPt{2, 0}, TdPt{100, 0}});
    EXPECT_GT(crowded.Arc_To_T(0.5), 0.6);
}

TEST(TxCurve, ArcToTClampsOutsideTheCurve)
{
    TxCurve curve;
    curve.Set_Curve(0, Bent(10));
    EXPECT_EQ(curve.Arc_To_T(-0.2), 0);
    EXPECT_EQ(curve.Arc_To_T(0), 0);
    EXPECT_EQ(curve.Arc_To_T(std::nan("")), 0);
    EXPECT_EQ(curve.Arc_To_T(1), 1);
    EXPECT_EQ(curve.Arc_To_T(7), 1);
}

TEST(TxCurve, CurvePointWalksByArcLengthInModeOne)
{
    // A straight curve with uneven speed: by parameter the middle is at
    // x = 13.625, by arc length at about 50.
    TxCurve curve;
    curve.Set_Curve(1, {TdPt{0, 0}, TdPt{1, 0}, TdPt{2, 0}, TdPt{100, 0}});
    EXPECT_NEAR(curve.Curve_Point(0, 0.5).X, 13.625, 1e-12);
    EXPECT_NEAR(curve.Curve_Point(1, 0.5).X, 50, 0.5);
    EXPECT_NEAR(curve.Curve_Point(1, 0.25).X, 25, 0.5);
    EXPECT_EQ(curve.Curve_Point(1, 1).X, 100);
}

TEST(TxCurve, PolyLenBelowTwoPiecesIsTheCurveLength)
{
    TxCurve curve;
    curve.Set_Curve(1, Bent(10));
    EXPECT_EQ(curve.Curve_Poly_Len(1, 1), curve.Len_T);
    EXPECT_EQ(curve.Curve_Poly_Len(0, 0), curve.Len_T);
    EXPECT_LT(curve.Curve_Poly_Len(0, 2), curve.Len_T);
}

TEST(TxCurve, ZeroLengthCurveIsOnePointInTwoPieces)
{
    TxCurve curve;
    const TdPt p{5, -3};
    curve.Set_Curve(1, {p, p, p, p});
    EXPECT_TRUE(curve.Degenerate());
    EXPECT_EQ(curve.Len_T, 0);
    EXPECT_EQ(curve.Curve_Segments(0.99), 2);
    for (double s : {0.0, 0.3, 1.0}) {
        EXPECT_EQ(curve.Curve_Point(1, s), p);
        EXPECT_EQ(curve.Curve_Point(0, s), p);
    }
    EXPECT_TRUE(std::isfinite(curve.Arc_To_T(0.4)));
    EXPECT_EQ(curve.Curve_Poly_Len(1, 5), 0);

    // A curve set afterwards is a normal curve again.
    curve.Set_Curve(1, Bent(10));
    EXPECT_FALSE(curve.Degenerate());
    EXPECT_GT(curve.Len_S, 0);
}

TdPt_ArrayD Keep(const TdPt_ArrayD& pts, double tol)
{
    TdPt_ArrayD out;
    TxSimplify().Simplify(pts, out, tol);
    return out;
}

TEST(TxSimplify, FewPoints)
{
    TdPt_ArrayD out{TdPt{9, 9}};
    EXPECT_EQ(TxSimplify().Simplify({TdPt{1, 1}}, out, 1), 0);
    EXPECT_EQ(out, (TdPt_ArrayD{TdPt{9, 9}}));  // untouched
    EXPECT_EQ(TxSimplify().Simplify({}, out, 1), 0);

    TdPt_ArrayD two{TdPt{0, 0}, TdPt{0, 0}};
    EXPECT_EQ(Keep(two, 1), two);
}

TEST(TxSimplify, CollinearPointsKeepOnlyTheEnds)
{
    TdPt_ArrayD pts{TdPt{0, 0}, TdPt{1, 1}, TdPt{2, 2}, TdPt{5, 5}};
    EXPECT_EQ(Keep(pts, 0.5), (TdPt_ArrayD{TdPt{0, 0}, TdPt{5, 5}}));
}

TEST(TxSimplify, ZeroToleranceDropsOnlyPointsExactlyOnTheirChord)
{
    // (2, 0) and (4, 2) lie exactly on the chords of their spans.
    TdPt_ArrayD pts{TdPt{0, 0}, TdPt{2, 0}, TdPt{4, 0}, TdPt{4, 2}, TdPt{4, 4}};
    EXPECT_EQ(Keep(pts, 0), (TdPt_ArrayD{TdPt{0, 0}, TdPt{4, 0}, TdPt{4, 4}}));
    // Any distance at all keeps a point.
    pts[1].Y = 1e-9;
    EXPECT_EQ(Keep(pts, 0).size(), 4u);
}

TEST(TxSimplify, FirstOfEqualMaximaWins)
{
    // (1, 1) and (2, 1) stray equally from the chord; taking the first leaves
    // (2, 1) within 0.5 of the chord (1, 1)-(3, 0), taking the second would
    // keep (2, 1) and drop (1, 1).
    TdPt_ArrayD pts{TdPt{0, 0}, TdPt{1, 1}, TdPt{2, 1}, TdPt{3, 0}};
    EXPECT_EQ(Keep(pts, 0.5), (TdPt_ArrayD{TdPt{0, 0}, TdPt{1, 1}, TdPt{3, 0}}));
}

TEST(TxSimplify, DistanceIsToTheSegmentNotItsLine)
{
    // On the chord's line but behind its start or beyond its end: far from
    // the segment, so kept.
    EXPECT_EQ(Keep({TdPt{0, 0}, TdPt{-3, 0}, TdPt{1, 0}}, 1).size(), 3u);
    EXPECT_EQ(Keep({TdPt{0, 0}, TdPt{4, 0}, TdPt{1, 0}}, 1).size(), 3u);
    // A closed run: the chord has no length, distances are to its start.
    EXPECT_EQ(Keep({TdPt{0, 0}, TdPt{1, 1}, TdPt{0, 0}}, 1).size(), 3u);
    EXPECT_EQ(Keep({TdPt{0, 0}, TdPt{0.5, 0.5}, TdPt{0, 0}}, 1).size(), 2u);
}

}  // namespace
