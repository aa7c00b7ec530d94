// The flattened points of one operation, as a read-only list. A line's and a
// curve's points are computed when asked from the operation's end and control
// points and the segment count its flattening chose, so a large page does not
// keep some fifty points per operation; only points given one by one (the
// cutter's part of a curve) are held in memory.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

// Point k of n + 1 of the flattening of the line a-b (k = 0 is a, k = n is b).
TfPt Line_Flat_Pt(TfPt a, TfPt b, int k, int n);
// Point k of n + 1 of the flattening of the cubic Bezier p, rounded to float.
TfPt Curve_Flat_Pt(const std::array<TfPt, 4>& p, int k, int n);
// All n + 1 points of a line (p[0], p[1]) or curve at once, into out (first
// to last, or last to first when reversed): the same points, set up once.
void Flat_Pts(bool curve, const std::array<TfPt, 4>& p, int n, bool reversed, TfPt* out);

class TOp_Pts {
public:
    // A list that holds its points.
    static TOp_Pts List(const TfPt* pts, std::size_t count)
    {
        TOp_Pts r;
        r.List_ = pts;
        r.Count_ = count;
        return r;
    }
    // The n + 1 points of a line (Pt[0], Pt[1]) or curve (Pt[0..3]) as
    // flattened in the order of p; reversed gives them last to first.
    static TOp_Pts Flat(bool curve, const std::array<TfPt, 4>& p, int n, bool reversed)
    {
        TOp_Pts r;
        r.Mode_ = curve ? pmCurve : pmLine;
        r.P_ = p;
        r.N_ = n;
        r.Rev_ = reversed;
        r.Count_ = static_cast<std::size_t>(n) + 1;
        return r;
    }

    std::size_t size() const { return Count_; }
    bool empty() const { return Count_ == 0; }
    TfPt operator[](std::size_t i) const
    {
        if (Mode_ == pmList) return List_[i];
        const int k = Rev_ ? N_ - static_cast<int>(i) : static_cast<int>(i);
        return Mode_ == pmLine ? Line_Flat_Pt(P_[0], P_[1], k, N_) : Curve_Flat_Pt(P_, k, N_);
    }
    TfPt front() const { return (*this)[0]; }
    TfPt back() const { return (*this)[Count_ - 1]; }
    // The points as a vector, for readers that walk them many times.
    TfPt_ArrayD Vec() const;
    void Copy_To(TfPt_ArrayD& out) const;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TfPt;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TfPt;
        iterator(const TOp_Pts* s, std::size_t i) : S_(s), I_(i) {}
        TfPt operator*() const { return (*S_)[I_]; }
        iterator& operator++()
        {
            ++I_;
            return *this;
        }
        bool operator==(const iterator& o) const { return I_ == o.I_; }

    private:
        const TOp_Pts* S_;
        std::size_t I_;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, Count_}; }

private:
    enum TMode : std::uint8_t { pmList, pmLine, pmCurve };
    TMode Mode_ = pmList;
    bool Rev_ = false;
    int N_ = 0;
    std::size_t Count_ = 0;
    const TfPt* List_ = nullptr;
    std::array<TfPt, 4> P_{};
};

// Points set one by one on an operation; copied with it.
class TOp_Own_Pts {
public:
    struct TLists {
        TfPt_ArrayD Res, Div;
    };
    TOp_Own_Pts() = default;
    TOp_Own_Pts(const TOp_Own_Pts& o) : P_(o.P_ ? std::make_unique<TLists>(*o.P_) : nullptr) {}
    TOp_Own_Pts(TOp_Own_Pts&&) noexcept = default;
    TOp_Own_Pts& operator=(const TOp_Own_Pts& o)
    {
        if (this != &o) P_ = o.P_ ? std::make_unique<TLists>(*o.P_) : nullptr;
        return *this;
    }
    TOp_Own_Pts& operator=(TOp_Own_Pts&&) noexcept = default;

    TLists* Get() const { return P_.get(); }
    void Set(TfPt_ArrayD res, TfPt_ArrayD div) { P_ = std::make_unique<TLists>(TLists{std::move(res), std::move(div)}); }
    void Reset() { P_.reset(); }

private:
    std::unique_ptr<TLists> P_;
};
