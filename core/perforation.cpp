// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/perforation.h"

#include <algorithm>
#include <cmath>

namespace {

struct TSpan {
    double A, B;
};

double Dist(TdPt a, TdPt b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

// Interior angle at b of the joint a-b-c, degrees (180: straight on).
double Interior_Deg(TdPt a, TdPt b, TdPt c)
{
    const double ux = a.X - b.X, uy = a.Y - b.Y, vx = c.X - b.X, vy = c.Y - b.Y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu <= 0 || lv <= 0)
        return 180;
    const double cosv = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    return std::acos(cosv) * 180 / M_PI;
}

struct TMeasured {
    std::vector<TdPt> P;     // closed paths end where they start
    std::vector<double> S;   // length from the start at each point
    std::vector<double> Sharp;  // lengths of the sharp corners
};

TMeasured Measure(const std::vector<TdPt>& path, bool closed, double sharp_deg)
{
    TMeasured m;
    for (const TdPt& p : path)
        if (m.P.empty() || Dist(m.P.back(), p) > 0)
            m.P.push_back(p);
    if (closed && m.P.size() > 1 && Dist(m.P.back(), m.P.front()) > 0)
        m.P.push_back(m.P.front());
    m.S.assign(m.P.size(), 0);
    for (std::size_t i = 1; i < m.P.size(); ++i)
        m.S[i] = m.S[i - 1] + Dist(m.P[i - 1], m.P[i]);
    const std::size_t n = m.P.size();
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (Interior_Deg(m.P[i - 1], m.P[i], m.P[i + 1]) <= sharp_deg)
            m.Sharp.push_back(m.S[i]);
    if (closed && n > 3 && Interior_Deg(m.P[n - 2], m.P[0], m.P[1]) <= sharp_deg) {
        m.Sharp.push_back(0);
        m.Sharp.push_back(m.S.back());
    }
    return m;
}

// The ties of the pattern fitted to length: a whole number of periods on
// a closed path, cut first and last on an open one.
std::vector<TSpan> Ties(double length, bool closed, double cut, double tie)
{
    const double period = cut + tie;
    std::vector<TSpan> ties;
    if (closed) {
        const int k = std::max(1, static_cast<int>(std::lround(length / period)));
        const double s = length / (k * period);
        for (int j = 0; j < k; ++j)
            ties.push_back({(j * period + cut) * s, (j + 1) * period * s});
    } else {
        if (length <= cut)
            return ties;
        const int n = std::max(1, static_cast<int>(std::lround((length + tie) / period)));
        const double s = length / (n * cut + (n - 1) * tie);
        for (int j = 0; j + 1 < n; ++j)
            ties.push_back({(j * period + cut) * s, (j + 1) * period * s});
    }
    return ties;
}

// Moves each tie off the sharp corners: past the corner when it fits
// before the next tie, else before it, else the tie goes.
std::vector<TSpan> Clear_Corners(std::vector<TSpan> ties, const std::vector<double>& sharp, double length,
                                 double margin)
{
    std::vector<TSpan> out;
    for (std::size_t i = 0; i < ties.size(); ++i) {
        TSpan t = ties[i];
        const double w = t.B - t.A;
        const double lo = out.empty() ? margin : out.back().B + margin;
        const double hi = (i + 1 < ties.size() ? ties[i + 1].A : length) - margin;
        auto on_corner = [&](const TSpan& s) {
            return std::any_of(sharp.begin(), sharp.end(),
                               [&](double c) { return c > s.A - margin && c < s.B + margin; });
        };
        bool placed = !on_corner(t);
        for (double c : sharp) {
            if (placed)
                break;
            if (!(c > t.A - margin && c < t.B + margin))
                continue;
            for (const TSpan cand : {TSpan{c + margin, c + margin + w}, TSpan{c - margin - w, c - margin}}) {
                if (cand.A >= lo && cand.B <= hi && !on_corner(cand)) {
                    t = cand;
                    placed = true;
                    break;
                }
            }
            if (!placed)
                break;
        }
        if (placed)
            out.push_back(t);
    }
    return out;
}

TdPt At(const TMeasured& m, double s, std::size_t& seg)
{
    while (seg + 2 < m.S.size() && m.S[seg + 1] < s)
        ++seg;
    const double len = m.S[seg + 1] - m.S[seg];
    const double t = len > 0 ? std::clamp((s - m.S[seg]) / len, 0.0, 1.0) : 0;
    return {m.P[seg].X + (m.P[seg + 1].X - m.P[seg].X) * t, m.P[seg].Y + (m.P[seg + 1].Y - m.P[seg].Y) * t};
}

// The polyline of the path between lengths a and b.
std::vector<TdPt> Piece(const TMeasured& m, double a, double b)
{
    std::size_t seg = 0;
    std::vector<TdPt> out{At(m, a, seg)};
    for (std::size_t i = seg + 1; i < m.P.size() && m.S[i] < b; ++i)
        if (m.S[i] > a)
            out.push_back(m.P[i]);
    out.push_back(At(m, b, seg));
    return out;
}

}  // namespace

std::vector<std::vector<TdPt>> Perforate(const std::vector<TdPt>& path, bool closed, const TPerforation& pattern)
{
    const TMeasured m = Measure(path, closed, pattern.Sharp_Deg);
    if (m.P.size() < 2)
        return {};
    const double length = m.S.back();
    if (!(pattern.Tie > 0) || !(pattern.Cut > 0))
        return {m.P};
    const double margin = std::min(pattern.Cut / 4, 0.5 * pattern.Tie + pattern.Cut / 8);
    const std::vector<TSpan> ties =
        Clear_Corners(Ties(length, closed, pattern.Cut, pattern.Tie), m.Sharp, length, margin);
    std::vector<std::vector<TdPt>> runs;
    double from = 0;
    for (const TSpan& t : ties) {
        if (t.A > from)
            runs.push_back(Piece(m, from, t.A));
        from = t.B;
    }
    if (from < length) {
        std::vector<TdPt> last = Piece(m, from, length);
        // On a closed path the last cut goes on into the first one without
        // lifting the knife.
        if (closed && !runs.empty() && !ties.empty() && ties.front().A > 0) {
            last.insert(last.end(), runs.front().begin() + 1, runs.front().end());
            runs.front() = std::move(last);
        } else {
            runs.push_back(std::move(last));
        }
    }
    return runs;
}
