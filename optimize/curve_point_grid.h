// SPDX-License-Identifier: AGPL-3.0-or-later
// The flattened points of one object's curves filed in square cells, for
// the adjacent-curve pass: which curves of the object hold a point close to
// a given point.
//
// A point pair is close when it passes the pass's window and its squared
// distance is below T2; such a pair is less than about T apart. The cells
// are 2 T wide, so every close point lies in the cell of the asked point or
// in one of its eight neighbours, and a question costs what lies near the
// point instead of every point of the object. Cells are numbered with
// clamped integers, so points far out share the border cells and stay
// candidates. When the tolerances leave no usable cell size (zero, infinite
// or underflowing squares) every point sits in one cell and every question
// scans them all, which is exactly the plain test.
#pragma once

#include "core/path_obj.h"
#include "optimize/curve_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class TCurve_Point_Grid {
public:
    // op_pts: the flattened points of q's operations when the caller has
    // them at hand, else they are worked out here.
    TCurve_Point_Grid(const TPath_Obj& q, const TCurve_Tols& c, const std::vector<TfPt_ArrayD>* op_pts = nullptr);

    // The pass's point test: p and q pass the window and are closer than T.
    static bool Close(TfPt p, TfPt q, const TCurve_Tols& c)
    {
        float dx = p.X - q.X, dy = p.Y - q.Y;
        if (!(std::fabs(dx) <= c.Win && std::fabs(dy) <= c.Win)) return false;
        return dx * dx + dy * dy < c.T2;
    }

    // Calls found(s) for every curve s, first <= s <= last, that holds a
    // point close to p; a curve may be reported more than once.
    template <class F>
    void Close_Ops(TfPt p, int first, int last, F&& found) const
    {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return;  // such a point matches nothing
        const std::int64_t cx = Cell_Of(p.X), cy = Cell_Of(p.Y);
        for (std::int64_t row = cy - Reach_; row <= cy + Reach_; ++row) {
            auto it = Seek(Key(row, cx - Reach_));
            const std::uint64_t end = Key(row, cx + Reach_);
            for (; it != Entries_.end() && it->Key <= end; ++it)
                if (it->Op >= first && it->Op <= last && Close(p, it->Pt, C_)) found(it->Op);
        }
    }

private:
    struct TEntry {
        std::uint64_t Key;
        TfPt Pt;
        int Op;
    };

    static constexpr std::int64_t kMax_Cell = std::int64_t(1) << 30;

    std::int64_t Cell_Of(float v) const
    {
        if (Cell_ == 0) return 0;
        double k = std::floor(double(v) / Cell_);
        return static_cast<std::int64_t>(std::fmax(-double(kMax_Cell), std::fmin(double(kMax_Cell), k)));
    }
    static std::uint64_t Key(std::int64_t row, std::int64_t col)
    {
        auto bias = [](std::int64_t v) {
            return std::uint64_t(std::clamp(v, -kMax_Cell - 1, kMax_Cell + 1) + kMax_Cell + 1);
        };
        return bias(row) << 32 | bias(col);
    }
    std::vector<TEntry>::const_iterator Seek(std::uint64_t key) const;

    TCurve_Tols C_;
    double Cell_ = 0;      // 0: one cell for all
    std::int64_t Reach_ = 1;
    std::vector<TEntry> Entries_;  // by Key, then as filed
};
