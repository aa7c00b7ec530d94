// SPDX-License-Identifier: AGPL-3.0-or-later
#include "random_page.h"

#include "pass_fixture.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

// Generates a page of random path objects from a seed. Make asks Next for one object at a time,
// sometimes damages its measurements with Spoil, numbers it and appends it to List_. Several kinds
// are derived from an object that Some picks out of List_, which is how copies, overlaps and
// nesting arise. The draws share Rng_, so adding, removing or reordering one changes everything
// generated after it.
class TPage_Maker {
public:
    TPage_Maker(std::uint32_t seed, const TPage_Plan& plan) : Rng_(seed), Plan_(plan) {}

    TObj_List Make()
    {
        while (static_cast<int>(List_.size()) < Plan_.Count) {
            auto obj = Next();
            if (Plan_.Odd_Boxes && Int(0, 19) == 0) Spoil(*obj);
            obj->Pen = static_cast<int>(List_.size());
            List_.push_back(std::move(obj));
        }
        // The list owns its objects through unique pointers and cannot be copied, and a member is
        // not moved implicitly on return. List_ is given away here, so call Make once per maker.
        return std::move(List_);
    }

private:
    // Both bounds are inclusive, and lo must not exceed hi.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng_); }
    // Points on a half-point lattice, so that edges meet exactly.
    float Lat(float hi) { return 0.5f * float(Int(0, int(hi * 2))); }
    TfPt Pt() { return {Lat(Plan_.Size), Lat(Plan_.Size)}; }
    // List_ must not be empty, or the range would become 0 to -1. Next ensures this by forcing
    // kind 0 for the first object.
    const TPath_Obj& Some() { return *List_[size_t(Int(0, int(List_.size()) - 1))]; }

    std::unique_ptr<TPath_Obj> Next()
    {
        int kind = List_.empty() ? 0 : Int(0, 12);
        switch (kind) {
        case 0:
        case 1: return Random_Rect();
        case 2: return Copy_Shifted(Some(), Jitter());
        case 3: return Random_Segment();
        case 4: return Along(Some());
        case 5:
        case 6: return Random_Circle();
        case 7: return Random_Path();
        // Under Odd_Boxes the chosen box may already hold an infinity or NaN, which then enters
        // the points of the new rectangle.
        case 8: return Around(Some().Box, float(Int(0, 3)));
        case 9: return Reversed(Some());
        case 10: return Segment(Pt(), Pt());
        case 11: return Tiny();
        // Kind 12 yields an object without operations one time in ten, so the passes also meet
        // empty objects.
        default: return Int(0, 9) == 0 ? Obj_Of({}) : Random_Rect();
        }
    }

    std::unique_ptr<TPath_Obj> Random_Rect()
    {
        TfPt a = Pt();
        // Sides run from 0.5 to 40 points and are never zero. Only the corner is drawn within
        // Size, so the far edges can lie beyond it.
        float w = 0.5f * float(Int(1, 80)), h = 0.5f * float(Int(1, 80));
        return Rect(a.X, a.Y, a.X + w, a.Y + h);
    }

    // An enclosing rectangle (equal to the box when grow is 0).
    std::unique_ptr<TPath_Obj> Around(const TfRect& b, float grow)
    {
        return Rect(b.Left - grow, b.Top - grow, b.Right + grow, b.Bottom + grow);
    }

    float Jitter()
    {
        // Zero stands twice among six entries, so about a third of the copies are exact.
        static const float kSteps[] = {0, 0, 0.004f, 0.008f, 0.012f, 0.3f};
        return kSteps[Int(0, 5)];
    }

    std::unique_ptr<TPath_Obj> Copy_Shifted(const TPath_Obj& src, float d)
    {
        std::vector<TPath_Op> ops;
        for (const TPath_Op& op : src.Ops) {
            TPath_Op c(op.Kind);
            c.Pt = op.Pt;
            // Only operations are taken from src, and Obj_Of measures the shifted points afresh,
            // so fields changed by Spoil are not copied.
            for (TfPt& p : c.Pt) p.X += d;
            ops.push_back(c);
        }
        return Obj_Of(std::move(ops));
    }

