// SPDX-License-Identifier: AGPL-3.0-or-later
#include "reference_passes.h"

#include "core/units.h"
#include "optimize/curve_chain.h"
#include "optimize/id_list.h"
#include "optimize/layer_pass.h"
#include "optimize/line_marks.h"
#include "optimize/near_pass.h"
#include "optimize/neighbors.h"
#include "optimize/same_obj.h"

#include <algorithm>
#include <cstdio>
#include <regex>

namespace {

// Runs the optimization passes by direct search, changing the list in place and returning the
// report text with this fixed time. The neighbour passes call Mark_Neighbors for a pivot and then
// read the Nearby flags, which hold for that pivot until the next call. Ref_Near and Ref_Curve
// also ask a TRef_Pair whether the pair was handled before. Ref_Layer relies on the Closed flags,
// so Ref_Build_Layer has to run first.
const std::string kMs = " 0.0";

int Count_Of(const TObj_List& list) { return static_cast<int>(list.size()); }

std::string Key(int a, int b)
{
    char buf[64];
    // Pads to at least four digits, so 1 and 23 give "00010023". Keys are unambiguous as long as
    // both indices stay below 10000.
    std::snprintf(buf, sizeof buf, "%.4d%.4d", a, b);
    return buf;
}

}  // namespace

bool TRef_Pair::Pair_New(int a, int b)
{
    std::string ab = Key(a, b);
    // Both orders are looked up, so once (1, 2) is registered, (2, 1) is refused as well.
    if (Keys_.count(ab) != 0 || Keys_.count(Key(b, a)) != 0) return false;
    Keys_.insert(ab);
    return true;
}

std::string Without_Time(const std::string& line)
{
    // The class includes blanks, so padding before the number goes too: "( 0.0 ms )" becomes "(#
    // ms )" whatever the width of the time.
    static const std::regex ms("[ 0-9.]+ ms");
    return std::regex_replace(line, ms, "# ms");
}

std::string Ref_SameObj(TObj_List& list)
{
    if (list.empty()) return "";
    int removed = 0, i = 0;
    do {
        // The raw pointer outlives the erasures below: they shift the list's owning pointers, not
        // the objects, and start after the pivot's own position.
        const TPath_Obj* p = list[size_t(i)].get();
        int own = -1, m = 0, last = -1;
        for (int j = 0; j < Count_Of(list); ++j) {
            if (list[size_t(j)].get() == p) own = j;
            if (Same_Obj(*p, *list[size_t(j)])) ++m, last = j;
        }
        // m includes the pivot when it matches itself, hence the minus one. A match standing
        // before the pivot is counted too, although only those after it are erased.
        removed += m - 1;
        // Erasing from the back keeps the positions still to be tested valid.
        if (m >= 2 && last > own)
            for (int k = last; k > own; --k)
                if (Same_Obj(*p, *list[size_t(k)])) list.erase(list.begin() + k);
        ++i;
    } while (i < Count_Of(list) - 1);
    std::string s = "  Optimize SameObj (" + kMs + " ms ) / ";
    return s + (removed ? "Removed #" + std::to_string(removed) + " Objs" : "Not Found");
}

std::string Ref_SmallObj(TObj_List& list, float small_mm)
{
    float t = Mm_To_Pt(small_mm);
    int n = 0;
    // Goes backwards so that erasing does not shift unvisited objects. The negated comparison
    // removes a length equal to t and also a NaN, which a plain "<= t" would keep.
    for (int i = Count_Of(list) - 1; i >= 0; --i)
        if (!(list[size_t(i)]->Cut_Len > t)) list.erase(list.begin() + i), ++n;
    std::string s = "  Optimize SmallObj (" + kMs + " ms ) / ";
    return s + (n ? "Total:#" + std::to_string(n) : "Not Found");
}

std::string Ref_Line(TObj_List& list, float line_mm)
{
    int n = 0;
    for (int i = 0; i < Count_Of(list); ++i) {
        // No pair registry is used here: if i and j are near each other from both sides, the pair
        // is marked twice and n counts both.
        if (Mark_Neighbors(list, i, line_mm) == 0) continue;
        for (int j = 0; j < Count_Of(list); ++j)
            if (list[size_t(j)]->Nearby) Mark_ObjPair(list, i, line_mm, j), ++n;
    }
    std::string s = "  Optimize Line (" + kMs + " ms ) / ";
    return s + (n ? "Total #" + std::to_string(n) : "Not Found");
}

