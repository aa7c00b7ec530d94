// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/curve_piece_counts.h"

#include "optimize/curve_toolkit.h"
#include "output/writer_common.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// Below this many curves a thread costs more than it saves.
constexpr size_t Curves_Per_Thread = 256;
constexpr unsigned Max_Threads = 16;

void Count_Range(const std::vector<const TPath_Op*>& curves, size_t from, size_t to, double ratio, std::vector<int>& out)
{
    TxCurve curve;
    for (size_t k = from; k < to; ++k) {
        curve.Set_Curve(1, Op_Curve_Pts(*curves[k]));
        out[k] = curve.Degenerate() ? 0 : curve.Curve_Segments(ratio);
    }
}

}  // namespace

std::vector<int> Curve_Piece_Counts(const TObj_List& objects, double ratio)
{
    std::vector<const TPath_Op*> curves;
    for (const auto& obj : objects)
        for (const TPath_Op& op : obj->Ops)
            if (op.Kind == okCurve)
                curves.push_back(&op);
    std::vector<int> counts(curves.size());

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t parts = std::min<size_t>({cores, Max_Threads, curves.size() / Curves_Per_Thread + 1});
    // jthread: the workers are joined however this function is left.
    std::vector<std::jthread> workers;
    std::vector<std::exception_ptr> errors(parts);
    size_t done = 0;  // curves handed to a thread (the rest run here)
    for (size_t t = 1; t < parts; ++t) {
        const size_t from = curves.size() * t / parts, to = curves.size() * (t + 1) / parts;
        try {
            workers.emplace_back([&, t, from, to] {
                try {
                    Count_Range(curves, from, to, ratio, counts);
                } catch (...) {
                    errors[t] = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            break;  // no more threads to be had: this thread does the rest
        }
        done = to;
    }
    // This thread takes the first part, and the parts no thread was started for.
    const size_t first_end = curves.size() / parts;
    Count_Range(curves, 0, first_end, ratio, counts);
    Count_Range(curves, std::max(first_end, done), curves.size(), ratio, counts);
    for (auto& w : workers)
        w.join();
    for (auto& e : errors)
        if (e)
            std::rethrow_exception(e);
    return counts;
}
