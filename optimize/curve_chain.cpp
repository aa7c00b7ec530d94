// SPDX-License-Identifier: AGPL-3.0-or-later
#include "optimize/curve_chain.h"

#include "core/text_format.h"
#include "core/units.h"

#include <cmath>

TCurve_Tols Curve_Tols(float tol_mm)
{
    TCurve_Tols c;
    c.T = Mm_To_Pt(tol_mm);
    c.Box = 1.05f * c.T;
    c.Touch = 1.5f * c.T;
    c.Win = 3 * c.T;
    c.T2 = c.T * c.T;
    return c;
}

void TPath_List::List_Add(const TPath_Op* op)
{
    Items[size_t(Count)] = op;
    ++Count;
    if (Count >= Capacity) {
        Capacity += kStep;
        Items.resize(size_t(Capacity));
    }
}

bool TCurve::Find_Run(const TPath_Obj& q, int& pos, int& first, int& last) const
{
    first = 0;
    last = 0;
    bool in_run = false;
    int n = static_cast<int>(q.Ops.size());
    for (int k = pos < 0 ? 0 : pos; k < n; ++k) {
        if (q.Ops[size_t(k)].Kind == okCurve) {
            if (!in_run) {
                first = pos = k;
                in_run = true;
            } else {
                last = pos = k;
                if (k == n - 1) return true;
            }
        } else if (in_run) {
            return true;
        }
    }
    return false;
}

int TCurve::Count_Chains(int first, int last, float touch, const TPath_Obj& q, const TPath_Op& r) const
{
    int n = 0;
    for (int s = first; s <= last; ++s)
        if (Rect_Touch(q.Ops[size_t(s)].Box, r.Box, touch)) n += last - s + 1;
    return n;
}

void TCurve::Get_Chain(int first, int last, TPath_List& chain, float touch, const TPath_Obj& q,
                       const TPath_Op& r, int k) const
{
    chain.List_Clear();
    for (int s = first; s <= last; ++s) {
        if (!Rect_Touch(q.Ops[size_t(s)].Box, r.Box, touch)) continue;
        int runs = last - s + 1;
        if (k >= runs) {
            k -= runs;
            continue;
        }
        for (int e = s; e <= s + k; ++e) chain.List_Add(&q.Ops[size_t(e)]);
        return;
    }
}

namespace {

TfRect Chain_Box(const TPath_List& chain)
{
    TfRect u = chain.Items[0]->Box;
    for (int i = 1; i < chain.Count; ++i) u = Rect_Union(u, chain.Items[size_t(i)]->Box);
    return u;
}

// The chain's points in order, worked out once: every point of r walks them.
const TfPt_ArrayD& Chain_Pts(const TPath_List& chain)
{
    thread_local TfPt_ArrayD pts;
    pts.clear();
    for (int i = 0; i < chain.Count; ++i)
        for (const TfPt& q : chain.Items[size_t(i)]->Res_Pts())
            pts.push_back(q);
    return pts;
}

bool Matches(TfPt p, const TfPt_ArrayD& chain_pts, const TCurve_Tols& c, TStrings* texts)
{
    for (const TfPt& q : chain_pts) {
        float dx = p.X - q.X, dy = p.Y - q.Y;
        if (!(std::fabs(dx) <= c.Win && std::fabs(dy) <= c.Win)) continue;
        float d2 = dx * dx + dy * dy;
        if (texts) texts->push_back(Pt_To_Str(p) + " " + Pt_To_Str(q) + " " + Fmt("%g", d2));
        if (d2 < c.T2) return true;
    }
    return false;
}

}  // namespace

int TCurve::Test_Chain(const TPath_Op& r, const TPath_List& chain, TStrings* texts, float tol_mm) const
{
    const TOp_Pts r_pts = r.Res_Pts();
    if (r_pts.empty() || chain.Count == 0) return 0;
    TCurve_Tols c = Curve_Tols(tol_mm);
    // The chain's box does not change from point to point.
    if (!Rect_Inside(Chain_Box(chain), r.Box, c.Box)) return 0;
    const TfPt_ArrayD& chain_pts = Chain_Pts(chain);
    for (const TfPt& p : r_pts)
        if (!Matches(p, chain_pts, c, texts)) return 0;
    TfPt a = r_pts.front(), b = r_pts.back();
    Pts_Order(a, b);
    TfPt s = chain.Items[0]->Res_Pts().front();
    TfPt e = chain.Items[size_t(chain.Count - 1)]->Res_Pts().back();
    Pts_Order(s, e);
    return Pt_Dist(a, s) < c.T && Pt_Dist(b, e) < c.T ? 1 : 2;
}
