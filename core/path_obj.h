// The path object model: one subpath of a page (TPath_Obj) made of drawing
// operations (TPath_Op), plus the small element types the passes share.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"
#include "core/op_points.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TPDF_PathCore;
struct TPath_Obj;

enum TOp_Kind : std::uint8_t { okNone = 0, okMove = 1, okLine = 2, okCurve = 3 };

// What the line pass found about a line (TPath_Op::Line_Mark), against a
// neighbour's line.
enum : std::uint8_t {
    lmNone = 0,         // not covered: cut
    lmSame = 1,         // the same segment as the neighbour's line
    lmOn_Other = 2,     // lies wholly on the neighbour's line
    lmUnder_Other = 3,  // the neighbour's line (the pivot's) lies wholly on it
    lmOverlap_End = 4,  // its greater end overlaps the neighbour's line
    lmOverlap_Start = 5 // the neighbour's line overlaps it from its lesser end
};
// Marks lmSame..lmUnder_Other: passed over whole with the tool up.
inline bool Wholly_Covered(std::uint8_t mark) { return mark >= lmSame && mark <= lmUnder_Other; }
// lmOverlap_End, lmOverlap_Start: only Mark_A..Mark_B is passed over.
inline bool Partly_Covered_Mark(std::uint8_t mark) { return mark == lmOverlap_End || mark == lmOverlap_Start; }

// TPath_Obj::Clip: a clipping path (not painted) or a painted one.
enum : std::uint8_t { cpPainted = 0, cpClipping = 1 };

// One drawing operation. A closed subpath ends with an okLine back to its
// start; there is no separate close kind.
struct TPath_Op {
    // The one-byte fields together, so that a page's many operations carry
    // no padding between them.
    TOp_Kind Kind = okNone;
    std::uint8_t Line_Mark = lmNone;
    std::uint8_t Curve_Mark = 0;
    float Len = 0;
    TfRect Box;
    TfPt Center;
    TfPt Mid;
    TfPt Mark_A, Mark_B;
    float Angle = 360.0f;
    float Angle_Len = 0;
    float Near_Dist = 2147483648.0f;
    // Move: [0] point before, [1] point moved to. Line: [0] start, [1] end.
    // Curve: [0] start, [1] [2] control points, [3] end.
    std::array<TfPt, 4> Pt{};
    // The segment count of the last flattening (0: never flattened) and
    // whether the operation was turned since: a turned operation gives the
    // points it was flattened into, last to first (flattening the turned
    // line again would round differently).
    int Flat_N = 0;
    bool Flat_Reversed = false;
    // Points set one by one (Op_Set_Pts) instead of by a flattening.
    TOp_Own_Pts Own_Pts;

    explicit TPath_Op(TOp_Kind k = okNone) : Kind(k) {}

    // The flattened points: Flat_N + 1 of them after Op_Flatten, the one
    // point (0, 0) before.
    TOp_Pts Res_Pts() const
    {
        if (const TOp_Own_Pts::TLists* own = Own_Pts.Get()) return TOp_Pts::List(own->Res.data(), own->Res.size());
        return Flat_N > 0 ? Flat_Pts(Flat_N) : Unflattened();
    }
    // The 11 points at tenths of the operation (t = 0, 0.1 .. 1), or the
    // one point (0, 0) before flattening.
    TOp_Pts Div_Pts() const
    {
        if (const TOp_Own_Pts::TLists* own = Own_Pts.Get()) return TOp_Pts::List(own->Div.data(), own->Div.size());
        return Flat_N > 0 ? Flat_Pts(10) : Unflattened();
    }

private:
    TOp_Pts Flat_Pts(int n) const
    {
        std::array<TfPt, 4> p = Pt;
        if (Flat_Reversed) {
            // Back to the order the operation was flattened in.
            if (Kind == okCurve) {
                std::swap(p[0], p[3]);
                std::swap(p[1], p[2]);
            } else {
                std::swap(p[0], p[1]);
            }
        }
        return TOp_Pts::Flat(Kind == okCurve, p, n, Flat_Reversed);
    }
    static TOp_Pts Unflattened()
    {
        static const TfPt origin{};
        return TOp_Pts::List(&origin, 1);
    }
};

// Gives op the points res and div instead of those of its flattening (a
// piece of an operation whose points are not those of its own flattening).
void Op_Set_Pts(TPath_Op& op, TfPt_ArrayD res, TfPt_ArrayD div);
// Turns the flattened points of op last to first, as Obj_Reverse turns op.
void Op_Reverse_Pts(TPath_Op& op);

