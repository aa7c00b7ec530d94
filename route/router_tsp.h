// The travelling-salesman router: orders up to 2000 points (the start points
// of one layer's objects) into a route that begins at the first point added.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/path_obj.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// One candidate tour; three live inside one Optimize call (#0, #1, #2).
struct TTour {
    std::vector<int> Nodes;  // point indices in visiting order, Nodes[0] = 0
    float Tour_Len = 0;      // points, as the heuristic measures it
    float Tour_Ms = 0;
    bool Tour_Ok = false;
};

class TRouter_TSP {
public:
    static constexpr int kMax_Pts = 2000;
    // Milliseconds on a monotonic clock. Tests replace it so that the 3-opt
    // budget and the reported times do not depend on the machine.
    using TMs_Clock = std::function<double()>;

    TRouter_TSP();
    TRouter_TSP(const TRouter_TSP&) = delete;
    TRouter_TSP& operator=(const TRouter_TSP&) = delete;

    std::function<void(TMsg_Code, const std::string&)> OnDebug;
    // 3-opt gives up once this many milliseconds have passed in it.
    double Three_Opt_Budget_Ms = 500;

    void Clear();
    // The point gets the next ID; false (nothing added) once the table is
    // full, since the distance matrix has no room for more.
    bool Add_Pt(TfPt p);
    // p, moved down in y until no point added so far has exactly its place.
    TfPt Unique_Pt(TfPt p) const;
    bool Pt_Exists(TfPt p) const;

    // Computes the route for the chosen level, sends one "  Optimize Path ("
    // line and returns Is_Complete; false at once, silently, without points.
    bool Optimize(TRoute_Level level);

    // Appends the decimal ID of every route entry in order.
    void Get_Route_IDs(std::vector<std::string>& list) const;
    std::vector<int> Route_IDs() const;
    bool Is_Complete() const;

    const std::vector<TObj_IDxy>& Pts() const { return Pts_; }
    const std::vector<TObj_IDxy>& Order() const { return Order_; }
    // The three candidates of the last Optimize.
    const std::array<TTour, 3>& Tours() const { return Tours_; }

    void Set_Clock(TMs_Clock clock);

private:
    float D(int j, int k) const { return Dist_[static_cast<std::size_t>(j) * kMax_Pts + k]; }

    void Build_Matrix();
    void Farthest_Insertion(TTour& tour);
    void Two_Opt(TTour& tour);
    bool Three_Opt(TTour& tour);
    float Swap_Gain(int x1, int x2, int y1, int y2, int z1, int z2, int& type) const;
    void Reverse_Path(int start, int finish);
    void Succ_From_Nodes(const TTour& tour);
    void Nodes_From_Succ(TTour& tour, int s) const;
    float Open_Len(const TTour& tour) const;
    std::string Detail_Text(int sel) const;

    std::vector<TObj_IDxy> Pts_;
    std::unordered_set<std::uint64_t> Pt_Keys_;
    std::vector<TObj_IDxy> Order_;
    // Distance matrix, kMax_Pts rows of kMax_Pts entries: one 16 MB block
    // made once per router.
    std::unique_ptr<float[]> Dist_;
    std::array<TTour, 3> Tours_;
    std::vector<int> Succ_;
    TMs_Clock Clock_;
};
