// SPDX-License-Identifier: AGPL-3.0-or-later
// The point table of the TSP router, the choice among its candidate tours
// and the report line. The heuristics are in tsp_heuristics.cpp.
#include "route/router_tsp.h"

#include "core/text_format.h"
#include "core/units.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

double Steady_Ms()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Key of a point for exact equality: -0 and +0 are the same place.
std::uint64_t Pt_Key(TfPt p)
{
    float x = p.X == 0 ? 0.0f : p.X;
    float y = p.Y == 0 ? 0.0f : p.Y;
    std::uint32_t bx, by;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    return (std::uint64_t{bx} << 32) | by;
}

bool Has_Nan(TfPt p) { return std::isnan(p.X) || std::isnan(p.Y); }

// Whole millimetres or milliseconds of the detail text, truncated toward zero.
std::string Trunc_Text(float v)
{
    double t = std::trunc(static_cast<double>(v));
    if (t == 0)
        t = 0;  // no "-0"
    return Fmt("%.0f", t);
}

}  // namespace

TRouter_TSP::TRouter_TSP()
    : Dist_(new float[static_cast<std::size_t>(kMax_Pts) * kMax_Pts]), Clock_(Steady_Ms)
{
}

void TRouter_TSP::Set_Clock(TMs_Clock clock) { Clock_ = clock ? std::move(clock) : TMs_Clock(Steady_Ms); }

void TRouter_TSP::Clear()
{
    Order_.clear();
    Pts_.clear();
    Pt_Keys_.clear();
}

bool TRouter_TSP::Pt_Exists(TfPt p) const
{
    // A NaN coordinate equals nothing, not even itself.
    return !Has_Nan(p) && Pt_Keys_.count(Pt_Key(p)) != 0;
}

TfPt TRouter_TSP::Unique_Pt(TfPt p) const
{
    TfPt q = p;
    while (Pt_Exists(q)) {
        float y = static_cast<float>(static_cast<long double>(q.Y) + 0.001L);
        // From about 32768 points on, 0.001 is below half a float step and
        // the sum rounds back to q.Y: take the next float up instead, so the
        // loop always ends.
        if (y == q.Y)
            y = std::nextafter(q.Y, INFINITY);
        q.Y = y;
        // Nothing lies beyond infinity; such a point stays a duplicate.
        if (!std::isfinite(q.Y))
            break;
    }
    return q;
}

bool TRouter_TSP::Add_Pt(TfPt p)
{
    if (static_cast<int>(Pts_.size()) >= kMax_Pts)
        return false;
    TObj_IDxy item;
    item.ID = static_cast<int>(Pts_.size());
    item.Pt = Unique_Pt(p);
    Pts_.push_back(item);
    if (!Has_Nan(item.Pt))
        Pt_Keys_.insert(Pt_Key(item.Pt));
    return true;
}

bool TRouter_TSP::Optimize(TRoute_Level level)
{
    const int n = static_cast<int>(Pts_.size());
    if (n == 0)
        return false;
    const double call_start = Clock_();
    Order_.assign(n, TObj_IDxy{});
    Build_Matrix();

    const bool low = level == rlLow || level == rlNormal || level == rlHigh;
    const bool normal = level == rlNormal || level == rlHigh;
    const bool high = level == rlHigh;
    int sel = 0;
    float best = 0;
    if (low) {
        double t = Clock_();
        Farthest_Insertion(Tours_[0]);
        Tours_[0].Tour_Ms = static_cast<float>(Clock_() - t);
        Tours_[0].Tour_Ok = true;
        best = Tours_[0].Tour_Len;
    }
    // Ties go to the later candidate.
    if (normal) {
        double t = Clock_();
        Two_Opt(Tours_[1]);
        Tours_[1].Tour_Ms = static_cast<float>(Clock_() - t);
        Tours_[1].Tour_Ok = true;
        if (best >= Tours_[1].Tour_Len) {
            sel = 1;
            best = Tours_[1].Tour_Len;
        }
    }
    if (high) {
        double t = Clock_();
        Tours_[2].Tour_Ok = Three_Opt(Tours_[2]);
        Tours_[2].Tour_Ms = static_cast<float>(Clock_() - t);
        if (Tours_[2].Tour_Ok && best >= Tours_[2].Tour_Len)
            sel = 2;
    }

    const std::vector<int>& nodes = Tours_[sel].Nodes;
    for (int k = 0; k < n; ++k)
        Order_[k] = Pts_[nodes[k]];
    const bool ok = Is_Complete();

    if (OnDebug) {
        float ms = static_cast<float>(Clock_() - call_start);
        OnDebug(mcMsg, "  Optimize Path (" + Fmt("%4.1f", ms) + " ms ) / " + (ok ? Detail_Text(sel) : "Fail"));
    }
    return ok;
}

std::string TRouter_TSP::Detail_Text(int sel) const
{
    auto part = [&](int k) {
        const TTour& t = Tours_[k];
        return "#" + std::to_string(k) + ":" + Trunc_Text(Pt_To_Mm(t.Tour_Len)) + "mm" + "(" +
               Trunc_Text(t.Tour_Ms) + "ms) ";
    };
    std::string s = "Selected #" + std::to_string(sel) + " / ";
    s += part(0) + "/ ";
    s += part(1) + "/ ";
    if (Tours_[2].Tour_Ok)
        s += part(2);
    else
        s += "#2: ? mm(" + Trunc_Text(Tours_[2].Tour_Ms) + "ms) ";
    return s;
}

void TRouter_TSP::Get_Route_IDs(std::vector<std::string>& list) const
{
    for (const TObj_IDxy& p : Order_)
        list.push_back(std::to_string(p.ID));
}

std::vector<int> TRouter_TSP::Route_IDs() const
{
    std::vector<int> ids;
    ids.reserve(Order_.size());
    for (const TObj_IDxy& p : Order_)
        ids.push_back(p.ID);
    return ids;
}

bool TRouter_TSP::Is_Complete() const
{
    const std::size_t n = Order_.size();
    std::vector<char> seen(n, 0);
    for (const TObj_IDxy& p : Order_)
        if (p.ID >= 0 && static_cast<std::size_t>(p.ID) < n)
            seen[static_cast<std::size_t>(p.ID)] = 1;
    for (char c : seen)
        if (!c)
            return false;
    return true;
}
