// SPDX-License-Identifier: AGPL-3.0-or-later
#include "route/nearest_chain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>

namespace {

constexpr int kLeaf_Size = 8;

bool Is_Finite(TfPt p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// A k-d tree over the distinct points, each point standing for the group of
// items (list positions) that start there. Groups are numbered in tree
// order so that a leaf scans adjacent memory. Every node keeps the count and
// the box of its groups that still hold remaining items: exhausted regions
// are skipped, and late in the chain, when few points remain, the boxes
// shrink around them instead of pointing the search at emptied space.
class TChain_Index {
public:
    TChain_Index(const std::vector<TfPt>& pts, std::vector<int>& pos_of)
        : Pts_(pts), Pos_Of_(pos_of), Group_Of_(pts.size(), -1), Alive_(pts.size(), 1)
    {
        Make_Groups();
        if (!Group_Pt_.empty()) {
            std::vector<int> slots(Group_Pt_.size());
            for (int g = 0; g < static_cast<int>(slots.size()); ++g)
                slots[g] = g;
            Nodes_.reserve(2 * Group_Pt_.size() / kLeaf_Size + 2);
            Build(slots, 0, static_cast<int>(slots.size()), -1);
            Renumber(slots);
            for (TNode& nd : Nodes_)
                nd.Alive = nd.Hi - nd.Lo;
        }
    }

    // The item is placed for good and leaves the candidates.
    void Remove(int item)
    {
        Alive_[item] = 0;
        int g = Group_Of_[item];
        if (g >= 0 && --Group_Live_[g] == 0)
            Group_Gone(g);
    }

    // The item now stands at a new position.
    void Moved(int item)
    {
        int g = Group_Of_[item];
        if (g < 0 || Group_Single_[g] >= 0)
            return;
        auto& heap = Group_Heap_[g];
        heap.push_back({Pos_Of_[item], item});
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
    }

    // Position of the remaining item nearest to p (Pt_Dist below bound, lowest
    // position among equal distances), or -1.
    int Nearest(TfPt p, float bound)
    {
        if (Nodes_.empty() || !Is_Finite(p))
            return -1;
        Best_D_ = bound;
        Best_Pos_ = -1;
        Stack_.clear();
        Stack_.push_back({0, Box_Dist(Nodes_[0], p)});
        while (!Stack_.empty()) {
            auto [node, lb] = Stack_.back();
            Stack_.pop_back();
            const TNode& nd = Nodes_[node];
            if (nd.Alive == 0 || lb > Limit())
                continue;
            if (nd.Left < 0) {
                Scan_Leaf(nd, p);
                continue;
            }
            double lb_l = Box_Dist(Nodes_[nd.Left], p);
            double lb_r = Box_Dist(Nodes_[nd.Right], p);
            // The nearer child goes on top so that it is searched first.
            if (lb_l <= lb_r) {
                Stack_.push_back({nd.Right, lb_r});
                Stack_.push_back({nd.Left, lb_l});
            } else {
                Stack_.push_back({nd.Left, lb_l});
                Stack_.push_back({nd.Right, lb_r});
            }
        }
        return Best_Pos_;
    }

private:
    struct TNode {
        float Min_X = 0, Min_Y = 0, Max_X = 0, Max_Y = 0;
        int Lo = 0, Hi = 0;
        int Left = -1, Right = -1, Parent = -1;
        int Alive = 0;
    };

    // Items with the same point are one group: any query finds them at the
    // same distance, and the lowest position among them wins. Most points
    // have no twin; their group is its single item, without a heap.
    void Make_Groups()
    {
        std::vector<int> items;
        items.reserve(Pts_.size());
        for (int i = 0; i < static_cast<int>(Pts_.size()); ++i)
            if (Is_Finite(Pts_[i]))
                items.push_back(i);
        auto by_xy = [&](int a, int b) {
            TfPt pa = Pts_[a], pb = Pts_[b];
            return pa.X < pb.X || (pa.X == pb.X && pa.Y < pb.Y);
        };
        std::sort(items.begin(), items.end(), by_xy);
        for (std::size_t k = 0; k < items.size(); ++k) {
            TfPt p = Pts_[items[k]];
            if (k == 0 || !(Group_Pt_.back() == p)) {
                Group_Pt_.push_back(p);
                Group_Live_.push_back(0);
            }
            Group_Of_[items[k]] = static_cast<int>(Group_Pt_.size()) - 1;
            ++Group_Live_.back();
        }
        Group_Single_.assign(Group_Pt_.size(), -1);
        Group_Heap_.resize(Group_Pt_.size());
        for (int item : items) {
            int g = Group_Of_[item];
            if (Group_Live_[g] == 1)
                Group_Single_[g] = item;
            else
                Group_Heap_[g].push_back({Pos_Of_[item], item});
        }
        for (auto& heap : Group_Heap_)
            std::make_heap(heap.begin(), heap.end(), std::greater<>());
    }

    int Build(std::vector<int>& slots, int lo, int hi, int parent)
    {
        int id = static_cast<int>(Nodes_.size());
        Nodes_.push_back({});
        TNode nd;
        nd.Lo = lo;
        nd.Hi = hi;
        nd.Parent = parent;
        Set_Box(nd, slots, lo, hi);
        if (hi - lo > kLeaf_Size) {
            bool by_x = double(nd.Max_X) - nd.Min_X >= double(nd.Max_Y) - nd.Min_Y;
            int mid = lo + (hi - lo) / 2;
            std::nth_element(slots.begin() + lo, slots.begin() + mid, slots.begin() + hi, [&](int a, int b) {
                return by_x ? Group_Pt_[a].X < Group_Pt_[b].X : Group_Pt_[a].Y < Group_Pt_[b].Y;
            });
            nd.Left = Build(slots, lo, mid, id);
            nd.Right = Build(slots, mid, hi, id);
        }
        Nodes_[id] = nd;
        return id;
    }

    void Set_Box(TNode& nd, const std::vector<int>& slots, int lo, int hi) const
    {
        TfPt first = Group_Pt_[slots[lo]];
        nd.Min_X = nd.Max_X = first.X;
        nd.Min_Y = nd.Max_Y = first.Y;
        for (int s = lo + 1; s < hi; ++s) {
            TfPt q = Group_Pt_[slots[s]];
            nd.Min_X = std::min(nd.Min_X, q.X);
            nd.Max_X = std::max(nd.Max_X, q.X);
            nd.Min_Y = std::min(nd.Min_Y, q.Y);
            nd.Max_Y = std::max(nd.Max_Y, q.Y);
        }
    }

    // Group g becomes the group at slot g: a node's groups are Lo .. Hi-1.
    void Renumber(const std::vector<int>& slots)
    {
        const std::size_t m = slots.size();
        std::vector<int> new_of(m);
        std::vector<TfPt> pt(m);
        std::vector<std::vector<std::pair<int, int>>> heap(m);
        std::vector<int> live(m), single(m);
        for (std::size_t s = 0; s < m; ++s) {
            int g = slots[s];
            new_of[g] = static_cast<int>(s);
            pt[s] = Group_Pt_[g];
            heap[s] = std::move(Group_Heap_[g]);
            live[s] = Group_Live_[g];
            single[s] = Group_Single_[g];
        }
        Group_Pt_ = std::move(pt);
        Group_Heap_ = std::move(heap);
        Group_Live_ = std::move(live);
        Group_Single_ = std::move(single);
        for (int& g : Group_Of_)
            if (g >= 0)
                g = new_of[g];
        Leaf_Of_.assign(m, -1);
        for (int id = 0; id < static_cast<int>(Nodes_.size()); ++id)
            if (Nodes_[id].Left < 0)
                for (int s = Nodes_[id].Lo; s < Nodes_[id].Hi; ++s)
                    Leaf_Of_[s] = id;
    }

    // The last item of group g left: the counts go down and the boxes on the
    // way up close in on what remains.
    void Group_Gone(int g)
    {
        for (int id = Leaf_Of_[g]; id >= 0; id = Nodes_[id].Parent) {
            TNode& nd = Nodes_[id];
            if (--nd.Alive == 0)
                continue;
            bool first = true;
            auto take = [&](float min_x, float min_y, float max_x, float max_y) {
                if (first) {
                    nd.Min_X = min_x, nd.Min_Y = min_y, nd.Max_X = max_x, nd.Max_Y = max_y;
                    first = false;
                } else {
                    nd.Min_X = std::min(nd.Min_X, min_x);
                    nd.Min_Y = std::min(nd.Min_Y, min_y);
                    nd.Max_X = std::max(nd.Max_X, max_x);
                    nd.Max_Y = std::max(nd.Max_Y, max_y);
                }
            };
            if (nd.Left < 0) {
                for (int s = nd.Lo; s < nd.Hi; ++s)
                    if (Group_Live_[s] > 0)
                        take(Group_Pt_[s].X, Group_Pt_[s].Y, Group_Pt_[s].X, Group_Pt_[s].Y);
            } else {
                for (int c : {nd.Left, nd.Right}) {
                    const TNode& ch = Nodes_[c];
                    if (ch.Alive > 0)
                        take(ch.Min_X, ch.Min_Y, ch.Max_X, ch.Max_Y);
                }
            }
        }
    }

    // Lowest current position among the remaining items of a group; entries
    // of items that moved or left are dropped on the way.
    int Group_Min_Pos(int g)
    {
        if (int item = Group_Single_[g]; item >= 0)
            return Alive_[item] ? Pos_Of_[item] : -1;
        auto& heap = Group_Heap_[g];
        while (!heap.empty()) {
            auto [pos, item] = heap.front();
            if (Alive_[item] && Pos_Of_[item] == pos)
                return pos;
            std::pop_heap(heap.begin(), heap.end(), std::greater<>());
            heap.pop_back();
        }
        return -1;
    }

    void Scan_Leaf(const TNode& nd, TfPt p)
    {
        for (int g = nd.Lo; g < nd.Hi; ++g) {
            if (Group_Live_[g] == 0)
                continue;
            float d = Pt_Dist(p, Group_Pt_[g]);
            bool nearer = d < Best_D_;
            bool tie = Best_Pos_ >= 0 && d == Best_D_;
            if (!nearer && !tie)
                continue;
            int pos = Group_Min_Pos(g);
            if (nearer || pos < Best_Pos_) {
                Best_D_ = d;
                Best_Pos_ = pos;
            }
        }
    }

    // A box is skipped only when every point in it is certainly farther than
    // the best distance even after Pt_Dist's rounding to float (relative
    // 2^-24, plus the smallest subnormal steps); the margin keeps points that
    // round to an equal distance in the search.
    double Limit() const { return double(Best_D_) * (1.0 + 1e-6) + 1e-37; }

    static double Box_Dist(const TNode& nd, TfPt p)
    {
        double dx = std::max({double(nd.Min_X) - p.X, double(p.X) - nd.Max_X, 0.0});
        double dy = std::max({double(nd.Min_Y) - p.Y, double(p.Y) - nd.Max_Y, 0.0});
        return std::sqrt(dx * dx + dy * dy);
    }

    const std::vector<TfPt>& Pts_;
    std::vector<int>& Pos_Of_;
    std::vector<int> Group_Of_;
    std::vector<char> Alive_;
    // Per group, in tree order after Renumber.
    std::vector<TfPt> Group_Pt_;
    std::vector<std::vector<std::pair<int, int>>> Group_Heap_;
    std::vector<int> Group_Live_;
    std::vector<int> Group_Single_;  // the item of a one-item group, else -1
    std::vector<int> Leaf_Of_;
    std::vector<TNode> Nodes_;
    std::vector<std::pair<int, double>> Stack_;
    float Best_D_ = 0;
    int Best_Pos_ = -1;
};

}  // namespace

std::vector<int> Nearest_Chain(const std::vector<TfPt>& pts, float bound)
{
    const int n = static_cast<int>(pts.size());
    std::vector<int> at(pts.size());
    for (int i = 0; i < n; ++i)
        at[i] = i;
    // Nothing can lie below a bound that is not a positive number, and the
    // last step never moves anything.
    if (n < 3 || !(bound > 0))
        return at;

    std::vector<int> pos_of = at;
    TChain_Index index(pts, pos_of);
    index.Remove(at[0]);
    for (int k = 1; k <= n - 2; ++k) {
        TfPt p = pts[at[k - 1]];
        int j = index.Nearest(p, bound);
        if (j > k) {
            int moved = at[k];
            std::swap(at[k], at[j]);
            pos_of[at[k]] = k;
            pos_of[moved] = j;
            index.Moved(moved);
        }
        index.Remove(at[k]);
    }
    return at;
}