std::string Ref_Near(TObj_List& list, float near_mm)
{
    // A list of exactly 1000 objects is still processed.
    bool skipped = Count_Of(list) > 1000;
    if (!skipped) {
        TRef_Pair pairs;
        for (int i = 0; i < Count_Of(list); ++i) {
            if (Mark_Neighbors(list, i, near_mm) == 0) continue;
            for (int j = 0; j < Count_Of(list); ++j) {
                // Nearby is tested first, so a pair is registered only when it is really handled.
                // Afterwards the operations of i are tested against j, and the reverse is not
                // done.
                if (!list[size_t(j)]->Nearby || !pairs.Pair_New(i, j)) continue;
                for (TPath_Op& op : list[size_t(i)]->Ops) Near_Op(op, *list[size_t(j)]);
            }
        }
    }
    return "  Optimize Near (" + kMs + " ms )" + (skipped ? " / Skipped - Too Complex" : "");
}

namespace {

void Ref_Curve_Op(TPath_Op& r, const TPath_Obj& q, float curve_mm, float t, TCurve& curve, TPath_List& chain)
{
    int pos = 0, first = 0, last = 0;
    for (;;) {
        if (!curve.Find_Run(q, pos, first, last)) return;
        int n = curve.Count_Chains(first, last, 1.5f * t, q, r);
        for (int k = 0; k < n; ++k) {
            curve.Get_Chain(first, last, chain, 1.5f * t, q, r, k);
            int m = curve.Test_Chain(r, chain, nullptr, curve_mm);
            // The first result of 1 or 2 is stored and ends the search; a mark that is already set
            // is never overwritten.
            if ((m == 1 || m == 2) && r.Curve_Mark == 0) {
                r.Curve_Mark = static_cast<std::uint8_t>(m);
                return;
            }
        }
        ++pos;
        // The search stops when pos reaches the last operation, so with five operations 4 is no
        // longer a starting point.
        if (!(pos < static_cast<int>(q.Ops.size()) - 1)) return;
    }
}

}  // namespace

std::string Ref_Curve(TObj_List& list, float curve_mm)
{
    // A zero tolerance switches the pass off. A list that is too long ends it without a report,
    // whereas Ref_Near reports the skip.
    if (curve_mm == 0 || Count_Of(list) > 1000) return "";
    float t = Mm_To_Pt(curve_mm);
    TRef_Pair pairs;
    TCurve curve;
    TPath_List chain;
    for (int i = 0; i < Count_Of(list); ++i) {
        TPath_Obj& p = *list[size_t(i)];
        bool has_curve = false;
        for (const TPath_Op& op : p.Ops) has_curve |= op.Kind == okCurve;
        if (!has_curve) continue;
        if (Mark_Neighbors(list, i, curve_mm) == 0) continue;
        for (int j = 0; j < Count_Of(list); ++j) {
            const TPath_Obj& q = *list[size_t(j)];
            if (!q.Nearby || !pairs.Pair_New(i, j)) continue;
            for (TPath_Op& r : p.Ops)
                if (r.Kind == okCurve && Rect_Inside(q.Box, r.Box, 1.05f * t))
                    Ref_Curve_Op(r, q, curve_mm, t, curve, chain);
        }
    }
    return "  Optimize Curve (" + kMs + " ms )";
}

std::string Ref_Build_Layer(TObj_List& list)
{
    // Closed must be set on the whole list before the pair loop, which reads it for objects on
    // both sides of the pivot.
    for (auto& obj : list) {
        obj->Closed = !Obj_Is_Open(*obj);
        obj->Nest = 0;
    }
    for (int i = 0; i < Count_Of(list); ++i) {
        const TPath_Obj& p = *list[size_t(i)];
        if (!p.Closed) continue;
        for (int j = 0; j < Count_Of(list); ++j) {
            TPath_Obj& q = *list[size_t(j)];
            if (j != i && q.Closed && Rect_Inside(p.Box, q.Box, 0)) ++q.Nest;
        }
    }
    return "  Build Layer (" + kMs + " ms )";
}

std::string Ref_Layer(TObj_List& list)
{
    if (list.empty()) return "";
    TID_List ids;
    int index = 0;
    do {
        if (list[size_t(index)]->Closed) {
            Find_Inside(list, index, ids);
            // Up to four objects found: the first is moved to just before the pivot. Five or more:
            // the pivot itself goes to the end. None: nothing moves.
            int k = ids.Ids_Count();
            if (k >= 1 && k <= 4)
                Move_Obj(list, ids.Ids_Get(0), index - 1);
            else if (k >= 5)
                Move_Obj(list, index, Count_Of(list) - 1);
        }
        // Advances after a move as well, so an object that slides into the pivot's old place is
        // not taken as pivot there.
        ++index;
    } while (index < Count_Of(list) - 1);
    return "  Optimize Layer (" + kMs + " ms )";
}