// Owned list of objects; the holder frees them.
using TObj_List = std::vector<std::unique_ptr<TPath_Obj>>;
// Objects referred to, not owned (they stay in their list).
using TArrayObjs = std::vector<TPath_Obj*>;

struct TPath_Obj {
    TPDF_PathCore* Core = nullptr;
    const TObj_List* Owner = nullptr;
    std::vector<TPath_Op> Ops;
    std::uint8_t Clip = cpClipping;
    bool Has_Stroke = false;
    TColor Stroke_Color = 0;
    bool Has_Fill = false;
    TColor Fill_Color = 0x808080;
    int Pen = 0;
    float Cut_Len = 0;
    float Skip_Len = 0;
    TfRect Box;
    TfPt Center;
    TfPt_ArrayD Pts;
    int Line_Count = 0;
    int Curve_Count = 0;
    int Merge_Count = 0;
    bool Closed = false;
    int Nest = 0;
    bool Nearby = false;
    // The resolution Obj_Build last built the object at; below 0 before.
    float Built_Res = -1;
};

// A fill region remembered for the view.
struct TRgn_Obj {
    TfRect Box;
};
using TRgn_List = std::vector<std::unique_ptr<TRgn_Obj>>;

// Point list that drops a point lying within tol of the last one.
class TPt_List {
public:
    void Pts_Add(TfPt p, float tol);
    int Pts_Count() const { return static_cast<int>(Pts_.size()); }
    TfPt Pts_Get(int i) const;
    void Pts_Clear() { Pts_.clear(); }
    const TfPt_ArrayD& Points() const { return Pts_; }

private:
    TfPt_ArrayD Pts_;
};

struct TObj_ID { int ID = 0; };
struct TObj_IDxy { int ID = 0; TfPt Pt; };
struct TObj_Pt { TfPt Pt; };

struct TCut_Split {
    TfPt Start;
    TfPt Mid;
    bool Cut1 = true;
    TfPt Finish;
    bool Cut2 = true;
};

// Inline: the view asks for these once or more per operation on every
// redraw.
inline TfPt Op_Start_Pt(const TPath_Op& op) { return op.Kind == okMove ? op.Pt[1] : op.Pt[0]; }
inline TfPt Op_End_Pt(const TPath_Op& op) { return op.Kind == okCurve ? op.Pt[3] : op.Pt[1]; }
inline TfPt Obj_Start_Pt(const TPath_Obj& obj) { return obj.Ops.empty() ? TfPt{} : Op_Start_Pt(obj.Ops.front()); }
inline TfPt Obj_End_Pt(const TPath_Obj& obj) { return obj.Ops.empty() ? TfPt{} : Op_End_Pt(obj.Ops.back()); }
bool Obj_Is_Open(const TPath_Obj& obj);
TfRect Obj_Ops_Box(const TPath_Obj& obj);
TfPt Obj_Near_Origin_Op(const TPath_Obj& obj);
TCut_Split Split_Covered_Line(TfPt s, TfPt e, TfPt A, TfPt B);

// Finalizes the geometry of obj at curve resolution res (mm).
void Obj_Build(TPath_Obj& obj, float res);
// For each pair of consecutive lines/curves: the first one's Angle (180 is
// straight on, small a sharp turn, 0 next to a zero-length piece) and
// Angle_Len (the shorter length). Needs flattened operations.
void Obj_Joint_Angles(TPath_Obj& obj);
// Makes a closed object start at the vertex nearest the page origin.
void Obj_Adjust_Start(TPath_Obj& obj);
// True when obj is one move followed by lines and curves only, the objects
// Obj_Reverse and Obj_Rotate_Start can turn.
bool Obj_Can_Turn(const TPath_Obj& obj);
// Makes obj run from its end to its start over the same geometry (curves
// exactly, by reversing their control points); each operation keeps its
// length, flattened points and marks.
void Obj_Reverse(TPath_Obj& obj);
// Makes obj start with operation op (1 .. last), the operations before it
// following after the last: for a closed object, entry at another vertex.
void Obj_Rotate_Start(TPath_Obj& obj, size_t op);

// Flattening of one operation, shared by Obj_Build and the writers: chooses
// the segment count of a line or curve at res (mm), which sets its Res_Pts
// and Div_Pts, and measures Len, Box, Center and Mid from them. Moves are left as they are. A res of 0 or less
// flattens into the minimum of 10 segments.
void Op_Flatten(TPath_Op& op, float res);