    std::unique_ptr<TPath_Obj> Reversed(const TPath_Obj& src)
    {
        if (src.Ops.empty()) return Obj_Of({});
        std::vector<TPath_Op> ops{Op_Move(Obj_End_Pt(src))};
        // Runs from the last operation down to index 1, leaving out the opening move, which the
        // new move to the end point replaces. With three operations it visits 2, then 1. Curves
        // swap their control points along with their ends, otherwise the shape would change.
        for (size_t i = src.Ops.size(); i-- > 1;) {
            const auto& p = src.Ops[i].Pt;
            if (src.Ops[i].Kind == okCurve)
                ops.push_back(Op_Curve(p[3], p[2], p[1], p[0]));
            else if (src.Ops[i].Kind == okLine)
                ops.push_back(Op_Line(p[1], p[0]));
        }
        return Obj_Of(std::move(ops));
    }

    std::unique_ptr<TPath_Obj> Random_Segment()
    {
        TfPt a = Pt();
        float len = 0.5f * float(Int(1, 120));
        switch (Int(0, 3)) {
        case 0: return Segment(a, {a.X + len, a.Y});
        case 1: return Segment(a, {a.X, a.Y + len});
        case 2: return Segment(a, {a.X + len, a.Y + len / 2});
        default: return Segment({a.X + len, a.Y}, a);
        }
    }

    // A segment on a line of src: overlapping, inside, sharing an end.
    std::unique_ptr<TPath_Obj> Along(const TPath_Obj& src)
    {
        std::vector<const TPath_Op*> lines;
        for (const TPath_Op& op : src.Ops)
            if (op.Kind == okLine) lines.push_back(&op);
        if (lines.empty()) return Random_Segment();
        const TPath_Op& l = *lines[size_t(Int(0, int(lines.size()) - 1))];
        // Fractions of the line's length: values below 0 or above 1 reach past its ends, s greater
        // than e turns the direction round, and equal draws give a segment of no length.
        static const float kAt[] = {-0.5f, 0, 0.25f, 0.5f, 1, 1.5f};
        float s = kAt[Int(0, 5)], e = kAt[Int(0, 5)];
        TfSeg seg{l.Pt[0], l.Pt[1]};
        return Segment(Seg_Lerp(seg, s), Seg_Lerp(seg, e));
    }

    std::unique_ptr<TPath_Obj> Random_Circle()
    {
        static const float kRad[] = {5, 10, 20, 40};
        // Centres on a 10 point grid and just four radii make it likely that circles coincide,
        // including one in halves over one in quarters.
        TfPt c = {10 * float(Int(0, int(Plan_.Size / 10))), 10 * float(Int(0, int(Plan_.Size / 10)))};
        auto obj = Circle(c.X, c.Y, kRad[Int(0, 3)], Int(0, 1) ? 2 : 4);
        // The move is needed because the conditional would otherwise have to copy a unique
        // pointer.
        return Int(0, 3) == 0 ? Reversed(*obj) : std::move(obj);
    }

    // An open or closed path of lines and curves, with runs of curves.
    std::unique_ptr<TPath_Obj> Random_Path()
    {
        TfPt start = Pt(), cur = start;
        std::vector<TPath_Op> ops{Op_Move(cur)};
        int n = Int(1, 6);
        for (int i = 0; i < n; ++i) {
            // Each step is between -20 and 20 points per axis and may be zero, so operations whose
            // ends coincide can occur.
            TfPt next{cur.X + 0.5f * float(Int(-40, 40)), cur.Y + 0.5f * float(Int(-40, 40))};
            if (Int(0, 1))
                ops.push_back(Op_Line(cur, next));
            else
                ops.push_back(Op_Curve(cur, {cur.X, next.Y}, {next.X, cur.Y}, next));
            cur = next;
        }
        if (Int(0, 1)) ops.push_back(Op_Line(cur, start));
        return Obj_Of(std::move(ops));
    }

    std::unique_ptr<TPath_Obj> Tiny()
    {
        TfPt a = Pt();
        // Lengths go from 0 to 0.4 point in steps of 0.05.
        return Segment(a, {a.X + 0.05f * float(Int(0, 8)), a.Y});
    }

    void Spoil(TPath_Obj& obj)
    {
        // Only measured fields are altered and Ops stays intact, so this must come after the
        // object is built; another Obj_Build would measure it again.
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        switch (Int(0, 4)) {
        case 0: std::swap(obj.Box.Left, obj.Box.Right); break;
        case 1: obj.Box.Right = inf; break;
        case 2: obj.Box.Top = -inf; break;
        case 3: obj.Box.Bottom = nan; break;
        default: obj.Center.X = nan, obj.Cut_Len = inf; break;
        }
    }

    std::mt19937 Rng_;
    TPage_Plan Plan_;
    TObj_List List_;
};

}  // namespace

TObj_List Random_Page(std::uint32_t seed, const TPage_Plan& plan) { return TPage_Maker(seed, plan).Make(); }
