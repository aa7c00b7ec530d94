// SPDX-License-Identifier: AGPL-3.0-or-later
// Removal of objects that repeat an earlier object of the list.
#include "optimize/same_obj.h"

#include "core/text_format.h"
#include "core/time_lap.h"
#include "optimize/passes.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <vector>

namespace {

constexpr double kSame_Tol = 0.01;  // points, strict
constexpr float kEnd_Tol_Mm = 0.2f;

bool Within(float a, float b) { return std::fabs(double(a) - b) < kSame_Tol; }

// Candidates are found by filing operation count, centre and length into
// cells twice the tolerance wide: two values closer than the tolerance land
// in the same or an adjacent cell.
constexpr double kCell = 2 * kSame_Tol;
constexpr double kKey_Limit = 1e15;  // keeps keys integral; far values share a cell

bool Hashable(const TPath_Obj& o)
{
    return std::isfinite(o.Center.X) && std::isfinite(o.Center.Y) && std::isfinite(o.Cut_Len);
}

std::int64_t Cell_Of(float v)
{
    double q = std::floor(double(v) / kCell);
    return static_cast<std::int64_t>(std::fmax(-kKey_Limit, std::fmin(kKey_Limit, q)));
}

struct TKey {
    std::int64_t Ops, X, Y, Len;
    auto operator<=>(const TKey&) const = default;
};

TKey Key_Of(const TPath_Obj& o)
{
    return {std::int64_t(o.Ops.size()), Cell_Of(o.Center.X), Cell_Of(o.Center.Y), Cell_Of(o.Cut_Len)};
}

// The keys of the hashable objects, sorted: the cells of one (count, x, y)
// lie side by side in order of length, so the three length cells next to a
// key are one range.
struct TCell_Entry {
    TKey Key;
    int Index;
};
using TCells = std::vector<TCell_Entry>;

TCells Make_Cells(const TObj_List& list)
{
    TCells cells;
    cells.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (Hashable(*list[i])) cells.push_back({Key_Of(*list[i]), static_cast<int>(i)});
    std::sort(cells.begin(), cells.end(), [](const TCell_Entry& a, const TCell_Entry& b) { return a.Key < b.Key; });
    return cells;
}

// Every object that may repeat p (p included), by original index.
void Candidates(const TCells& cells, const TObj_List& list, int p, std::vector<int>& out)
{
    out.clear();
    const TPath_Obj& o = *list[size_t(p)];
    if (!Hashable(o)) {
        out.push_back(p);  // no other value is within the tolerance of a NaN or infinity
        return;
    }
    TKey k = Key_Of(o);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const TKey lo{k.Ops, k.X + dx, k.Y + dy, k.Len - 1}, hi{k.Ops, k.X + dx, k.Y + dy, k.Len + 1};
            auto it = std::lower_bound(cells.begin(), cells.end(), lo,
                                       [](const TCell_Entry& e, const TKey& key) { return e.Key < key; });
            for (; it != cells.end() && it->Key <= hi; ++it) out.push_back(it->Index);
        }
}

std::string Same_Report(float ms, int n)
{
    std::string s = "  Optimize SameObj ( " + Ms_Text(ms) + " ms ) / ";
    return s + (n != 0 ? "Removed #" + Fmt("%d", n) + " Objs" : std::string("Not Found"));
}

}  // namespace

bool Same_Obj(const TPath_Obj& p, const TPath_Obj& q)
{
    if (&p == &q) return true;
    if (p.Ops.size() != q.Ops.size()) return false;
    if (!Within(p.Cut_Len, q.Cut_Len)) return false;
    if (!Within(p.Center.X, q.Center.X) || !Within(p.Center.Y, q.Center.Y)) return false;
    if (p.Ops.size() != 2) return true;
    return Pt_Near(Obj_Start_Pt(p), Obj_Start_Pt(q), kEnd_Tol_Mm) &&
           Pt_Near(Obj_End_Pt(p), Obj_End_Pt(q), kEnd_Tol_Mm);
}

// Deletions only ever take entries behind the current pivot, so the pivots
// are the surviving entries in their original order and the walk can run on
// original indices with a flag per deleted entry. The counter adds, per
// pivot, every other surviving entry that repeats it, also those before it.
void Optimize_SameObj(const TLog_Sink& log, TObj_List& list)
{
    if (list.empty()) return;
    TTime_Lap lap;
    lap.Lap_Start();
    const int n = static_cast<int>(list.size());
    TCells cells = Make_Cells(list);
    std::vector<char> gone(size_t(n), 0);
    int alive = n, removed = 0;
    std::vector<int> cand;
    for (int p = 0, pos = 0; p < n; ++p) {
        if (gone[size_t(p)]) continue;
        // The pivot at position pos is taken when it is the first one or
        // when an entry still follows it.
        if (pos > 0 && pos >= alive - 1) break;
        Candidates(cells, list, p, cand);
        int m = 0;
        for (int q : cand)
            if (!gone[size_t(q)] && Same_Obj(*list[size_t(p)], *list[size_t(q)])) {
                ++m;
                if (q > p) {
                    gone[size_t(q)] = 1;
                    --alive;
                }
            }
        removed += m - 1;
        ++pos;
    }
    if (alive < n) {
        size_t w = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (!gone[i]) list[w++] = std::move(list[i]);
        list.resize(w);  // destroys the deleted objects
    }
    log(Same_Report(lap.Lap_Ms(), removed));
}
