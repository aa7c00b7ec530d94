// SPDX-License-Identifier: AGPL-3.0-or-later
#include "support/route_pages.h"

#include "support/poly_objs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<TfPt> Ring(TfPt c, double r, int k, double turn)
{
    std::vector<TfPt> v;
    for (int i = 0; i < k; ++i) {
        double a = turn + 2 * kPi * i / k;
        v.push_back({static_cast<float>(c.X + r * std::cos(a)), static_cast<float>(c.Y + r * std::sin(a))});
    }
    return v;
}

double Spacing(int n) { return std::sqrt(double(kRoute_Page_W) * kRoute_Page_H / std::max(1, n)); }

}  // namespace

TRoute_Page Random_Closed_Page(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(0, kRoute_Page_W), y(0, kRoute_Page_H), u(0, 1);
    std::uniform_int_distribution<int> k(4, 8);
    const double s = Spacing(n);
    TRoute_Page page;
    for (int i = 0; i < n; ++i) {
        TfPt c{static_cast<float>(x(rng)), static_cast<float>(y(rng))};
        TBest_Item it;
        it.Closed = true;
        it.Verts = Ring(c, s * (0.1 + 0.25 * u(rng)), k(rng), 2 * kPi * u(rng));
        page.Items.push_back(std::move(it));
    }
    page.Before.assign(page.Items.size(), {});
    return page;
}

TRoute_Page Clustered_Page(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(0, kRoute_Page_W), y(0, kRoute_Page_H), u(0, 1);
    std::normal_distribution<double> g(0, 1);
    std::uniform_int_distribution<int> k(4, 8);
    const int clusters = std::max(1, n / 40);
    std::vector<TfPt> centres;
    for (int c = 0; c < clusters; ++c) centres.push_back({static_cast<float>(x(rng)), static_cast<float>(y(rng))});
    // The spread of a cluster: a tenth of the spacing its count would have
    // over the page, so clusters rarely touch.
    const double spread = 0.1 * Spacing(clusters), s = spread / 4;
    TRoute_Page page;
    for (int i = 0; i < n; ++i) {
        TfPt m = centres[size_t(i % clusters)];
        TfPt c{static_cast<float>(m.X + spread * g(rng)), static_cast<float>(m.Y + spread * g(rng))};
        TBest_Item it;
        it.Closed = true;
        it.Verts = Ring(c, s * (0.1 + 0.25 * u(rng)), k(rng), 2 * kPi * u(rng));
        page.Items.push_back(std::move(it));
    }
    page.Before.assign(page.Items.size(), {});
    return page;
}

TRoute_Page Random_Open_Page(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(0, kRoute_Page_W), y(0, kRoute_Page_H), u(0, 1);
    const double s = Spacing(n);
    TRoute_Page page;
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * u(rng), len = s * (0.2 + 0.8 * u(rng));
        TfPt p{static_cast<float>(x(rng)), static_cast<float>(y(rng))};
        TfPt q{static_cast<float>(p.X + len * std::cos(a)), static_cast<float>(p.Y + len * std::sin(a))};
        TBest_Item it;
        it.Verts = {p, q};
        page.Items.push_back(std::move(it));
    }
    page.Before.assign(page.Items.size(), {});
    return page;
}

TRoute_Page Nested_Page(int nests, int rings, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    int cols = std::max(1, static_cast<int>(std::sqrt(nests * double(kRoute_Page_W) / kRoute_Page_H)));
    int rows = (nests + cols - 1) / cols;
    double cw = kRoute_Page_W / cols, ch = kRoute_Page_H / rows, r = 0.4 * std::min(cw, ch);
    TRoute_Page page;
    // Nests in random order over the cells of a jittered grid.
    std::vector<int> cells(static_cast<size_t>(cols * rows));
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
    std::shuffle(cells.begin(), cells.end(), rng);
    for (int n = 0; n < nests; ++n) {
        int cell = cells[size_t(n)];
        TfPt c{static_cast<float>((cell % cols + 0.5 + 0.2 * (u(rng) - 0.5)) * cw),
               static_cast<float>((cell / cols + 0.5 + 0.2 * (u(rng) - 0.5)) * ch)};
        int first = static_cast<int>(page.Items.size());
        for (int k = 0; k < rings; ++k) {
            TBest_Item it;
            it.Closed = true;
            it.Verts = Ring(c, r * (rings - k) / rings, 12, 2 * kPi * u(rng));
            page.Items.push_back(std::move(it));
            std::vector<int> inside;
            for (int j = k + 1; j < rings; ++j) inside.push_back(first + j);
            page.Before.push_back(inside);
        }
    }
    return page;
}

TRoute_Page Unconstrained(TRoute_Page page)
{
    for (auto& b : page.Before) b.clear();
    return page;
}

TObj_List Page_Objs(const TRoute_Page& page)
{
    TObj_List list;
    for (const TBest_Item& it : page.Items) {
        std::vector<TfPt> pts = it.Verts;
        if (it.Closed) pts.push_back(pts.front());
        auto obj = Poly_Obj(pts);
        obj->Clip = 0;
        obj->Has_Stroke = true;
        list.push_back(std::move(obj));
    }
    return list;
}

double Restarts_Reference(const TRoute_Page& page, int runs, double kicks_per_item, double seconds_each)
{
    double best = INFINITY;
    for (int r = 0; r < runs; ++r) {
        TBest_Params p;
        p.Kicks_Per_Item = kicks_per_item;
        p.Time_Limit_S = seconds_each;
        p.Rounds_For_S = 0;
        p.Seed = 1000u + static_cast<unsigned>(r);
        best = std::min(best, Best_Tour(page.Items, page.Before, p).Travel);
    }
    return best;
}
