// SPDX-License-Identifier: AGPL-3.0-or-later
// Held-Karp over (set of cut objects, last object, its choice), where a
// choice is a closed object's entry vertex (also its exit) or an open
// object's direction: each state keeps the least travel that cuts exactly
// that set and ends there. An object joins a set only when everything in
// its Before list is in the set already.
#include "support/route_exact.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

double Dist(TfPt a, TfPt b)
{
    double dx = double(a.X) - b.X, dy = double(a.Y) - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

bool Entry_Choice(const TBest_Item& it) { return it.Closed && !it.Fixed; }

int Choices(const TBest_Item& it)
{
    if (Entry_Choice(it)) return static_cast<int>(it.Verts.size());
    return it.Fixed ? 1 : 2;
}

TfPt Start(const TBest_Item& it, int c)
{
    if (Entry_Choice(it)) return it.Verts[size_t(c)];
    return c ? it.Verts.back() : it.Verts.front();
}

TfPt End(const TBest_Item& it, int c)
{
    if (Entry_Choice(it)) return it.Verts[size_t(c)];
    return c ? it.Verts.front() : it.Verts.back();
}

class TExact {
public:
    TExact(const std::vector<TBest_Item>& items, const std::vector<std::vector<int>>& before)
        : Items_(items), N_(static_cast<int>(items.size()))
    {
        for (const TBest_Item& it : items) {
            Off_.push_back(Width_);
            Width_ += static_cast<size_t>(Choices(it));
        }
        Choice_Item_.reserve(Width_);
        for (int i = 0; i < N_; ++i)
            for (int c = 0; c < Choices(items[size_t(i)]); ++c) Choice_Item_.push_back({i, c});
        Need_.assign(size_t(N_), 0);
        for (int i = 0; i < N_; ++i)
            for (int b : before[size_t(i)]) Need_[size_t(i)] |= 1u << b;
    }

    bool Fits() const
    {
        return N_ <= kExact_Max_Items && (size_t(1) << N_) * Width_ <= kExact_Max_States &&
               Width_ * Width_ <= kExact_Max_States;
    }

    std::optional<TBest_Result> Solve(TfPt origin)
    {
        if (N_ == 0) return TBest_Result{};
        Fill(origin);
        const unsigned all = (1u << N_) - 1;
        double best = kInf;
        int bj = -1, bc = 0;
        for (int j = 0; j < N_; ++j)
            for (int c = 0; c < Choices(Items_[size_t(j)]); ++c)
                if (At(all, j, c) < best) {
                    best = At(all, j, c);
                    bj = j;
                    bc = c;
                }
        if (bj < 0) return std::nullopt;
        return Walk_Back(all, bj, bc, best);
    }

private:
    static constexpr double kInf = std::numeric_limits<double>::infinity();

    double& At(unsigned set, int j, int c) { return Cost_[set * Width_ + Off_[size_t(j)] + size_t(c)]; }

    // The least travel into (set, j, c) from any state of set without j.
    double Arrive(unsigned set, int j, int c, int* from_i, int* from_c)
    {
        const unsigned prev = set & ~(1u << j);
        const double* row = &Hop_[(Off_[size_t(j)] + size_t(c)) * Width_];
        const double* cost = &Cost_[prev * Width_];
        double best = kInf;
        size_t from = 0;
        for (size_t k = 0; k < Width_; ++k) {
            // Unreachable states and objects outside prev hold infinity.
            double t = cost[k] + row[k];
            if (t < best) {
                best = t;
                from = k;
            }
        }
        *from_i = Choice_Item_[from].first;
        *from_c = Choice_Item_[from].second;
        return best;
    }

    void Fill(TfPt origin)
    {
        // Hop_[to * Width_ + from]: from a choice's exit to another's start.
        Hop_.resize(Width_ * Width_);
        for (size_t to = 0; to < Width_; ++to) {
            const auto [j, c] = Choice_Item_[to];
            for (size_t from = 0; from < Width_; ++from) {
                const auto [i, ci] = Choice_Item_[from];
                Hop_[to * Width_ + from] = Dist(End(Items_[size_t(i)], ci), Start(Items_[size_t(j)], c));
            }
        }
        Cost_.assign((size_t(1) << N_) * Width_, kInf);
        for (int j = 0; j < N_; ++j)
            if (!Need_[size_t(j)])
                for (int c = 0; c < Choices(Items_[size_t(j)]); ++c)
                    At(1u << j, j, c) = Dist(origin, Start(Items_[size_t(j)], c));
        int fi = 0, fc = 0;
        for (unsigned set = 1; set < (1u << N_); ++set) {
            if (!(set & (set - 1))) continue;
            for (int j = 0; j < N_; ++j) {
                if (!(set >> j & 1) || (Need_[size_t(j)] & ~set)) continue;
                for (int c = 0; c < Choices(Items_[size_t(j)]); ++c) At(set, j, c) = Arrive(set, j, c, &fi, &fc);
            }
        }
    }

    TBest_Result Walk_Back(unsigned set, int j, int c, double travel)
    {
        TBest_Result r;
        r.Travel = travel;
        r.Reversed.assign(size_t(N_), 0);
        r.Entry.assign(size_t(N_), 0);
        std::vector<int> back;
        for (;;) {
            back.push_back(j);
            if (Entry_Choice(Items_[size_t(j)]))
                r.Entry[size_t(j)] = c;
            else
                r.Reversed[size_t(j)] = static_cast<char>(c);
            if (!(set & (set - 1))) break;
            int pi = 0, pc = 0;
            Arrive(set, j, c, &pi, &pc);
            set &= ~(1u << j);
            j = pi;
            c = pc;
        }
        r.Order.assign(back.rbegin(), back.rend());
        return r;
    }

    const std::vector<TBest_Item>& Items_;
    const int N_;
    std::vector<size_t> Off_;
    size_t Width_ = 0;
    std::vector<std::pair<int, int>> Choice_Item_;
    std::vector<unsigned> Need_;
    std::vector<double> Hop_;
    std::vector<double> Cost_;
};

}  // namespace

std::optional<TBest_Result> Exact_Tour(const std::vector<TBest_Item>& items,
                                       const std::vector<std::vector<int>>& before, TfPt origin)
{
    if (items.size() > size_t(kExact_Max_Items)) return std::nullopt;
    TExact exact(items, before);
    if (!exact.Fits()) return std::nullopt;
    return exact.Solve(origin);
}
