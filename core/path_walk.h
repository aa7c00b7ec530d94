// One walk over an object's operations with a callback per kind, the shape
// of MuPDF's path walker. The writers, the splitting and the drawing of
// objects all walk through it, so the kinds of operation are told apart in
// one place.
//
//     Walk_Ops(obj.Ops, TOp_Walker{
//         [&](const TPath_Op& op) { pen_up(op.Pt[1]); },
//         [&](const TPath_Op& op) { pen_down(op.Pt[1]); },
//         [&](const TPath_Op& op, std::size_t i) { curve(op, i); }});
//
// A callback takes the operation, or the operation and its index.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_obj.h"

#include <cstddef>
#include <type_traits>
#include <vector>

template <class TMove, class TLine, class TCurve>
struct TOp_Walker {
    TMove Move;
    TLine Line;
    TCurve Curve;
};
template <class TMove, class TLine, class TCurve>
TOp_Walker(TMove, TLine, TCurve) -> TOp_Walker<TMove, TLine, TCurve>;

namespace path_walk_detail {

template <class TFn>
void Call(TFn& fn, const TPath_Op& op, std::size_t i)
{
    if constexpr (std::is_invocable_v<TFn&, const TPath_Op&, std::size_t>)
        fn(op, i);
    else
        fn(op);
}

}  // namespace path_walk_detail

// Each operation of ops in order to the walker's callback of its kind; an
// operation of no kind is passed over.
template <class TMove, class TLine, class TCurve>
void Walk_Ops(const std::vector<TPath_Op>& ops, TOp_Walker<TMove, TLine, TCurve> w)
{
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const TPath_Op& op = ops[i];
        switch (op.Kind) {
        case okMove:
            path_walk_detail::Call(w.Move, op, i);
            break;
        case okLine:
            path_walk_detail::Call(w.Line, op, i);
            break;
        case okCurve:
            path_walk_detail::Call(w.Curve, op, i);
            break;
        default:
            break;
        }
    }
}
