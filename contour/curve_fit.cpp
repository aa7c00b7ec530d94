// SPDX-License-Identifier: AGPL-3.0-or-later
#include "contour/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct TV {
    double X, Y;
};
TV operator+(TV a, TV b) { return {a.X + b.X, a.Y + b.Y}; }
TV operator-(TV a, TV b) { return {a.X - b.X, a.Y - b.Y}; }
TV operator*(TV a, double k) { return {a.X * k, a.Y * k}; }
double Dot(TV a, TV b) { return a.X * b.X + a.Y * b.Y; }
double Len(TV a) { return std::hypot(a.X, a.Y); }
TV Unit(TV a)
{
    const double l = Len(a);
    return l > 0 ? a * (1 / l) : TV{0, 0};
}

// A turn sharper than this is a corner, kept sharp.
constexpr double Corner_Turn_Deg = 35;
// An edge this long (points) is drawn straight: arcs made of chords are
// much finer than this at any sensible tolerance.
constexpr double Straight_Edge_Pt = 14;

struct TBezier {
    TV P0, P1, P2, P3;
    TV At(double t) const
    {
        const double u = 1 - t;
        return P0 * (u * u * u) + P1 * (3 * u * u * t) + P2 * (3 * u * t * t) + P3 * (t * t * t);
    }
    TV D1(double t) const
    {
        const double u = 1 - t;
        return (P1 - P0) * (3 * u * u) + (P2 - P1) * (6 * u * t) + (P3 - P2) * (3 * t * t);
    }
    TV D2(double t) const { return (P2 - P1 * 2 + P0) * (6 * (1 - t)) + (P3 - P2 * 2 + P1) * (6 * t); }
};

struct TFitter {
    const std::vector<TV>& P;
    double Tol;
    std::vector<TBezier> Out;

    std::vector<double> Chord_Params(int a, int b) const
    {
        std::vector<double> u(static_cast<std::size_t>(b - a + 1), 0);
        for (int i = a + 1; i <= b; ++i)
            u[i - a] = u[i - a - 1] + Len(P[i] - P[i - 1]);
        const double total = u.back();
        for (double& v : u)
            v = total > 0 ? v / total : 0;
        return u;
    }

    // Least squares for the two inner control points along the end tangents.
    TBezier Fit(int a, int b, const std::vector<double>& u, TV t1, TV t2) const
    {
        double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
        const TV first = P[a], last = P[b];
        for (int i = a; i <= b; ++i) {
            const double t = u[i - a], s = 1 - t;
            const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
            const TV A1 = t1 * b1, A2 = t2 * b2;
            c00 += Dot(A1, A1);
            c01 += Dot(A1, A2);
            c11 += Dot(A2, A2);
            const TV rest = P[i] - (first * (b0 + b1) + last * (b2 + b3));
            x0 += Dot(A1, rest);
            x1 += Dot(A2, rest);
        }
        const double det = c00 * c11 - c01 * c01;
        double a1 = 0, a2 = 0;
        if (std::fabs(det) > 1e-12) {
            a1 = (x0 * c11 - x1 * c01) / det;
            a2 = (c00 * x1 - c01 * x0) / det;
        }
        const double chord = Len(last - first);
        // A degenerate or backward solution: the usual third of the chord.
        if (!(a1 > 1e-6 * chord) || !(a2 > 1e-6 * chord) || a1 > 2 * chord || a2 > 2 * chord)
            a1 = a2 = chord / 3;
        return {first, first + t1 * a1, last + t2 * a2, last};
    }

    double Max_Error(const TBezier& bz, int a, int b, const std::vector<double>& u, int& worst) const
    {
        double err = 0;
        worst = (a + b) / 2;
        for (int i = a + 1; i < b; ++i) {
            const double d = Len(bz.At(u[i - a]) - P[i]);
            if (d > err) {
                err = d;
                worst = i;
            }
        }
        return err;
    }

    void Reparameterize(const TBezier& bz, int a, int b, std::vector<double>& u) const
    {
        for (int i = a + 1; i < b; ++i) {
            double& t = u[i - a];
            const TV d = bz.At(t) - P[i], d1 = bz.D1(t), d2 = bz.D2(t);
            const double den = Dot(d1, d1) + Dot(d, d2);
            if (std::fabs(den) > 1e-12)
                t = std::clamp(t - Dot(d, d1) / den, 0.0, 1.0);
        }
    }

    // The run from a to b, split where the fit is worst until every piece
    // fits; pieces are handled left to right from a stack of their own (a
    // long run may split thousands of times).
    void Fit_Run(int a, int b, TV t1, TV t2)
    {
        struct TPiece {
            int A, B;
            TV T1, T2;
        };
        std::vector<TPiece> todo{{a, b, t1, t2}};
        while (!todo.empty()) {
            const TPiece piece = todo.back();
            todo.pop_back();
            if (piece.B - piece.A == 1) {
                // A line: marked by handles on its ends.
                Out.push_back({P[piece.A], P[piece.A], P[piece.B], P[piece.B]});
                continue;
            }
            int worst = 0;
            if (const auto bz = Fit_Piece(piece.A, piece.B, piece.T1, piece.T2, worst)) {
                Out.push_back(*bz);
                continue;
            }
            const TV mid = Unit(P[worst - 1] - P[worst + 1]);
            todo.push_back({worst, piece.B, mid * -1, piece.T2});
            todo.push_back({piece.A, worst, piece.T1, mid});
        }
    }

