// Perforated cuts: whole periods on closed outlines, cuts at both ends of
// open paths, ties off sharp corners, and the short and degenerate cases.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/perforation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Length(const std::vector<TdPt>& p)
{
    double l = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        l += std::hypot(p[i].X - p[i - 1].X, p[i].Y - p[i - 1].Y);
    return l;
}

double Cut_Length(const std::vector<std::vector<TdPt>>& runs)
{
    double l = 0;
    for (const auto& r : runs)
        l += Length(r);
    return l;
}

std::vector<TdPt> Square(double side) { return {{0, 0}, {side, 0}, {side, side}, {0, side}}; }

std::vector<TdPt> Circle(double r, int n)
{
    std::vector<TdPt> p;
    for (int i = 0; i < n; ++i)
        p.push_back({r * std::cos(2 * M_PI * i / n), r * std::sin(2 * M_PI * i / n)});
    return p;
}

// Whether p lies on one of the runs (within eps of a run's segment).
bool Cut_At(const std::vector<std::vector<TdPt>>& runs, TdPt p, double eps = 1e-6)
{
    for (const auto& r : runs)
        for (std::size_t i = 1; i < r.size(); ++i) {
            const double dx = r[i].X - r[i - 1].X, dy = r[i].Y - r[i - 1].Y;
            const double l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(((p.X - r[i - 1].X) * dx + (p.Y - r[i - 1].Y) * dy) / l2, 0.0, 1.0) : 0;
            if (std::hypot(r[i - 1].X + t * dx - p.X, r[i - 1].Y + t * dy - p.Y) < eps)
                return true;
        }
    return false;
}

TEST(Perforate, PeriodsAndEnds)
{
    const struct {
        const char* name;
        std::vector<TdPt> path;
        bool closed;
        TPerforation pattern;
        int runs;
        double cut_length;
    } cases[] = {
        // 160 long, period 6: 27 periods, each shrunk to 160 / 27.
        {"closed square", Square(40), true, {5, 1, 35}, 27, 160 - 27 * (160.0 / 162)},
        // 20 long: cut, tie, cut, tie, cut, tie, cut (4 cuts, 3 ties), scaled 20 / 23.
        {"open line", {{0, 0}, {20, 0}}, false, {5, 1, 35}, 4, 20 * 20.0 / 23},
        {"open path shorter than a cut", {{0, 0}, {3, 0}}, false, {5, 1, 35}, 1, 3},
        // 3 long and closed: one period shrunk to fit.
        {"closed outline shorter than a period", Square(0.75), true, {5, 1, 35}, 1, 2.5},
        {"no tie: cut whole", Square(10), true, {5, 0, 35}, 1, 40},
        {"a point", {{1, 1}, {1, 1}}, false, {5, 1, 35}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = Perforate(c.path, c.closed, c.pattern);
        EXPECT_EQ(static_cast<int>(runs.size()), c.runs);
        EXPECT_NEAR(Cut_Length(runs), c.cut_length, 1e-6);
    }
}

TEST(Perforate, OpenPathsBeginAndEndWithACut)
{
    const std::vector<TdPt> path = {{0, 0}, {10, 0}, {10, 7}, {25, 7}};
    const auto runs = Perforate(path, false, {4, 1.5, 35});
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs.front().front(), (TdPt{0, 0}));
    EXPECT_EQ(runs.back().back(), (TdPt{25, 7}));
    // Ties are carried over the corner: the pattern runs on the length.
    EXPECT_NEAR(Cut_Length(runs) + (runs.size() - 1) * 1.5 * (32.0 / (runs.size() * 4 + (runs.size() - 1) * 1.5)), 32,
                1e-6);
}

TEST(Perforate, NoTieOnASharpCorner)
{
    // A thin triangle: a corner of about 11 degrees where it starts (where
    // a closed outline's last tie ends) and two of 84 degrees. Whatever the
    // pattern, the sharp one is cut; with a warning angle of 90 all are.
    const std::vector<TdPt> tri = {{0, 0}, {50, 5}, {50, -5}};
    for (double sharp : {35.0, 90.0})
        for (double tie : {0.5, 1.0, 2.0, 7.0}) {
            SCOPED_TRACE(testing::Message() << sharp << " " << tie);
            const auto runs = Perforate(tri, true, {3, tie, sharp});
            EXPECT_TRUE(Cut_At(runs, tri[0]));
            if (sharp > 85) {
                EXPECT_TRUE(Cut_At(runs, tri[1]));
                EXPECT_TRUE(Cut_At(runs, tri[2]));
            }
        }
    // A circle has no sharp corner: its pattern is untouched.
    const auto circle = Perforate(Circle(10, 360), true, {5, 1, 35});
    const double length = Length(Circle(10, 360)) + std::hypot(10 - 10 * std::cos(2 * M_PI / 360), 10 * std::sin(2 * M_PI / 360));
    const int k = static_cast<int>(std::lround(length / 6));
    EXPECT_EQ(static_cast<int>(circle.size()), k);
    EXPECT_NEAR(Cut_Length(circle), length * 5 / 6, 1e-6);
}

}  // namespace