    // The curve of a to b when one fits within the tolerance; else where
    // the fit was worst.
    std::optional<TBezier> Fit_Piece(int a, int b, TV t1, TV t2, int& worst) const
    {
        std::vector<double> u = Chord_Params(a, b);
        TBezier bz = Fit(a, b, u, t1, t2);
        double err = Max_Error(bz, a, b, u, worst);
        for (int k = 0; k < 4 && err > Tol && err < 4 * Tol; ++k) {
            Reparameterize(bz, a, b, u);
            bz = Fit(a, b, u, t1, t2);
            err = Max_Error(bz, a, b, u, worst);
        }
        if (err <= Tol)
            return bz;
        return std::nullopt;
    }
};

bool Is_Straight(const TBezier& bz, double tol)
{
    const TV chord = bz.P3 - bz.P0;
    const double l = Len(chord);
    if (l <= 0)
        return true;
    auto off = [&](TV p) { return std::fabs((p - bz.P0).X * chord.Y - (p - bz.P0).Y * chord.X) / l; };
    auto along = [&](TV p) { return Dot(p - bz.P0, chord) / (l * l); };
    return off(bz.P1) <= tol && off(bz.P2) <= tol && along(bz.P1) >= 0 && along(bz.P1) <= 1 && along(bz.P2) >= 0 &&
           along(bz.P2) <= 1;
}

std::vector<TV> Clean(const std::vector<TFit_Pt>& polygon)
{
    std::vector<TV> p;
    p.reserve(polygon.size());
    for (const TFit_Pt& q : polygon)
        if (p.empty() || p.back().X != q.X || p.back().Y != q.Y)
            p.push_back({q.X, q.Y});
    while (p.size() > 1 && p.back().X == p.front().X && p.back().Y == p.front().Y)
        p.pop_back();
    return p;
}

// Vertices a fitted curve must pass through and not smooth over: corners
// and the ends of long straight edges.
std::vector<char> Breaks(const std::vector<TV>& p)
{
    const std::size_t n = p.size();
    const double cos_corner = std::cos(Corner_Turn_Deg * M_PI / 180);
    std::vector<char> brk(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const TV in = Unit(p[i] - p[(i + n - 1) % n]), out = Unit(p[(i + 1) % n] - p[i]);
        if (Dot(in, out) < cos_corner)
            brk[i] = 1;
        if (Len(p[(i + 1) % n] - p[i]) > Straight_Edge_Pt)
            brk[i] = brk[(i + 1) % n] = 1;
    }
    return brk;
}

}  // namespace

int Fit_Closed_Outline(const std::vector<TFit_Pt>& polygon, double tolerance, double scale, TPage_Path_Sink& sink)
{
    std::vector<TV> p = Clean(polygon);
    const int n = static_cast<int>(p.size());
    if (n < 3)
        return 0;
    std::vector<char> brk = Breaks(p);
    // Start at a break so that every run ends at one; a smooth loop (a
    // circle) starts anywhere, with its tangent kept there.
    const int start = static_cast<int>(std::find(brk.begin(), brk.end(), 1) - brk.begin()) % n;
    const bool smooth_start = !brk[start];
    std::vector<TV> loop;
    std::vector<char> is_break;
    for (int k = 0; k <= n; ++k) {
        loop.push_back(p[(start + k) % n]);
        is_break.push_back(k == 0 || k == n || brk[(start + k) % n]);
    }
    TFitter fitter{loop, tolerance, {}};
    auto tangent_out = [&](int i) {
        if (i == 0 && smooth_start)
            return Unit(loop[1] - loop[n - 1]);
        return Unit(loop[i + 1] - loop[i]);
    };
    auto tangent_in = [&](int i) {
        if (i == n && smooth_start)
            return Unit(loop[n - 1] - loop[1]);
        return Unit(loop[i - 1] - loop[i]);
    };
    for (int a = 0; a < n;) {
        int b = a + 1;
        while (b < n && !is_break[b])
            ++b;
        fitter.Fit_Run(a, b, tangent_out(a), tangent_in(b));
        a = b;
    }
    sink.Move_To(static_cast<float>(loop[0].X * scale), static_cast<float>(loop[0].Y * scale));
    for (const TBezier& bz : fitter.Out) {
        if (Is_Straight(bz, tolerance * 0.25))
            sink.Line_To(static_cast<float>(bz.P3.X * scale), static_cast<float>(bz.P3.Y * scale));
        else
            sink.Curve_To(static_cast<float>(bz.P1.X * scale), static_cast<float>(bz.P1.Y * scale),
                          static_cast<float>(bz.P2.X * scale), static_cast<float>(bz.P2.Y * scale),
                          static_cast<float>(bz.P3.X * scale), static_cast<float>(bz.P3.Y * scale));
    }
    sink.Close_Path();
    return static_cast<int>(fitter.Out.size());
}
